// Host functions: the measures the user took with the measuring tool.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

TESKAR_EXPORT void get_measure(std::int32_t plugin, viewer::MeasureInfo* measure)
{
    Host* host = Enter("get_measure", plugin, measure);
    if (!host || !measure)
        return;
    *measure = viewer::MeasureInfo{};
    measure->type = host->measures.type;
    for (const HostMeasure& m : host->measures.list)
        measure->value += m.value;
}

TESKAR_EXPORT std::int32_t get_measure_count(std::int32_t plugin)
{
    Host* host = Enter("get_measure_count", plugin);
    return host ? static_cast<std::int32_t>(host->measures.list.size()) : 0;
}

// Answers the size of the measure's detailed state; copies it when the
// buffer holds it, and fills the record when one is given.
TESKAR_EXPORT std::int32_t get_detailed_measure_state(std::int32_t plugin, std::int32_t index, void* data,
                                                      std::int32_t size, viewer::MeasureRecord* record)
{
    Host* host = Enter("get_detailed_measure_state", plugin, index, static_cast<const void*>(data), size, record);
    if (!host || index < 0 || static_cast<std::size_t>(index) >= host->measures.list.size())
        return 0;
    const HostMeasure& measure = host->measures.list[static_cast<std::size_t>(index)];
    auto needed = static_cast<std::int32_t>(measure.data.size());
    if (data && size >= needed)
        std::memcpy(data, measure.data.data(), measure.data.size());
    if (record) {
        *record = viewer::MeasureRecord{};
        record->value = measure.value;
        record->objectId = measure.object;
        record->secondObjectId = measure.secondObject;
    }
    return needed;
}

TESKAR_CHECK_EXPORT(get_measure);
TESKAR_CHECK_EXPORT(get_measure_count);
TESKAR_CHECK_EXPORT(get_detailed_measure_state);

} // namespace teskar::exported
