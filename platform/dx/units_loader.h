// The library's start-up and shut-down inside a plugin library: its units
// must be initialised before its controls are used and finalised before the
// library is unloaded.
#pragma once

class TdxUnitsLoader {
public:
    static void Initialize();
    static void Finalize();
    // True between Initialize and Finalize.
    static bool Initialized();
};
