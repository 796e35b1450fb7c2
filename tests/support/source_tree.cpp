/*
 * Builds file paths from the source root fixed at build time.
 */
#include "tests/support/source_tree.h"

namespace lumora_test {

std::string SourceDir() { return LUMORA_SOURCE_ROOT; }

std::string SourceFile(const std::string& relative) { return SourceDir() + "/" + relative; }

}  // namespace lumora_test
