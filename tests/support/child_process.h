// Runs part of a test in a forked child, for what must not touch the test
// process itself: resource limits, mounts, another user.
#pragma once

#include <functional>
#include <string>

namespace lumora_test {

// Runs body in a child process and answers what it reports ("" for all
// well); "the child ended abnormally: ..." when it did not exit normally.
// An exception in body is reported as its text.
std::string InChild(const std::function<std::string()>& body);

} // namespace lumora_test
