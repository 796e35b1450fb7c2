// The library's outer shell: the entry that the host calls on attach and
// detach, the exports the host looks up by name, and the event callbacks the
// plugin registers. Each forwards to one operation of the plugin object;
// an exception never leaves the plugin: it is shown in an error box.
#pragma once

#include "platform/abi/teskar_api.h"
#include "base/plugin_base.h"

#define LUMORA_EXPORT extern "C" __attribute__((visibility("default")))

// The one plugin object, from process attach to process detach.
extern cpp::PluginBase* g_plugin;

// Makes the library's plugin object; defined once per library (and by tests
// that stand in for it).
cpp::PluginBase* CreatePlugin(HINSTANCE module);

LUMORA_EXPORT BOOL DllEntryPoint(HINSTANCE module, DWORD reason, void* reserved);
LUMORA_EXPORT void get_api_verion(const viewer::Version* host, viewer::Version* plugin);
LUMORA_EXPORT void get_plugin_info(viewer::PluginInfo* info);
LUMORA_EXPORT void on_plugin_load(std::int32_t plugin, std::uint8_t flag, HWND parent);
LUMORA_EXPORT void on_plugin_unload();
LUMORA_EXPORT void on_gui_colors_change();
LUMORA_EXPORT std::int32_t on_drag_enter(std::int32_t a, std::int32_t b, std::int32_t c);
LUMORA_EXPORT std::int32_t on_drag_over(std::int32_t a, std::int32_t b, std::int32_t c);
LUMORA_EXPORT std::int32_t on_drop(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
LUMORA_EXPORT std::int32_t on_model_load_v2(std::uint8_t flag);
LUMORA_EXPORT void on_model_save_v2();
LUMORA_EXPORT void free_plugin();

// Shows an exception that reached the boundary in an error box (style 16)
// with the plugin's name as caption, or with the error's own caption.
void ReportBoundaryError(const char* what, const std::wstring* ownCaption = nullptr, bool onTop = false);
