/*
 * Publishes the options under the names they are stored by, and reloads them for the plugin.
 * LoadSettings deletes the old settings object, makes a new one for the same path, hands its
 * placement store to the window layer, reports trouble with the file and copies the report
 * options. The settings object owns the placement store, so the window layer's pointer is only
 * good until the next reload.
 */
#include "data/settings.h"

#include "platform/vcl/published.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "base/string_pool.h"
#include "report/exporter.h"

#include <set>

// Both owned objects are made here and never replaced, so the getters return valid pointers for as
// long as the settings live.
Settings::Settings(const std::wstring& file_name)
    : QD_config(file_name), windows_(std::make_unique<QD_windows_config>()), colors_(std::make_unique<TStringList>())
{
}

Settings::~Settings() = default;

void Settings::setWindowsGeometry(QD_windows_config* value)
{
    // Copying the content keeps the collection object itself, so a pointer taken earlier from
    // windowsGeometry stays valid.
    windows_->Assign(value);
}

// The description is built on the first call and shared by all instances. Each default must equal
// the member's initial value in the header: were expandLevel to start at 5 with a default of 8
// here, a chosen 8 would be left out of the file and come back as 5.
const TClassInfo* Settings::ClassInfo() const
{
    // The defaults here are the members' initial values; the store leaves a
    // value equal to its default out of the file.
    static const TClassInfo info = TClassInfo::Of<Settings>("Settings", QD_config::ClassInfo(), [](auto& p) {
        p.Collection("windowsGeometry", &Settings::windowsGeometry);
        p.Boolean("filterCaseSensitive", &Settings::filterCaseSensitive).Default(false);
        p.Boolean("filterWholeWords", &Settings::filterWholeWords).Default(false);
        p.Boolean("filterHighlightResults", &Settings::filterHighlightResults).Default(true);
        p.Boolean("usePropertySets", &Settings::usePropertySets).Default(true);
        p.Boolean("showAvailableProperties", &Settings::showAvailableProperties).Default(false);
        p.Boolean("panelOptionsVisible", &Settings::panelOptionsVisible).Default(true);
        p.Boolean("singleLine", &Settings::singleLine).Default(true);
        p.Boolean("singleLineProperty", &Settings::singleLineProperty).Default(true);
        p.Boolean("autoSelect", &Settings::autoSelect).Default(false);
        p.Integer("expandLevel", &Settings::expandLevel).Default(8);
        p.Integer("propertyWindowSortColumn", &Settings::propertyWindowSortColumn).Default(1);
        p.Boolean("propertyWindowSortAscending", &Settings::propertyWindowSortAscending).Default(true);
        p.Strings("customColors", &Settings::customColors);
        p.Boolean("previewDistinct", &Settings::previewDistinct).Default(false);
        p.Boolean("previewAddColumnCount", &Settings::previewAddColumnCount).Default(true);
        p.Boolean("previewExtraSpacing", &Settings::previewExtraSpacing).Default(false);
        p.Boolean("previewSummaryOnTop", &Settings::previewSummaryOnTop).Default(true);
        // The names stand in the order of the enumerators, Green 0 to Teal 4, so the list and the
        // enum must change together.
        p.Enumeration("previewTheme", &Settings::previewTheme, {"Green", "Blue", "Red", "Orange", "Teal"}).Default(Green);
        p.Boolean("previewAddView", &Settings::previewAddView).Default(false);
        p.Enumeration("previewViewType", &Settings::previewViewType, {"Current", "Default", "Isometric", "Facades", "Oblique"})
            .Default(Oblique);
        p.Boolean("previewViewsOnSeparateSheet", &Settings::previewViewsOnSeparateSheet).Default(false);
        p.Boolean("previewUseUserColors", &Settings::previewUseUserColors).Default(true);
        p.Boolean("previewUseThemeColors", &Settings::previewUseThemeColors).Default(true);
    });
    return &info;
}

std::wstring SettingsFilePath()
{
    // An empty folder must give an empty path, which LoadSettings tests to tell a missing folder
    // from a file that cannot be read.
    const std::wstring folder = SpecialFolder(0);
    // A relative path would put the file wherever the host happens to run.
    return folder.empty() ? std::wstring() : folder + L"/Quendal/lumora/settings.xml";
}

void LoadSettings(std::unique_ptr<Settings>& settings, exporter::Exporter& report, QD_windows_config*& window_placements,
                  cpp::PluginBase* plugin)
{
    const std::wstring path = SettingsFilePath();
    // The settings held so far are saved first, so the file read next holds
    // their changes.
    window_placements = nullptr;
    // This separate reset matters: the next line alone would make the new object, which reads the
    // file, before deleting the old one, which writes it.
    settings.reset();
    settings.reset(NewObject<Settings>(path));
    window_placements = settings->windowsGeometry();
    if (plugin) {
        auto tell = [plugin](const std::wstring& text) {
            message_box(plugin->PluginId(), plugin->Name().c_str(), text.c_str(), 48);
        };
        // Once per file and run: a reload finds the same file unreadable
        // again (and the same missing folder).
        static std::set<std::wstring> told;
        if (path.empty()) {
            // The insertion succeeds only the first time a path is seen, which limits the message
            // to once; the empty path counts as an entry of its own.
            if (told.insert(path).second)
                tell(plugin->LocalizedText("settings.nofolder"));
        } else if (settings->file_unreadable()) {
            if (told.insert(path).second)
                tell(plugin->LocalizedText("settings.unreadable") + L"\n\n" + path);
        } else if (settings->file_damaged()) {
            // A new copy each time: the save that follows mends the file.
            tell(plugin->LocalizedText("settings.damaged") + L"\n\n" + path + L"\n" + settings->bad_copy());
        }
    }
    // The report gets copies, so an option changed later in the settings does not reach it through
    // this function until the next load.
    const Settings& s = *settings;
    report.SummaryOnTop = s.previewSummaryOnTop;
    report.ExtraSpacing = s.previewExtraSpacing;
    report.UseColors = s.previewUseThemeColors;
    report.UseUserColors = s.previewUseUserColors;
    report.AddColumnCount = s.previewAddColumnCount;
    report.Distinct = s.previewDistinct;
    report.Theme = s.previewTheme;
    report.AddView = s.previewAddView;
    report.View = s.previewViewType;
    report.ViewsOnSeparateSheet = s.previewViewsOnSeparateSheet;
}
