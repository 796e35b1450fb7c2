// Files of the source tree that tests read (samples, language files, test
// workbooks). The build records where the tree is, so a test finds them
// from any working folder and without an environment variable.
#pragma once

#include <string>

namespace lumora_test {

// The root of the source tree.
std::string SourceDir();
// A file below the root, given as "samples/riverside_terrace.json".
std::string SourceFile(const std::string& relative);

}  // namespace lumora_test
