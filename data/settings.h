// The user's options that survive a restart: the published properties of one
// settings component, read from settings.xml when it is made (through
// NewObject) and written there when it is deleted.
#pragma once

#include "platform/vcl/classes.h"
#include "qd/config.h"
#include "qd/config_window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace exporter {
class Exporter;
}
namespace cpp {
class PluginBase;
}

// Colour themes of the report.
enum Theme : std::int32_t { Green = 0, Blue = 1, Red = 2, Orange = 3, Teal = 4 };
// Views of the report's pictures.
enum View : std::int32_t { Current = 0, Default = 1, Isometric = 2, Facades = 3, Oblique = 4 };

class Settings : public QD_config {
public:
    explicit Settings(const std::wstring& file_name);
    ~Settings() override;

    const TClassInfo* ClassInfo() const override;

    // Stored placements of the plugin's dialogs.
    QD_windows_config* windowsGeometry() const { return windows_.get(); }
    // Copies the items of the collection into the owned one.
    void setWindowsGeometry(QD_windows_config* value);
    // The colours of the gradient editor's colour dialog.
    TStringList* customColors() const { return colors_.get(); }

    bool filterCaseSensitive = false;
    bool filterWholeWords = false;
    bool filterHighlightResults = true;
    bool usePropertySets = true;
    bool showAvailableProperties = false;
    bool panelOptionsVisible = true;
    bool singleLine = true;
    bool singleLineProperty = true;
    bool autoSelect = false;
    std::int32_t expandLevel = 8;
    std::int32_t propertyWindowSortColumn = 1;
    bool propertyWindowSortAscending = true;
    bool previewDistinct = false;
    bool previewAddColumnCount = true;
    bool previewExtraSpacing = false;
    bool previewSummaryOnTop = true;
    ::Theme previewTheme = Green;
    bool previewAddView = false;
    ::View previewViewType = Oblique;
    bool previewViewsOnSeparateSheet = false;
    bool previewUseUserColors = true;
    bool previewUseThemeColors = true;

private:
    std::unique_ptr<QD_windows_config> windows_;
    std::unique_ptr<TStringList> colors_;
};

// The settings file: the user's local application-data folder, then
// Quendal/lumora/settings.xml; empty when there is no such folder (the
// settings are then neither read nor written).
std::wstring SettingsFilePath();

// (Re)loads the settings for the plugin object: the settings it held are
// deleted first, so that they are saved before the file is read again; the
// new settings are read from the file; the window layer gets their placement
// store; ten report options are copied into the report definition. A
// settings file that exists but cannot be read is kept as it is: the
// defaults hold, nothing is saved over it, and the plugin, when given, tells
// the user once ("settings.unreadable" and the file's path). A file that is
// not a settings file gives the defaults too, is copied aside and then
// saved over; the user is told with both paths ("settings.damaged"). With
// no folder for the file the defaults hold, nothing is saved, and the user
// is told once ("settings.nofolder").
void LoadSettings(std::unique_ptr<Settings>& settings, exporter::Exporter& report, QD_windows_config*& window_placements,
                  cpp::PluginBase* plugin = nullptr);
