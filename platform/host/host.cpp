/*
 * Runs plugins against one model: it attaches their libraries, keeps the callbacks they register
 * and calls them when the model, the selection or the tab sheets change. Exported functions reach
 * it through the current host, so one must be current before a plugin calls in. Loading a model
 * asks the plugins, announces the clearing, replaces the model with its display state and
 * measures, and only then announces the new one. Events go out after the state has changed, so
 * that callbacks read the new values. Answers to dialogs can be queued beforehand and are used up
 * in order.
 */
#include "platform/host/host.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <stdexcept>
#include <unordered_set>

#include "platform/host/gui_colors.h"
#include "platform/win/module.h"
#include "platform/win/utf8.h"

namespace teskar {

namespace {

// Does not own the host. The host made current last wins, and a host that is destroyed clears the
// pointer only if it is its own.
Host* g_current = nullptr;

viewer::Vector3d Normalized(viewer::Vector3d v)
{
    double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector has no direction and would divide by zero, so it becomes straight down.
    // Otherwise {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}.
    if (length == 0.0)
        return {0.0, 0.0, -1.0};
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

PluginExports PluginExports::Of(HMODULE module)
{
    PluginExports exports;
    // Each slot's own function type is deduced from the member, so no signature is repeated here.
    // A function the library does not export leaves its slot null, which callers test before each
    // call.
    auto find = [module](auto*& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(GetProcAddress(module, name));
    };
    find(exports.DllEntryPoint, "DllEntryPoint");
    // The string must match the plugin's exported name letter for letter, this spelling included.
    find(exports.get_api_verion, "get_api_verion");
    find(exports.get_plugin_info, "get_plugin_info");
    find(exports.on_plugin_load, "on_plugin_load");
    find(exports.on_plugin_unload, "on_plugin_unload");
    find(exports.on_gui_colors_change, "on_gui_colors_change");
    find(exports.on_drag_enter, "on_drag_enter");
    find(exports.on_drag_over, "on_drag_over");
    find(exports.on_drop, "on_drop");
    find(exports.on_model_load_v2, "on_model_load_v2");
    find(exports.on_model_save_v2, "on_model_save_v2");
    find(exports.free_plugin, "free_plugin");
    return exports;
}

Host::Host()
{
    gui.colors = GuiColors(gui.theme);
    // There is no model yet, so this sets the direction and up vectors but leaves the position at
    // its default.
    ResetCamera();
    MakeCurrent();
}

Host::~Host()
{
    // Plugins go while the host's members still exist, because their unload functions may call
    // back into it.
    UnloadPlugins();
    if (g_current == this)
        g_current = nullptr;
}

Host* Host::Current()
{
    return g_current;
}

void Host::MakeCurrent()
{
    g_current = this;
}

void Host::LoadModel(Model model)
{
    if (model_) {
        // Asked before anything is touched: when a plugin refuses, the exception leaves the old
        // model, its display and its measures in place.
        if (!FireCanClearModel())
            throw std::runtime_error("a plugin keeps the loaded model");
        // Fired while the old model is still there, so callbacks can read it for the last time.
        Fire(Api::on_model_clear);
    }
    model_ = std::make_unique<Model>(std::move(model));
    // Colours, selection and measures refer to objects of the old model. They are reset before
    // on_model_load, or whatever a plugin sets in that callback would be lost.
    display = Display{};
    measures = Measures{};
    // Needs the new model, since it ends by framing all objects.
    ResetCamera();
    Fire(Api::on_model_load);
}

void Host::LoadModelFile(const std::string& path)
{
    // The file is read before LoadModel starts. If reading throws, no plugin is asked and the
    // present model stays.
    LoadModel(Model::Load(path));
}

void Host::ClearModel()
{
    // Unlike LoadModel, this does not ask the plugins for leave, and it fires even when no model
    // is loaded.
    Fire(Api::on_model_clear);
    model_.reset();
    display = Display{};
    measures = Measures{};
}

Model& Host::GetModel()
{
    // Creates an empty model on demand, after which HasModel is no longer a sign of a loaded file.
    // Code that only wants to look must ask HasModel first.
    if (!model_)
        model_ = std::make_unique<Model>();
    return *model_;
}

// The one place where an id from a plugin becomes a list of objects. The list is returned by
// value, so callers may change the display while they walk it.
std::vector<std::uint64_t> Host::ObjectsOf(std::uint64_t id) const
{
    if (!model_)
        return {};
    if (id == AllObjectsId)
        return model_->ObjectIds();
    if (model_->Find(id))
        return {id};
    return {};
}

std::int32_t Host::LoadPlugin(HMODULE module, const PluginExports& exports, bool ownsModule)
{
    auto plugin = std::make_unique<LoadedPlugin>();
    plugin->id = nextPlugin_++;
    plugin->module = module;
    plugin->ownsModule = ownsModule;
    plugin->exports = exports;
    LoadedPlugin& loaded = *plugin;
    // The entry goes into the list before any of the plugin's code runs, so a callback registered
    // during loading finds its plugin. The unique_ptr keeps the reference above good even if the
    // list grows meanwhile.
    plugins_.push_back(std::move(plugin));

    if (exports.DllEntryPoint && !exports.DllEntryPoint(module, DLL_PROCESS_ATTACH, nullptr)) {
        // The library refused to attach: like the system loader, drop it.
        plugins_.pop_back();
        // Only a module handed over to the host is closed here; otherwise the caller keeps it.
        if (ownsModule && module)
            dlclose(module);
        throw std::runtime_error("the plugin library refused to attach");
    }
    if (exports.get_api_verion) {
        // A copy, because the plugin gets a pointer and could write through it.
        viewer::Version host = ApiVersion;
        exports.get_api_verion(&host, &loaded.description.version);
    }
    if (exports.get_plugin_info) {
        viewer::PluginInfo info;
        exports.get_plugin_info(&info);
        // The texts are copied into the description, with null becoming empty.
        auto copy = [](const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); };
        PluginDescription& d = loaded.description;
        d.name = copy(info.name);
        d.author = copy(info.author);
        d.web = copy(info.web);
        d.contact = copy(info.contact);
        // Once copied, a null and an empty reserved text look the same, so the difference is kept
        // here.
        d.hasReserved = info.reserved != nullptr;
        d.reserved = copy(info.reserved);
        d.folder = copy(info.folder);
    }
    // Called last; this is where the plugin is told its id, which it has to pass with each call to
    // the host.
    if (exports.on_plugin_load)
        exports.on_plugin_load(loaded.id, 0, mainWindow);
    return loaded.id;
}

std::int32_t Host::LoadPluginFile(const std::string& path)
{
    // RTLD_NOW makes a missing symbol fail here and not at some later call. RTLD_LOCAL keeps the
    // plugin's symbols from being used by libraries loaded later, which matters as plugins export
    // the same names.
    HMODULE module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        throw std::runtime_error("cannot load the plugin " + path + ": " + (error ? error : "unknown error"));
    }
    // Passing true hands the module over: LoadPlugin closes it when the attach is refused,
    // UnloadPlugin when the plugin goes.
    return LoadPlugin(module, PluginExports::Of(module), true);
}

void Host::UnloadPlugin(std::int32_t id)
{
    auto found = std::find_if(plugins_.begin(), plugins_.end(), [id](const auto& p) { return p->id == id; });
    if (found == plugins_.end())
        return;
    LoadedPlugin& plugin = **found;
    if (plugin.exports.on_plugin_unload)
        plugin.exports.on_plugin_unload();
    // Cleared between unloading and detaching, so no event can reach the plugin once its library
    // begins to shut down.
    plugin.callbacks.clear();
    if (plugin.exports.DllEntryPoint)
        plugin.exports.DllEntryPoint(plugin.module, DLL_PROCESS_DETACH, nullptr);
    // Must follow the plugin's last function call, since its code may be gone from memory
    // afterwards.
    if (plugin.ownsModule && plugin.module)
        dlclose(plugin.module);
    // Buttons hold click pointers into the library, so they must not outlast it.
    std::erase_if(ribbon.buttons, [id](const RibbonButton& b) { return b.plugin == id; });
    std::erase_if(ribbon.groups, [id](const RibbonGroup& g) { return g.plugin == id; });
    std::erase_if(ribbon.tabSheets, [id](const HostTabSheet& t) { return t.plugin == id; });
    plugins_.erase(found);
}

void Host::UnloadPlugins()
{
    // Goes from the newest plugin to the oldest and looks at the list afresh on each round, as
    // unloading changes it.
    while (!plugins_.empty())
        UnloadPlugin(plugins_.back()->id);
}

LoadedPlugin* Host::Plugin(std::int32_t id)
{
    for (auto& plugin : plugins_)
        if (plugin->id == id)
            return plugin.get();
    return nullptr;
}

template <class Callback, class... Args>
void Host::Deliver(Api event, Args... args)
{
    // A callback may load or unload plugins; walk a snapshot of the ids.
    std::vector<std::int32_t> ids;
    for (const auto& plugin : plugins_)
        ids.push_back(plugin->id);
    for (std::int32_t id : ids) {
        // Looked up again for each id, since an earlier callback may have unloaded this plugin.
        // One loaded during the delivery is not in the snapshot and misses this event.
        LoadedPlugin* plugin = Plugin(id);
        if (!plugin)
            continue;
        auto found = plugin->callbacks.find(event);
        // The callback is cast back from void*, so the template argument has to be the type of the
        // registered function. A null entry is an event that was turned off.
        if (found != plugin->callbacks.end() && found->second)
            reinterpret_cast<Callback>(found->second)(args...);
    }
}

void Host::Fire(Api event)
{
    Deliver<NotifyCallback>(event);
}

bool Host::FireCanClearModel()
{
    // Each plugin is asked even after a refusal, because the call stands to the left of the &&.
    // Answers 1, 0, 1 give false; without any callback the answer is true.
    bool allowed = true;
    for (const auto& plugin : plugins_) {
        auto found = plugin->callbacks.find(Api::can_clear_model);
        if (found != plugin->callbacks.end() && found->second)
            allowed = reinterpret_cast<CanClearModelCallback>(found->second)() != 0 && allowed;
    }
    return allowed;
}

void Host::FireTabSheetPlacement(const viewer::TabSheetPlacement& placement)
{
    // Plugins get the address of this local copy, which is good only during the call.
    viewer::TabSheetPlacement record = placement;
    Deliver<TabSheetPlacementCallback>(Api::on_tab_sheet_placement, &record);
}

void Host::FireTabSheetChange(std::int32_t tabSheet)
{
    viewer::TabSheet record{tabSheet, 0};
    Deliver<TabSheetChangeCallback>(Api::on_tab_sheet_change, &record);
}

void Host::FirePluginMessage(std::int32_t first, std::int32_t second)
{
    Deliver<PluginMessageCallback>(Api::on_plugin_message, first, second);
}

void Host::FireDrawObjectClick(std::int32_t drawObject)
{
    // The id is published through the ribbon state, where get_draw_object_id reads it, and taken
    // back when all plugins were called.
    ribbon.drawObject = drawObject;
    Fire(Api::on_draw_object_click);
    ribbon.drawObject = 0;
}

void Host::FireGalleryItemContextMenu(std::int32_t item)
{
    // Shares its field with ClickButton, so clicked_button answers a gallery item here and a
    // button there.
    ribbon.clickedButton = item;
    Fire(Api::on_gallery_item_context_menu);
    ribbon.clickedButton = 0;
}

void Host::FireGuiColorsChange()
{
    // This event needs no registration: it goes to an exported function, found when the library
    // was loaded.
    for (const auto& plugin : plugins_)
        if (plugin->exports.on_gui_colors_change)
            plugin->exports.on_gui_colors_change();
}

bool Host::ClickButton(std::int32_t id)
{
    auto found = std::find_if(ribbon.buttons.begin(), ribbon.buttons.end(), [id](const RibbonButton& b) { return b.id == id; });
    if (found == ribbon.buttons.end())
        return false;
    // Copied before the call, because the callback may create or remove buttons and so make the
    // found position invalid.
    ClickCallback click = found->click;
    ribbon.clickedButton = id;
    if (click)
        click();
    ribbon.clickedButton = 0;
    // True means that the button exists, even when it has no click function.
    return true;
}

const RibbonButton* Host::FindButtonByKey(const std::string& key)
{
    // Compares with the text that the button's own plugin has for the key, so a button can be
    // found whatever language is loaded. The first match wins.
    for (const RibbonButton& button : ribbon.buttons)
        if (button.text == Text(button.plugin, key.c_str()))
            return &button;
    return nullptr;
}

std::vector<std::int32_t> Host::OpenContextMenu()
{
    // Empties what was added for an earlier opening; the plugins fill the list anew during the
    // event.
    ribbon.contextButtons.clear();
    Fire(Api::on_context_menu);
    return ribbon.contextButtons;
}

void Host::ActivateTabSheet(std::int32_t id)
{
    ribbon.activeTabSheet = id;
    // Without a window the sheet takes the size of the view rectangle: left 100 and right 900 give
    // a width of 800.
    viewer::TabSheetPlacement placement{id, nullptr, view.rect.right - view.rect.left, view.rect.bottom - view.rect.top};
    if (window)
        placement = window->ShowTabSheet(id);
    // The change is announced before the placement, and both come after the window has shown the
    // sheet, so the size passed on is the one it answered.
    FireTabSheetChange(id);
    FireTabSheetPlacement(placement);
}

void Host::SetSelection(const std::vector<std::uint64_t>& ids)
{
    display.selected.clear();
    // Keeps the first place of each id: 5, 7, 5 becomes 5, 7 and makes 7 current. The set avoids a
    // scan of the list for each id.
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(ids.size());
    for (std::uint64_t id : ids)
        if (seen.insert(id).second)
            display.selected.push_back(id);
    // An empty selection keeps the former current object.
    if (!display.selected.empty())
        display.current = display.selected.back();
    // Fires on each call, also when the selection is the same as before.
    Fire(Api::on_selection_change);
}

void Host::SetCurrent(std::uint64_t id)
{
    display.current = id;
}

void Host::SetActive(const std::vector<std::uint64_t>& ids)
{
    display.active = std::set<std::uint64_t>(ids.begin(), ids.end());
}

void Host::SetVisible(std::uint64_t id, bool visible)
{
    for (std::uint64_t object : ObjectsOf(id)) {
        if (visible)
            display.hidden.erase(object);
        else
            display.hidden.insert(object);
    }
}

void Host::AddMeasure(std::uint8_t type, double value, std::uint64_t object, std::uint64_t secondObject)
{
    // One type is kept for the whole list, that of the measure added last.
    measures.type = type;
    HostMeasure measure{value, object, secondObject, {}};
    // The detailed state: the measure's place in the list and its type.
    auto index = static_cast<std::uint32_t>(measures.list.size());
    // The index is stored with its lowest byte first: 258 gives 2, 1, 0, 0, then the type and
    // three zero bytes, eight in all. It is taken before the measure is added, so it equals its
    // place in the list.
    measure.data = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index >> 8),
                    static_cast<std::uint8_t>(index >> 16), static_cast<std::uint8_t>(index >> 24), type, 0, 0, 0};
    measures.list.push_back(std::move(measure));
}

void Host::ClearMeasures()
{
    measures.list.clear();
}

void Host::QueueMessageBoxAnswer(std::int32_t answer)
{
    dialogs.messageAnswers.push_back(answer);
}

void Host::QueueOpenFile(std::vector<std::wstring> paths)
{
    dialogs.openAnswers.emplace_back(std::move(paths));
}

void Host::QueueOpenFileCancel()
{
    // An empty optional means cancelled, which differs from an answer with an empty list of paths.
    dialogs.openAnswers.emplace_back(std::nullopt);
}

void Host::QueueProgressAnswers(std::size_t goOn, bool thenCancel)
{
    // (3, true) goes on three times and then cancels; (0, true) cancels at once. (0, false) is not
    // queued, because NextProgressAnswer would take a run with nothing left for a cancel.
    if (goOn > 0 || thenCancel)
        dialogs.progressAnswers.push_back({goOn, thenCancel});
}

bool Host::LoadTexts(std::int32_t pluginId, const std::wstring& path)
{
    LoadedPlugin* plugin = Plugin(pluginId);
    // Loaded into a new object first, so a file that fails leaves the plugin's present texts as
    // they are.
    auto language = std::make_unique<Language>();
    if (!language->Load(win::ToUtf8(path)))
        return false;
    if (!plugin)
        return true;
    // The replaced language is kept, so that texts already handed out by get_text do not lose
    // their owner.
    if (plugin->language)
        plugin->earlierLanguages.push_back(std::move(plugin->language));
    plugin->language = std::move(language);
    return true;
}

const wchar_t* Host::Text(std::int32_t pluginId, const char* key)
{
    if (!key)
        return nullptr;
    LoadedPlugin* plugin = Plugin(pluginId);
    if (!plugin)
        return nullptr;
    // A plugin that loaded no texts gets an empty language, which then decides what a key without
    // a text gives.
    if (!plugin->language)
        plugin->language = std::make_unique<Language>();
    return plugin->language->Text(key);
}

std::int32_t Host::MessageBox(const wchar_t* caption, const wchar_t* text, std::int32_t style)
{
    std::int32_t answer;
    // A queued answer comes first, then a window that asks the user, and last a fixed answer by
    // the kind of buttons, so that an unattended run does not wait.
    if (!dialogs.messageAnswers.empty()) {
        answer = dialogs.messageAnswers.front();
        dialogs.messageAnswers.pop_front();
    } else if (window && window->AsksTheUser()) {
        answer = window->MessageBox(caption ? caption : L"", text ? text : L"", style);
    } else {
        // In the Windows message box style the low four bits choose the buttons and higher bits
        // the icon: 0x24 & 0xF is 4, Yes/No, which is answered No.
        switch (style & 0xF) {
        case 0: answer = MessageBoxOk; break;              // OK
        case 3: case 4: answer = MessageBoxNo; break;      // Yes/No(/Cancel)
        default: answer = 2; break;                        // Cancel
        }
    }
    ShownMessage shown{caption ? caption : L"", text ? text : L"", style, answer};
    // Must come before the record is moved into the list, as it reads the record's texts.
    Notice("message box [" + win::ToUtf8(shown.caption) + "] " + win::ToUtf8(shown.text) + " -> " + std::to_string(answer));
    dialogs.messages.push_back(std::move(shown));
    return answer;
}

bool Host::NextProgressAnswer()
{
    if (dialogs.progressAnswers.empty())
        return true;
    // A run left with nothing to go on still holds its cancel.
    Dialogs::ProgressRun& run = dialogs.progressAnswers.front();
    // A run of (2, false) answers true twice and is dropped with the second. A run of (1, true)
    // answers true once, stays with 0 left, and the next call drops it and answers false.
    if (run.goOn > 0) {
        if (--run.goOn == 0 && !run.thenCancel)
            dialogs.progressAnswers.pop_front();
        return true;
    }
    dialogs.progressAnswers.pop_front();
    return false;
}

void Host::Notice(const std::string& text)
{
    if (notice)
        notice(text);
}

void Host::Register(std::int32_t pluginId, Api event, void* callback)
{
    // A registration for an unknown plugin id is ignored.
    if (LoadedPlugin* plugin = Plugin(pluginId))
        plugin->callbacks[event] = callback;
}

void Host::ResetCamera()
{
    view.camera = viewer::Camera{};
    // Looks down at the model at a slant; after normalizing, each component is about 0.577 in
    // size.
    view.camera.direction = Normalized({-1.0, 1.0, -1.0});
    view.camera.up = {0.0, 0.0, 1.0};
    view.camera.scale = 1.0;
    view.perspective = true;
    ZoomTo(AllObjectsId);
}

void Host::ZoomTo(std::uint64_t id)
{
    if (!model_)
        return;
    bool any = false;
    viewer::Vector3d low{}, high{};
    auto take = [&](const viewer::Vector3d& p) {
        // The first point sets both corners. Starting from the zero vectors would pull the origin
        // into the box of a model that lies far from it.
        if (!any) {
            low = high = p;
            any = true;
            return;
        }
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    };
    for (std::uint64_t object : ObjectsOf(id)) {
        // Not tested for null, because ObjectsOf returns only ids of this model.
        const Object* o = model_->Find(object);
        for (const Box& box : o->boxes) {
            take(box.min);
            take(box.max);
        }
        for (const Triangle& t : o->triangles) {
            take(t.a);
            take(t.b);
            take(t.c);
        }
    }
    // Without boxes or triangles there is nothing to frame, so the camera stays.
    if (!any)
        return;
    viewer::Vector3d center{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    // The box's diagonal is the sphere's diameter. A box of 2 by 3 by 6 has diagonal 7 and radius
    // 3.5, and 3.5 / 0.3827 puts the camera about 9.15 away. The minimum of 1 keeps it off a
    // single point.
    double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    // Far enough for the bounding sphere to fit the view's height (the
    // renderer's half angle is 22.5 degrees).
    double distance = std::max(1.0, std::sqrt(dx * dx + dy * dy + dz * dz) / 2 / std::sin(0.3926990816987241));
    // A plugin may have set a direction of any length, which would otherwise stretch the distance.
    viewer::Vector3d d = Normalized(view.camera.direction);
    view.camera.position = {center.x - d.x * distance, center.y - d.y * distance, center.z - d.z * distance};
}

std::string Host::RibbonText() const
{
    std::string text;
    auto button = [](const RibbonButton& b) {
        std::string line = "  button " + std::to_string(b.id) + " \"" + win::ToUtf8(b.text) + "\"";
        if (!b.hint.empty())
            line += " hint \"" + win::ToUtf8(b.hint) + "\"";
        if (!b.image.empty())
            line += " image " + win::ToUtf8(b.image);
        if (!b.smallImage.empty())
            line += " small " + win::ToUtf8(b.smallImage);
        return line + "\n";
    };
    for (const RibbonGroup& group : ribbon.groups) {
        text += "group " + std::to_string(group.id) + " \"" + win::ToUtf8(group.caption) + "\"\n";
        // Goes through all buttons for each group, so buttons come under their group in the order
        // they were created.
        for (const RibbonButton& b : ribbon.buttons)
            if (b.group == group.id)
                text += button(b);
    }
    // The second pass catches buttons whose group was not created or is gone. The heading appears
    // once, before the first of them, and not at all when there are none.
    bool header = false;
    for (const RibbonButton& b : ribbon.buttons) {
        bool grouped = std::any_of(ribbon.groups.begin(), ribbon.groups.end(), [&](const RibbonGroup& g) { return g.id == b.group; });
        if (grouped)
            continue;
        if (!header)
            text += "outside groups\n";
        header = true;
        text += button(b);
    }
    for (const HostTabSheet& sheet : ribbon.tabSheets)
        text += "tab sheet " + std::to_string(sheet.id) + " \"" + win::ToUtf8(sheet.caption) + "\"" +
                (sheet.id == ribbon.activeTabSheet ? " (active)" : "") + "\n";
    return text;
}

} // namespace teskar
