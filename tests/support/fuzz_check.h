// What a fuzz target holds of its input: a broken promise stops the run
// with a crash, which libFuzzer keeps as the failing input.
#pragma once

#include <cstdlib>

namespace lumora_test {

inline void fuzz_check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace lumora_test
