/*
 * Connects the host's plain function calls to the C++ plugin object. The library's attach binds
 * the host functions and makes the object, its detach deletes it, and in between the exports and
 * registered callbacks forward to it through g_plugin. Each forwarded call runs inside Guarded,
 * which turns an exception from the plugin into an error box and a fallback answer instead of
 * letting it unwind into the host. The callbacks reach the host in on_plugin_load, most of them
 * before the object's own load and two after it.
 */
#include "plugin/plugin_entry.h"

#include <exception>
#include <string>

#include "platform/vcl/system.h"
#include "platform/win/message_box.h"
#include "platform/win/utf8.h"
#include "base/host_api.h"

// Owned here: made by the attach and deleted by the detach in DllEntryPoint. It is null while the
// attach is still running, which ReportBoundaryError allows for.
cpp::PluginBase* g_plugin = nullptr;

// Works before the plugin object exists too, so a failed attach can be reported: the plugin id is
// then 0 and the caption the fixed one. Otherwise the error's own caption comes first, then the
// plugin's name.
void ReportBoundaryError(const char* what, const std::wstring* ownCaption, bool onTop)
{
    try {
        std::wstring text = win::FromUtf8(what ? what : "");
        std::int32_t plugin = g_plugin ? g_plugin->PluginId() : 0;
        const wchar_t* caption = ownCaption ? ownCaption->c_str() : g_plugin ? g_plugin->Name().c_str() : L"lumora";
        message_box(plugin, caption, text.c_str(),
                    static_cast<std::int32_t>(teskar::MessageBoxError | (onTop ? MB_TOPMOST : 0)));
    } catch (...) {
        // Nothing may unwind into the host, not even from reporting.
    }
}

namespace {

// Runs one export or callback; an exception ends it with an error box and
// the fallback answer.
template <class Result, class Body>
Result Guarded(Result fallback, Body body) noexcept
{
    try {
        return body();
    } catch (const std::exception& error) {
        // An error that names its own caption (the library's out of memory)
        // is shown with it.
        if (auto* boxed = dynamic_cast<const ErrorBoxText*>(&error)) {
            // The box text is turned into UTF-8 because ReportBoundaryError takes narrow text and
            // widens it again; the caption is passed on wide. This is the only branch that can ask
            // for a topmost box.
            const std::wstring caption = boxed->BoxCaption();
            ReportBoundaryError(win::ToUtf8(boxed->BoxText()).c_str(), &caption, boxed->BoxOnTop());
        } else {
            ReportBoundaryError(error.what());
        }
    } catch (...) {
        ReportBoundaryError("An unexpected error stopped the command.");
    }
    // Reached only after a caught exception; a body that succeeds has returned its own result from
    // the try block.
    return fallback;
}

// For bodies without a result: the dummy 0 gives the other overload a type to return, and the
// answer is dropped.
template <class Body>
void Guarded(Body body) noexcept
{
    Guarded(0, [&] {
        body();
        return 0;
    });
}

void button_click_callback()
{
    // The callback carries no button id, so the host is asked for it, inside the guard like the
    // handler. Plugin::on_button_click then compares it with the stored ribbon ids.
    Guarded([] { g_plugin->on_button_click(clicked_button(g_plugin->PluginId())); });
}

void on_measure_change_callback()
{
    Guarded([] { g_plugin->on_measure_change(); });
}

std::uint8_t can_clear_model_callback()
{
    // The fallback is 1, so an error in the plugin gives the same answer as its consent and does
    // not hold up the host.
    return Guarded<std::uint8_t>(1, [] { return static_cast<std::uint8_t>(g_plugin->can_clear_model() ? 1 : 0); });
}

void on_model_clear_callback()
{
    Guarded([] { g_plugin->on_model_clear(); });
}

void on_main_form_close_callback()
{
    Guarded([] { g_plugin->on_main_form_close(); });
}

void on_selection_change_callback()
{
    Guarded([] { g_plugin->on_selection_change(); });
}

void on_hover_callback()
{
    Guarded([] { g_plugin->on_hover(); });
}

void on_draw_callback()
{
    Guarded([] { g_plugin->on_draw(); });
}

void on_draw_object_click_callback()
{
    Guarded([] { g_plugin->on_draw_object_click(get_draw_object_id(g_plugin->PluginId())); });
}

void on_context_menu_callback()
{
    Guarded([] { g_plugin->on_context_menu(); });
}

void on_gallery_item_context_menu_callback()
{
    Guarded([] { g_plugin->on_gallery_item_context_menu(clicked_button(g_plugin->PluginId())); });
}

void on_tab_change_callback()
{
    Guarded([] { g_plugin->on_tab_change(); });
}

void on_tab_sheet_placement_callback(viewer::TabSheetPlacement* placement)
{
    Guarded([placement] { g_plugin->on_tab_sheet_placement(placement); });
}

void on_tab_sheet_change_callback(viewer::TabSheet* sheet)
{
    Guarded([sheet] { g_plugin->on_tab_sheet_change(sheet); });
}

std::uint8_t on_plugin_message_callback(std::int32_t first, std::int32_t second)
{
    Guarded([first, second] { g_plugin->on_plugin_message(first, second); });
    // Outside the guard, so the host receives 1 whether the handler finished or threw.
    return 1;
}

void on_property_change_callback()
{
    Guarded([] { g_plugin->on_property_change(); });
}

void on_object_list_changed_callback()
{
    Guarded([] { g_plugin->on_object_list_changed(); });
}

void on_model_load_callback()
{
    Guarded([] { g_plugin->on_model_load(); });
}

void on_save_tkf_callback()
{
    Guarded([] { g_plugin->on_save_tkf(); });
}

} // namespace

// Returns FALSE only when an attach fails; detach and other notifications answer TRUE.
BOOL DllEntryPoint(HINSTANCE module, DWORD reason, void*)
{
    switch (reason) {
    case teskar::DLL_PROCESS_ATTACH:
        // Without a plugin object no export could work: refuse the attach.
        return Guarded<BOOL>(FALSE, [module] {
            g_plugin = nullptr; // a library attached anew has no plugin object yet
            // Both bindings come before CreatePlugin; if one throws, no object is made, g_plugin
            // stays null and the attach answers FALSE.
            BindHostApi();
            BindHostApiExtensions();
            g_plugin = CreatePlugin(module);
            return TRUE;
        });
    case teskar::DLL_PROCESS_DETACH:
        // Deleting the object runs ~Plugin, which closes the dialogs before it lets go of the
        // settings. After a failed attach there is no object to delete.
        Guarded([] {
            if (g_plugin)
                delete g_plugin;
        });
        return TRUE;
    default:
        return TRUE;
    }
}

void get_api_verion(const viewer::Version* host, viewer::Version* plugin)
{
    Guarded([host, plugin] {
        // The plugin's own version is written before the host's is checked, so the host has both
        // numbers even if the check throws.
        plugin->major = g_plugin->api_version_major();
        plugin->minor = g_plugin->api_version_minor();
        g_plugin->check_host_api_version(host);
    });
}

void get_plugin_info(viewer::PluginInfo* info)
{
    Guarded([info] { g_plugin->get_plugin_info(info); });
}

// One guard covers the whole sequence: an exception at any step skips the remaining registrations,
// and the object's load too if it has not run yet.
void on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent)
{
    Guarded([plugin, flag, parent] {
        // Must precede the object's load, in which CreateButtons passes this callback to the host
        // with each button.
        g_plugin->SetClickCallback(button_click_callback);
        on_measure_change(plugin, on_measure_change_callback);
        can_clear_model(plugin, can_clear_model_callback);
        on_model_clear(plugin, on_model_clear_callback);
        on_main_form_close(plugin, on_main_form_close_callback);
        on_selection_change(plugin, on_selection_change_callback);
        on_hover(plugin, on_hover_callback);
        on_draw(plugin, on_draw_callback);
        on_draw_object_click(plugin, on_draw_object_click_callback);
        on_context_menu(plugin, on_context_menu_callback);
        on_gallery_item_context_menu(plugin, on_gallery_item_context_menu_callback);
        on_tab_change(plugin, on_tab_change_callback);
        on_tab_sheet_placement(plugin, on_tab_sheet_placement_callback);
        on_tab_sheet_change(plugin, on_tab_sheet_change_callback);
        on_plugin_message(plugin, on_plugin_message_callback);
        on_property_change(plugin, on_property_change_callback);
        on_object_list_changed(plugin, on_object_list_changed_callback);
        g_plugin->on_plugin_load(plugin, flag, parent);
        // Registered after the object's load, so the host gets these two callbacks only if that
        // load did not throw.
        on_model_load(plugin, on_model_load_callback);
        on_save_tkf(plugin, on_save_tkf_callback);
    });
}

void on_plugin_unload()
{
    // The object outlives the unload: Plugin drops its report and attribution dialogs here, while
    // its settings and data panel stay until the detach.
    Guarded([] { g_plugin->on_plugin_unload(); });
}

void on_gui_colors_change()
{
    Guarded([] { g_plugin->on_gui_colors_change(); });
}

std::int32_t on_drag_enter(std::int32_t a, std::int32_t b, std::int32_t c)
{
    // As in the other drag and drop exports, the answer is 0 if the plugin throws.
    return Guarded<std::int32_t>(0, [=] { return g_plugin->on_drag_enter(a, b, c); });
}

std::int32_t on_drag_over(std::int32_t a, std::int32_t b, std::int32_t c)
{
    return Guarded<std::int32_t>(0, [=] { return g_plugin->on_drag_over(a, b, c); });
}

std::int32_t on_drop(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    return Guarded<std::int32_t>(0, [=] { return g_plugin->on_drop(a, b, c, d); });
}

std::int32_t on_model_load_v2(std::uint8_t flag)
{
    return Guarded<std::int32_t>(0, [flag] { return g_plugin->on_model_load_v2(flag); });
}

void on_model_save_v2()
{
    Guarded([] { g_plugin->on_model_save_v2(); });
}

// Frees nothing, since the plugin object lives until the detach deletes it.
void free_plugin()
{
}
