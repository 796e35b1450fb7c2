// Host functions: registration of plugin event callbacks, and the ids a
// plugin asks for while a click is delivered.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

namespace {

// Callbacks of different signatures share one map per plugin, so their type is dropped here and
// Host casts the pointer back when it calls them.
template <class Callback>
void Register(const char* name, Api event, std::int32_t plugin, Callback callback)
{
    // The cast to a plain function type gives Enter the same argument type for each event. A later
    // registration replaces the earlier one, and a null callback is stored too: delivery skips it,
    // so registering null turns the event off.
    if (Host* host = Enter(name, plugin, reinterpret_cast<void (*)()>(callback)))
        host->Register(plugin, event, reinterpret_cast<void*>(callback));
}

} // namespace

// One name serves as the exported symbol, the text given to Enter and the Api enumerator, so a new
// event needs an enumerator spelled exactly like its function.
#define TESKAR_REGISTRATION(name, Callback)                               \
    TESKAR_EXPORT void name(std::int32_t plugin, Callback callback)       \
    {                                                                     \
        Register(#name, Api::name, plugin, callback);                     \
    }                                                                     \
    TESKAR_CHECK_EXPORT(name);

TESKAR_REGISTRATION(on_measure_change, NotifyCallback)
TESKAR_REGISTRATION(can_clear_model, CanClearModelCallback)
TESKAR_REGISTRATION(on_model_clear, NotifyCallback)
TESKAR_REGISTRATION(on_main_form_close, NotifyCallback)
TESKAR_REGISTRATION(on_selection_change, NotifyCallback)
TESKAR_REGISTRATION(on_hover, NotifyCallback)
TESKAR_REGISTRATION(on_draw, NotifyCallback)
TESKAR_REGISTRATION(on_draw_object_click, DrawObjectClickCallback)
TESKAR_REGISTRATION(on_context_menu, NotifyCallback)
TESKAR_REGISTRATION(on_gallery_item_context_menu, NotifyCallback)
TESKAR_REGISTRATION(on_tab_change, NotifyCallback)
TESKAR_REGISTRATION(on_tab_sheet_placement, TabSheetPlacementCallback)
TESKAR_REGISTRATION(on_tab_sheet_change, TabSheetChangeCallback)
TESKAR_REGISTRATION(on_plugin_message, PluginMessageCallback)
TESKAR_REGISTRATION(on_property_change, NotifyCallback)
TESKAR_REGISTRATION(on_object_list_changed, NotifyCallback)
TESKAR_REGISTRATION(on_model_load, NotifyCallback)
TESKAR_REGISTRATION(on_save_tkf, NotifyCallback)

#undef TESKAR_REGISTRATION

TESKAR_EXPORT std::int32_t clicked_button(std::int32_t plugin)
{
    Host* host = Enter("clicked_button", plugin);
    // Holds an id only while Host::ClickButton or Host::FireGalleryItemContextMenu is calling the
    // plugin; both put it back to 0 afterwards. The plugin must ask inside the callback.
    return host ? host->ribbon.clickedButton : 0;
}

TESKAR_EXPORT std::int32_t get_draw_object_id(std::int32_t plugin)
{
    Host* host = Enter("get_draw_object_id", plugin);
    // Set by Host::FireDrawObjectClick for the length of the delivery and 0 again after it.
    return host ? host->ribbon.drawObject : 0;
}

TESKAR_CHECK_EXPORT(clicked_button);
TESKAR_CHECK_EXPORT(get_draw_object_id);

} // namespace teskar::exported
