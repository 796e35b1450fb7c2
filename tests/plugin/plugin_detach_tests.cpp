// The plugin object deleted by the library's detach alone, with no unload
// before it, as when the host process ends without unloading its plugins.
#include "tests/plugin/plugin_fixture.h"

#include "data/settings.h"
#include "gui/report_dialog.h"
#include "platform/vcl/sysutils.h"
#include "windows/window_layer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class PluginDetach : public lumora_test::PluginFixture {
protected:
    // The library's detach, then a new attach, so that the fixture's own
    // unload at the end meets a plugin object again.
    void DetachWithoutUnload()
    {
        teskar::LoadedPlugin* loaded = host.Plugin(pluginId);
        ASSERT_NE(loaded, nullptr);
        loaded->exports.DllEntryPoint(loaded->module, teskar::DLL_PROCESS_DETACH, nullptr);
        loaded->exports.DllEntryPoint(loaded->module, teskar::DLL_PROCESS_ATTACH, nullptr);
    }

    static std::string FileText(const std::wstring& path)
    {
        std::ifstream in(UTF8Encode(path), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PluginDetach, TheOpenReportDialogStoresItsPlacementInTheSavedSettings)
{
    Load();
    LoadSampleModel();
    TformExport* dialog = ClickReport();
    ASSERT_NE(dialog, nullptr);
    dialog->SetBounds(123, 77, 731, 517);
    ui_test::process_events();
    const std::string name = UTF8Encode(dialog->Name());
    const std::wstring path = SettingsFilePath();

    DetachWithoutUnload();

    const std::string saved = FileText(path);
    ASSERT_NE(saved.find(name), std::string::npos) << saved;
    const std::string placement = saved.substr(saved.find(name));
    EXPECT_NE(placement.find("731"), std::string::npos) << saved;
    EXPECT_NE(placement.find("517"), std::string::npos) << saved;
}

// The design object and the localiser that the load made go with the plugin
// object (an ASan run reports them as leaks otherwise).
TEST_F(PluginDetach, TheWindowLayerGlobalsGoWithThePluginObject)
{
    Load();
    ASSERT_NE(vcl_qd::g_localizer, nullptr);
    ASSERT_NE(vcl_qd::g_updateDesign, nullptr);

    DetachWithoutUnload();

    EXPECT_EQ(vcl_qd::g_localizer, nullptr);
    EXPECT_EQ(vcl_qd::g_updateDesign, nullptr);
}

} // namespace
