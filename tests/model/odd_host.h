// The calls that the small host of odd answers counted, by "function handle".
#pragma once

#include <map>
#include <string>

namespace lumora_test {

extern std::map<std::string, int> g_odd_host_calls;

} // namespace lumora_test
