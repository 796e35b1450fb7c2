/*
 * Reads the host's measures, adds them up per object and stores each sum in the tab of an
 * attributed object whose unit fits. For length measures a second pass then gives the second
 * objects their values. Both passes end in Store and share mismatch_, so a misfit is reported once
 * at the end, however many objects it concerns. The sums are not cleared between runs, so an
 * instance serves one transfer.
 */
#include "data/measurement.h"

#include "base/host_api.h"
#include "base/plugin_base.h"

#include <cstring>
#include <string>

namespace {

// Above this many measures the transfer shows the host's progress bar.
constexpr std::int32_t kMeasuresWithoutProgress = 10000;

}  // namespace

Measurement::Measurement(MeasurementPlugin& plugin) : plugin_(plugin)
{
}

void Measurement::Run()
{
    cpp::PluginBase& base = plugin_.Base();
    const std::int32_t id = base.PluginId();
    viewer::MeasureInfo current;
    get_measure(id, &current);
    // This one type stands for all measures of the transfer: it decides the unit check and is
    // stored with each quantity.
    measureType_ = current.type;

    std::vector<Measure> measures;
    ReadMeasures(measures);
    SumByObject(measures);

    if (measureCount_ == 0) {
        message_box(id, base.Name().c_str(), base.LocalizedText("txt.NoMeasurement").c_str(), 16);
    } else {
        // The position moves one step per stored object. With 20000 measures a step is 0.005, so
        // the host is called about once in 200 objects, not for each one.
        const double step = 100.0 / measureCount_;
        double position = 0.0;
        int lastPercent = 0;
        const bool progress = measureCount_ > kMeasuresWithoutProgress;
        const std::wstring caption = base.LocalizedText("txt_measurement");
        if (progress)
            show_progress_bar(id, 1, 0, caption.c_str());
        LumoraMap& map = plugin_.DataMap();
        for (const auto& [objectId, sum] : sums_) {
            objectId_ = objectId;
            value_ = sum;
            LumoraDataTab* tab = map.Find(objectId_);
            // Only a single measure prompts for a missing attribution; with more, objects without
            // a tab are skipped. The lookup is repeated because the command may have added the
            // tab, and it can still give null.
            if (measureCount_ == 1 && !tab) {
                plugin_.ManualAttribution();
                tab = map.Find(objectId_);
            }
            if (!tab)
                continue;
            if (!LumoraDataTab::UnitMatches(*tab, measureType_)) {
                mismatch_ = true;
                continue;
            }
            const int percent = static_cast<int>(position);
            if (percent > lastPercent) {
                lastPercent = percent;
                // A result of 0 ends the loop; objects already stored keep their new quantities.
                if (progress && update_progress_bar(id, percent, nullptr, 100, 0) == 0)
                    break;
            }
            position += step;
            Store(*tab, objectId_, value_);
            select(id, 1, 0);
            select(id, objectId_, 1);
        }
        if (progress)
            show_progress_bar(id, 0, 0, caption.c_str());
        if (std::wcscmp(MeasureUnitText(measureType_), L"m") == 0)
            ApplySecondObjects(measures);
        invalidate(id);
    }
    if (mismatch_)
        message_box(id, L"Lumora", base.LocalizedText("txt_oneOrMoreObjectNotEqual").c_str(), 16);
}

void Measurement::ReadMeasures(std::vector<Measure>& measures)
{
    const std::int32_t id = plugin_.Base().PluginId();
    measureCount_ = get_measure_count(id);
    if (measureCount_ < 0)
        measureCount_ = 0;
    measures.assign(static_cast<size_t>(measureCount_), Measure());
    for (std::int32_t i = 0; i < measureCount_; ++i) {
        Measure& measure = measures[static_cast<size_t>(i)];
        // The first call, without a buffer, only asks for the size; the second fills the buffer
        // and the record.
        const std::int32_t size = get_detailed_measure_state(id, i, nullptr, 0, nullptr);
        measure.data.assign(size > 0 ? static_cast<size_t>(size) : 0, 0);
        get_detailed_measure_state(id, i, measure.data.data(), static_cast<std::int32_t>(measure.data.size()),
                                   static_cast<viewer::MeasureRecord*>(&measure));
    }
}

void Measurement::SumByObject(const std::vector<Measure>& measures)
{
    // A new entry starts at 0, so measures of 2.5 and 4 on one object give 6.5.
    for (const Measure& measure : measures)
        sums_[measure.objectId] += measure.value;
}

void Measurement::ApplySecondObjects(const std::vector<Measure>& measures)
{
    LumoraMap& map = plugin_.DataMap();
    // Values are not added up here: if several measures share a second object, the last one stays.
    for (const Measure& measure : measures) {
        secondObjectId_ = measure.secondObjectId;
        LumoraDataTab* tab = map.Find(secondObjectId_);
        if (!tab)
            continue;
        if (!LumoraDataTab::UnitMatches(*tab, measureType_)) {
            mismatch_ = true;
            continue;
        }
        Store(*tab, secondObjectId_, measure.value);
    }
}

void Measurement::Store(LumoraDataTab& tab, std::uint64_t id, double value)
{
    // Both fields must be set before WriteProperties, which finds the tab again by id; tab must
    // therefore be the map's own entry for that id.
    tab.unit = measureType_;
    tab.quantity = value;
    plugin_.DataMap().WriteProperties(id);
}
