// A test host with a model loaded and the object-query layer set up on it,
// the way the plugin sets it up after a model load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/classification_iterator.h"
#include "model/object_info.h"
#include "model/predicate.h"
#include "base/host_api.h"
#include "tests/support/host_fixture.h"
#include "tests/support/source_tree.h"

namespace lumora_test {

class ModelFixture : public HostFixture {
protected:
    static constexpr int PluginId = 7;

    void LoadJson(const std::string& json)
    {
        LoadModelJson(json);
        Prepare();
    }

    void LoadSample()
    {
        LoadSampleModel();
        Prepare();
    }

    // Loads a plugin entry that has the shipped English texts and makes it
    // the object layer's plugin, for code that asks the host for texts.
    // Host calls are then made with its id instead of PluginId.
    std::int32_t UseShippedTexts()
    {
        const std::int32_t id = host.LoadPlugin(nullptr, teskar::PluginExports());
        host.LoadTexts(id, std::filesystem::path(SourceFile("plugin/lumora_data/lang.en")).wstring());
        info.SetPluginId(id);
        host.log.Clear();
        return id;
    }

    // The count of calls of one host function since the log was cleared.
    std::size_t Calls(const std::string& name) const { return host.log.Count(name); }

    objects::Info& info = objects::g_info;

private:
    void Prepare()
    {
        BindPluginSide();
        info.ClearModel();
        info.SetPluginId(PluginId);
        int count = get_all_objects(PluginId, nullptr, 0);
        info.ModelObjects.resize(static_cast<std::size_t>(count));
        if (count > 0)
            get_all_objects(PluginId, info.ModelObjects.data(), count);
        predicate::ClassificationIterator.reset();
        host.log.Clear();
    }
};

} // namespace lumora_test
