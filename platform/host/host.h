// The Teskar host stand-in: the model and the viewer state around it, the
// ribbon and tab sheets that plugins build, their language texts, the
// scripted answers of the dialogs, the events delivered to plugins and the
// log of every host call. The exported host functions (exports_*.cpp) work
// on the current host; one host is current at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/abi/teskar_api.h"
#include "platform/host/call_log.h"
#include "platform/host/language.h"
#include "platform/host/model.h"

namespace teskar {

// The exports of a loaded plugin library; a missing export is null.
struct PluginExports {
    plugin::DllEntryPoint* DllEntryPoint = nullptr;
    plugin::get_api_verion* get_api_verion = nullptr;
    plugin::get_plugin_info* get_plugin_info = nullptr;
    plugin::on_plugin_load* on_plugin_load = nullptr;
    plugin::on_plugin_unload* on_plugin_unload = nullptr;
    plugin::on_gui_colors_change* on_gui_colors_change = nullptr;
    plugin::on_drag_enter* on_drag_enter = nullptr;
    plugin::on_drag_over* on_drag_over = nullptr;
    plugin::on_drop* on_drop = nullptr;
    plugin::on_model_load_v2* on_model_load_v2 = nullptr;
    plugin::on_model_save_v2* on_model_save_v2 = nullptr;
    plugin::free_plugin* free_plugin = nullptr;

    // Looks every export up in a loaded module.
    static PluginExports Of(HMODULE module);
};

// What a plugin answered about itself, copied.
struct PluginDescription {
    viewer::Version version;
    std::wstring name, author, web, contact, reserved, folder;
    bool hasReserved = false;
};

struct LoadedPlugin {
    std::int32_t id = 0;
    HMODULE module = nullptr;
    bool ownsModule = false;         // opened by the host, closed at unload
    PluginExports exports;
    PluginDescription description;
    std::map<Api, void*> callbacks;  // registrations by event
    std::unique_ptr<Language> language;
    std::vector<std::unique_ptr<Language>> earlierLanguages; // kept: texts stay valid
};

struct RibbonGroup {
    std::int32_t id = 0;
    std::int32_t plugin = 0;
    std::wstring caption;
};

struct RibbonButton {
    std::int32_t id = 0;
    std::int32_t plugin = 0;
    std::int32_t group = -1;
    ClickCallback click = nullptr;
    std::wstring text, hint, image, smallImage;
};

struct HostTabSheet {
    std::int32_t id = 0;
    std::int32_t plugin = 0;
    std::wstring caption;
};

struct Ribbon {
    std::vector<RibbonGroup> groups;
    std::vector<RibbonButton> buttons;
    std::vector<HostTabSheet> tabSheets;
    std::int32_t activeTabSheet = 0;
    std::vector<std::int32_t> contextButtons; // of the context menu being built
    std::int32_t clickedButton = 0;           // during a click
    std::int32_t drawObject = 0;              // during a drawn-object click
    std::int32_t nextGroup = 1;
    std::int32_t nextButton = 1;
    std::int32_t nextTabSheet = 1;
};

// Selection, activity, visibility and colours of the model's objects.
struct Display {
    std::vector<std::uint64_t> selected;   // in selection order
    std::set<std::uint64_t> active;
    std::set<std::uint64_t> hidden;
    std::map<std::uint64_t, std::uint32_t> colors; // set colours
    std::uint64_t current = 0;             // the current object, 0: none
    std::int32_t invalidations = 0;        // redraws asked
};

struct View {
    viewer::Camera camera;
    viewer::ViewRect rect{0, 0, 800, 600};
    bool perspective = true;
};

struct HostMeasure {
    double value = 0.0;
    std::uint64_t object = 0;
    std::uint64_t secondObject = 0;
    std::vector<std::uint8_t> data;        // the detailed state
};

struct Measures {
    std::uint8_t type = 0;                 // one type for all current measures
    std::vector<HostMeasure> list;
};

struct Gui {
    std::vector<std::uint32_t> colors;     // by index
    std::uint8_t theme = 0;
    bool touchMode = false;
    std::wstring language = L"en";
};

struct ShownMessage {
    std::wstring caption, text;
    std::int32_t style = 0;
    std::int32_t answer = 0;
};

struct Dialogs {
    std::deque<std::int32_t> messageAnswers;
    std::vector<ShownMessage> messages;
    std::wstring openFilter;
    std::deque<std::optional<std::vector<std::wstring>>> openAnswers; // nullopt: cancel
    std::vector<std::wstring> openFiles;   // chosen by the last dialog
    // Queued progress answers, kept as runs so that a large count costs
    // nothing: goOn updates go on, then one is cancelled when thenCancel.
    struct ProgressRun {
        std::size_t goOn = 0;
        bool thenCancel = false;
        bool operator==(const ProgressRun&) const = default;
    };
    std::deque<ProgressRun> progressAnswers;
    bool progressVisible = false;
    std::wstring progressCaption, progressText;
    std::int32_t progressPosition = 0;
    std::int32_t progressMaximum = 0;
    bool projectChanged = false;
};

// What the host's window does for it: real dialogs for questions no script
// answered, and the page widgets of the tab sheets. Without a window the
// host answers by the defaults and places tab sheets on no window.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    virtual std::int32_t MessageBox(const std::wstring& caption, const std::wstring& text, std::int32_t style) = 0;
    // The chosen files; empty when the user cancels.
    virtual std::vector<std::wstring> OpenFiles(const std::wstring& filter, bool multiple) = 0;
    virtual void ShowProgress(bool show, const std::wstring& caption) = 0;
    // False when the user cancelled.
    virtual bool UpdateProgress(std::int32_t position, std::int32_t maximum, const std::wstring& text) = 0;
    // Brings the tab sheet's page to the front and answers where it lies.
    virtual viewer::TabSheetPlacement ShowTabSheet(std::int32_t tabSheet) = 0;
    // Whether unanswered questions show real dialogs (not in scripts).
    virtual bool AsksTheUser() const = 0;
    // A plugin added or changed an object's property; the window tells the
    // plugins once, when the command that wrote is over.
    virtual void PropertiesWritten() {}
};

class Host {
public:
    // The version the host reports to plugins.
    static constexpr viewer::Version ApiVersion{5, 52};

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host the exported functions work on; null when none is current.
    static Host* Current();
    // Makes this host current (a new host makes itself current).
    void MakeCurrent();

    // Model. Loading over a loaded model first asks can_clear_model (a
    // refusal throws std::runtime_error) and delivers on_model_clear; then it
    // replaces the model, resets the viewer state and delivers on_model_load.
    // The old model's texts go with it.
    void LoadModel(Model model);
    void LoadModelFile(const std::string& path);
    void ClearModel();
    bool HasModel() const { return model_ != nullptr; }
    Model& GetModel();
    const Model* ModelOrNull() const { return model_.get(); }
    // Every model object in model order; the all-objects id names them all.
    std::vector<std::uint64_t> ObjectsOf(std::uint64_t id) const;

    // Plugins. Loading runs the library entry (attach), asks the version and
    // information and calls on_plugin_load; it answers the plugin id. A
    // library whose entry refuses the attach is dropped (std::runtime_error).
    std::int32_t LoadPlugin(HMODULE module, const PluginExports& exports, bool ownsModule = false);
    // Opens a plugin library file; throws std::runtime_error when it cannot.
    std::int32_t LoadPluginFile(const std::string& path);
    // on_plugin_unload, then the library entry (detach), then the library closes.
    void UnloadPlugin(std::int32_t id);
    void UnloadPlugins();
    LoadedPlugin* Plugin(std::int32_t id);
    const std::vector<std::unique_ptr<LoadedPlugin>>& Plugins() const { return plugins_; }

    // Events: each goes to every plugin that registered for it.
    void Fire(Api event);
    bool FireCanClearModel();              // false when a plugin refuses
    void FireTabSheetPlacement(const viewer::TabSheetPlacement& placement);
    void FireTabSheetChange(std::int32_t tabSheet);
    void FirePluginMessage(std::int32_t first, std::int32_t second);
    void FireDrawObjectClick(std::int32_t drawObject);
    void FireGalleryItemContextMenu(std::int32_t item);
    void FireGuiColorsChange();            // the plugin export on_gui_colors_change
    // The user clicks a ribbon button; false when there is none with that id.
    bool ClickButton(std::int32_t id);
    // The button whose caption is the text of the key in its plugin's language.
    const RibbonButton* FindButtonByKey(const std::string& key);
    // Builds the context menu; answers the buttons the plugins added.
    std::vector<std::int32_t> OpenContextMenu();
    // The user brings a tab sheet to the front: change and placement events.
    void ActivateTabSheet(std::int32_t id);

    // Viewer state set by the user.
    void SetSelection(const std::vector<std::uint64_t>& ids);   // delivers on_selection_change
    void SetCurrent(std::uint64_t id);
    void SetActive(const std::vector<std::uint64_t>& ids);
    void SetVisible(std::uint64_t id, bool visible);
    void AddMeasure(std::uint8_t type, double value, std::uint64_t object, std::uint64_t secondObject = 0);
    void ClearMeasures();

    // Scripted answers of the dialogs. Without one, a message box answers
    // OK (1) for one button and No (7) or Cancel (2) otherwise; the open-file
    // dialog is cancelled; the progress bar goes on.
    void QueueMessageBoxAnswer(std::int32_t answer);
    void QueueOpenFile(std::vector<std::wstring> paths);
    void QueueOpenFileCancel();
    void QueueProgressAnswers(std::size_t goOn, bool thenCancel);

    // Language texts of one plugin (load_texts, get_text).
    bool LoadTexts(std::int32_t plugin, const std::wstring& path);
    const wchar_t* Text(std::int32_t plugin, const char* key);

    // Called for every message box and progress change with a one-line text;
    // the teskar program prints them.
    std::function<void(const std::string&)> notice;

    // The ribbon as text: groups with their buttons, then tab sheets.
    std::string RibbonText() const;

    CallLog log;
    Ribbon ribbon;
    Display display;
    View view;
    Measures measures;
    Gui gui;
    Dialogs dialogs;
    HWND mainWindow = nullptr;
    HostWindow* window = nullptr;          // null: headless

    // Used by the exported functions.
    std::int32_t MessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style);
    bool NextProgressAnswer();
    void Notice(const std::string& text);
    void Register(std::int32_t plugin, Api event, void* callback);
    // Frames the objects of an id (the all-objects id: the whole model).
    void ZoomTo(std::uint64_t id);
    void ResetCamera();

private:
    template <class Callback, class... Args>
    void Deliver(Api event, Args... args);

    std::unique_ptr<Model> model_;
    std::vector<std::unique_ptr<LoadedPlugin>> plugins_;
    std::int32_t nextPlugin_ = 1;
};

} // namespace teskar
