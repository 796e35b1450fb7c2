// A scripted host for the tests of the import, the data map and the
// measurement: the host functions they call, exported by the test program,
// answering from a script and writing every call into a log.
#pragma once

#include "platform/abi/teskar_api.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace testhost {

struct Script {
    // Texts by key; a missing key answers the key itself.
    std::map<std::string, std::wstring> texts;
    // Files the open dialog chooses, one per dialog; none left: cancelled.
    std::deque<std::wstring> files;
    // Answers of message boxes, one per box; none left: 0.
    std::deque<std::int32_t> answers;
    // The measure type and the measures of get_measure*.
    std::uint8_t measureType = 0;
    std::vector<viewer::MeasureRecord> measures;
    std::int32_t measureDataSize = 12;
    // update_progress_bar answers 0 from this position on.
    std::int32_t cancelAt = 1000;
};

// Resets the script and the log.
void Reset();
Script& script();
// The calls made since the last Reset, one line each.
const std::vector<std::string>& log();
// The lines of the log that start with prefix.
std::vector<std::string> Calls(const std::string& prefix);

}  // namespace testhost
