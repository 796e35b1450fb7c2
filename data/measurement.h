// Transfer of the host's measures into the quantities of the measured
// objects, followed by a rewrite of their "Lumora" property sets.
#pragma once

#include "platform/abi/teskar_api.h"
#include "data/lumora_map.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cpp {
class PluginBase;
}

// One measure: the host's record (value, measured object, second object)
// followed by the detailed state the host writes with it.
struct Measure : viewer::MeasureRecord {
    std::vector<std::uint8_t> data;
};

// What a measurement needs of the plugin object: its base (id, name, texts),
// its data map and its manual attribution command.
class MeasurementPlugin {
public:
    virtual ~MeasurementPlugin() = default;
    virtual cpp::PluginBase& Base() = 0;
    virtual LumoraMap& DataMap() = 0;
    // Lets the user attribute a database row to the host's selection.
    virtual void ManualAttribution() = 0;
};

// One transfer, made on the stack of the measure command.
class Measurement {
public:
    explicit Measurement(MeasurementPlugin& plugin);

    // The whole transfer.
    void Run();
    void ReadMeasures(std::vector<Measure>& measures);
    // Adds up the measured values per measured object.
    void SumByObject(const std::vector<Measure>& measures);
    // Gives the second object of each length measure that measure's value.
    void ApplySecondObjects(const std::vector<Measure>& measures);
    // Makes value the tab's quantity (in the transfer's measure type) and
    // rewrites the object's property set.
    void Store(LumoraDataTab& tab, std::uint64_t id, double value);

private:
    std::map<std::uint64_t, double> sums_;
    std::int32_t measureCount_ = 0;
    double value_ = 0.0;
    std::uint64_t objectId_ = 0;
    std::uint64_t secondObjectId_ = 0;
    std::uint8_t measureType_ = 0;
    bool mismatch_ = false;
    MeasurementPlugin& plugin_;
};
