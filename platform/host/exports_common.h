// What the exported host functions share: the export attribute, the entry
// that records a call in the current host's log, and the answer of a list
// query (the total count without a buffer, else the records written).
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/host/host.h"

// Exported by name from the host program, with C linkage. The exports are
// defined in namespace teskar::exported, so that their C++ names stay apart
// from the plugin-side wrappers of the same names in a program that holds both.
#define TESKAR_EXPORT extern "C" __attribute__((visibility("default")))

// Checks that an export has exactly the type that plugins bind it with.
#define TESKAR_CHECK_EXPORT(name) \
    static_assert(std::is_same_v<decltype(name), teskar::fn::name>, #name " differs from the interface")

namespace teskar::exports {

// Records the call in the current host's log; answers the host, or null when
// no host is current (the export then answers zero).
template <class... Args>
Host* Enter(const char* name, Args... args)
{
    Host* host = Host::Current();
    if (host)
        host->log.Add(name, {Arg(args)...});
    return host;
}

// The two-call list convention over a vector of records.
template <class Record>
std::int32_t ListAnswer(const std::vector<Record>& records, Record* buffer, std::int32_t capacity)
{
    if (!buffer)
        return static_cast<std::int32_t>(records.size());
    std::size_t written = std::min(records.size(), static_cast<std::size_t>(std::max(capacity, 0)));
    std::copy_n(records.begin(), written, buffer);
    return static_cast<std::int32_t>(written);
}

} // namespace teskar::exports
