/*
 * Sets up the plugin and host that the data tests share and turns what they recorded into strings
 * a test can compare. The fixture's constructor loads the plugin into the in-process host; after
 * that a test acts on the plugin and reads host calls with Args, message boxes with Messages and
 * database rows with Dump.
 */
#include "tests/data/data_test_plugin.h"
#include "tests/support/source_tree.h"

#include "platform/vcl/sysutils.h"
#include "plugin/plugin_entry.h"

#include <cstdlib>
#include <sstream>

// The library entry is linked in for the plugin base; these tests make
// their plugin object themselves, so the entry makes none.
cpp::PluginBase* CreatePlugin(HINSTANCE)
{
    return nullptr;
}

namespace lumora_test {

TestPlugin::TestPlugin() : cpp::PluginBase(nullptr, L"lumora")
{
}

DataFixture::DataFixture()
{
    BindPluginSide();
    // The id has to exist first, since on_plugin_load and LoadTexts both take it. Clearing the log
    // last hides these setup calls from the tests.
    const std::int32_t id = host.LoadPlugin(nullptr, teskar::PluginExports());
    plugin.on_plugin_load(id, 0, nullptr);
    host.LoadTexts(id, UTF8ToString(lumora_test::SourceFile("plugin/lumora_data/lang.en")));
    ClearLog();
}

void DataFixture::ClearLog()
{
    host.log.Clear();
    host.dialogs.messages.clear();
}

std::vector<std::string> DataFixture::Args(const std::string& name) const
{
    std::vector<std::string> lines;
    for (const teskar::Call& call : host.log.Named(name)) {
        std::string line;
        // Argument 0, the plugin id, is left out: a call with 1 and 0 after it reads "(1, 0)".
        for (size_t i = 1; i < call.args.size(); ++i)
            line += (i > 1 ? ", " : "") + call.args[i];
        lines.push_back("(" + line + ")");
    }
    return lines;
}

std::vector<std::string> DataFixture::Messages() const
{
    std::vector<std::string> lines;
    for (const teskar::ShownMessage& m : host.dialogs.messages)
        lines.push_back(UTF8Encode(m.caption) + " | " + UTF8Encode(m.text) + " | " + std::to_string(m.style));
    return lines;
}

std::string Dump(const DataSheet& database)
{
    std::ostringstream out;
    // Numbers print with the stream's default six significant digits, so 1E-7 reads 1e-07.
    for (const DataRow& row : database.rows)
        out << UTF8Encode(row.elementIFC) << "|" << UTF8Encode(row.classLumora) << "|" << UTF8Encode(row.BCCA) << "|"
            << UTF8Encode(row.uniclass) << "|" << row.unitOfRef << "|" << UTF8Encode(row.description) << "|"
            << row.CO2ref << "|" << row.H2Oref << "|" << row.energyRef << "|" << row.budgetRef << "\n";
    return out.str();
}

}  // namespace lumora_test
