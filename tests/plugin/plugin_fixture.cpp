/*
 * Runs the real plugin object inside the test process and turns what the host recorded into plain
 * strings that tests can compare. The constructor readies the application and the plugin's side of
 * the binding; a test then calls Load, which must come before any helper that reaches the plugin
 * object.
 */
#include "tests/plugin/plugin_fixture.h"

#include "gui/form_properties.h"
#include "gui/report_dialog.h"
#include "base/host_api.h"
#include "plugin/plugin_entry.h"
#include "platform/vcl/sysutils.h"

#include <cstdlib>

namespace lumora_test {

PluginFixture::PluginFixture()
{
    ui_test::ensure_application();
    BindPluginSide();
}

PluginFixture::~PluginFixture()
{
    // The body runs before the members are destroyed, so settings written during the unload still
    // go to the temporary folder.
    host.UnloadPlugins();
}

void PluginFixture::Load(bool keepLog)
{
    pluginId = LoadInProcessPlugin();
    if (!keepLog)
        host.log.Clear();
}

Plugin& PluginFixture::plugin()
{
    // The cast is unchecked and g_plugin is dereferenced, so Load must have succeeded first.
    return *static_cast<Plugin*>(g_plugin);
}

std::vector<std::string> PluginFixture::Calls(const std::vector<std::string>& names) const
{
    std::vector<std::string> texts;
    // The log is the outer loop, so the result keeps the order of the calls, not that of the
    // names.
    for (const teskar::Call& call : host.log.Calls())
        for (const std::string& name : names)
            if (call.name == name)
                texts.push_back(call.Text());
    return texts;
}

std::vector<std::string> PluginFixture::Messages() const
{
    std::vector<std::string> lines;
    for (const teskar::ShownMessage& m : host.dialogs.messages)
        lines.push_back(UTF8Encode(m.caption) + " | " + UTF8Encode(m.text) + " | " + std::to_string(m.style));
    return lines;
}

std::string PluginFixture::Text(const char* key)
{
    return UTF8Encode(plugin().LocalizedText(key));
}

void PluginFixture::SmallDatabase()
{
    DataSheet& database = plugin().Database();
    database.rows.clear();
    const wchar_t* elements[] = {L"IfcWall", L"IfcSlab", L"IfcDoor"};
    for (int i = 0; i < 3; ++i) {
        DataRow row;
        row.elementIFC = elements[i];
        row.classLumora = L"Class " + std::to_wstring(i + 1);
        row.BCCA = L"2" + std::to_wstring(i + 1) + L".1";
        row.uniclass = L"Ss_" + std::to_wstring(i + 1);
        // Only the third row differs, with 0 instead of 2.
        row.unitOfRef = i == 2 ? 0 : 2;
        row.description = L"Row " + std::to_wstring(i + 1);
        row.CO2ref = 0.5 * (i + 1);
        row.H2Oref = 2.0;
        row.energyRef = 10.0;
        row.budgetRef = 100.0 * (i + 1);
        database.rows.push_back(row);
    }
    database.fileName = L"/data/small.xlsx";
}

TformExport* PluginFixture::ClickReport()
{
    host.ClickButton(plugin().ReportButton());
    ui_test::process_events();
    return plugin().ReportDialog();
}

} // namespace lumora_test
