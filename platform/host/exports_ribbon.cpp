// Host functions: ribbon groups and buttons, tab sheets and the context menu.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

namespace {

// The pointer leads into the vector, so it is good only until a button is added or removed;
// callers use it at once and do not keep it. An unknown id gives null.
RibbonButton* FindButton(Host& host, std::int32_t id)
{
    for (RibbonButton& button : host.ribbon.buttons)
        if (button.id == id)
            return &button;
    return nullptr;
}

std::wstring Copy(const wchar_t* text)
{
    // Building a wstring from a null pointer is undefined, so a missing text becomes an empty one.
    return text ? std::wstring(text) : std::wstring();
}

} // namespace

TESKAR_EXPORT std::int32_t create_group(std::int32_t plugin, std::int32_t flags, const wchar_t* caption)
{
    Host* host = Enter("create_group", plugin, flags, caption);
    if (!host)
        return 0;
    // The counter only goes up, so the id of a removed group is not given out again here. With the
    // counter at 3, the group gets 3 and the next one 4.
    std::int32_t id = host->ribbon.nextGroup++;
    // The plugin's id marks the owner; Host::UnloadPlugin removes groups, buttons and tab sheets
    // by it.
    host->ribbon.groups.push_back({id, plugin, Copy(caption)});
    return id;
}

TESKAR_EXPORT std::int32_t create_button(std::int32_t plugin, std::int32_t group, ClickCallback click)
{
    Host* host = Enter("create_button", plugin, group, click);
    if (!host)
        return 0;
    RibbonButton button;
    button.id = host->ribbon.nextButton++;
    button.plugin = plugin;
    // The group is not looked up. A button whose group does not exist is kept, and
    // Host::RibbonText lists it under "outside groups".
    button.group = group;
    // May be null: Host::ClickButton tests it before the call.
    button.click = click;
    host->ribbon.buttons.push_back(button);
    return button.id;
}

TESKAR_EXPORT void set_button_text(std::int32_t plugin, std::int32_t button, const wchar_t* text, const wchar_t* hint)
{
    Host* host = Enter("set_button_text", plugin, button, text, hint);
    // An unknown button is ignored. Both texts are replaced together, so passing null for one
    // empties it.
    if (RibbonButton* found = host ? FindButton(*host, button) : nullptr) {
        found->text = Copy(text);
        found->hint = Copy(hint);
    }
}

TESKAR_EXPORT void set_button_image(std::int32_t plugin, std::int32_t button, const wchar_t* path)
{
    Host* host = Enter("set_button_image", plugin, button, path);
    // Only the path is stored; no image is read here.
    if (RibbonButton* found = host ? FindButton(*host, button) : nullptr)
        found->image = Copy(path);
}

TESKAR_EXPORT void set_button_small_image(std::int32_t plugin, std::int32_t button, const wchar_t* path)
{
    Host* host = Enter("set_button_small_image", plugin, button, path);
    if (RibbonButton* found = host ? FindButton(*host, button) : nullptr)
        found->smallImage = Copy(path);
}

TESKAR_EXPORT std::int32_t create_tab_sheet(std::int32_t plugin, const wchar_t* caption, std::uint8_t flags)
{
    Host* host = Enter("create_tab_sheet", plugin, caption, flags);
    if (!host)
        return 0;
    std::int32_t id = host->ribbon.nextTabSheet++;
    // A new sheet is not made active; that takes activate_tab_sheet or Host::ActivateTabSheet.
    host->ribbon.tabSheets.push_back({id, plugin, Copy(caption)});
    return id;
}

TESKAR_EXPORT void activate_tab_sheet(std::int32_t plugin, std::int32_t tabSheet)
{
    // Records the sheet and nothing more. Host::ActivateTabSheet, in contrast, also tells the
    // window and fires the tab sheet events.
    if (Host* host = Enter("activate_tab_sheet", plugin, tabSheet))
        host->ribbon.activeTabSheet = tabSheet;
}

TESKAR_EXPORT std::uint8_t is_active_tab_sheet(std::int32_t plugin, std::int32_t tabSheet)
{
    Host* host = Enter("is_active_tab_sheet", plugin, tabSheet);
    // 0 is what create_tab_sheet answers without a host. Excluding it keeps such an id from
    // counting as active while activeTabSheet is 0.
    return host && tabSheet != 0 && host->ribbon.activeTabSheet == tabSheet ? 1 : 0;
}

TESKAR_EXPORT void add_context_button(std::int32_t plugin, std::int32_t button)
{
    // Host::OpenContextMenu empties this list just before it fires on_context_menu, so a plugin
    // has to add its buttons in that callback each time. Buttons stay in the order of the calls.
    if (Host* host = Enter("add_context_button", plugin, button))
        host->ribbon.contextButtons.push_back(button);
}

TESKAR_CHECK_EXPORT(create_group);
TESKAR_CHECK_EXPORT(create_button);
TESKAR_CHECK_EXPORT(set_button_text);
TESKAR_CHECK_EXPORT(set_button_image);
TESKAR_CHECK_EXPORT(set_button_small_image);
TESKAR_CHECK_EXPORT(create_tab_sheet);
TESKAR_CHECK_EXPORT(activate_tab_sheet);
TESKAR_CHECK_EXPORT(is_active_tab_sheet);
TESKAR_CHECK_EXPORT(add_context_button);

} // namespace teskar::exported
