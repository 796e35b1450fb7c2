/*
 * Keeps a single flag, not a count: one Finalize undoes any number of Initialize calls.
 */
#include "platform/dx/units_loader.h"

namespace {
bool initialized = false;
}

void TdxUnitsLoader::Initialize() { initialized = true; }

void TdxUnitsLoader::Finalize() { initialized = false; }

bool TdxUnitsLoader::Initialized() { return initialized; }
