/*
 * Sets up the plugin's services for a dialog test and takes them down again: the constructor
 * publishes them before a test builds its form, and the destructor withdraws them. A test that
 * needs objects calls Model afterwards, which leaves an empty call log behind.
 */
#include "tests/gui/gui_fixture.h"

#include "model/object_info.h"
#include "base/host_api.h"
#include "tests/support/source_tree.h"

#include <filesystem>

namespace lumora_test {

TestServices::TestServices(cpp::PluginBase& base_, const std::wstring& settingsFile)
    : base(base_), settings(NewObject<Settings>(settingsFile))
{
    dataMap = std::make_unique<LumoraMap>(base, database);
}

GuiFixture::GuiFixture()
{
    vcl_qd::PluginBase& layer = LoadedBase();
    host.LoadTexts(pluginId, std::filesystem::path(SourceFile("plugin/lumora_data/lang.en")).wstring());
    services = std::make_unique<TestServices>(layer, (folder.Path() / "settings.xml").wstring());
    vcl_qd::SetServices(services.get());
    objects::g_info.ClearModel();
    objects::g_info.SetPluginId(pluginId);
}

GuiFixture::~GuiFixture()
{
    // The shared pointer is cleared before the services are destroyed, so it does not dangle.
    vcl_qd::SetServices(nullptr);
    services.reset();
    objects::g_info.ClearModel();
}

void GuiFixture::Model(const std::string& json)
{
    LoadModelJson(json);
    objects::Info& info = objects::g_info;
    info.ClearModel();
    info.SetPluginId(pluginId);
    // Without a buffer the call gives the count; the second call fills the list sized from it.
    int count = get_all_objects(pluginId, nullptr, 0);
    info.ModelObjects.resize(static_cast<std::size_t>(count));
    if (count > 0)
        get_all_objects(pluginId, info.ModelObjects.data(), count);
    host.log.Clear();
}

std::string GuiFixture::PictureFolder()
{
    std::filesystem::path path = std::filesystem::current_path() / "gui_pictures";
    std::filesystem::create_directories(path);
    return path.string();
}

} // namespace lumora_test
