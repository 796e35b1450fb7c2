// Host functions: language texts, interface colours, theme and touch mode.
#include "platform/host/exports_common.h"

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

TESKAR_EXPORT const wchar_t* get_language(std::int32_t plugin)
{
    Host* host = Enter("get_language", plugin);
    // Points into the host's own string, so it is good only until the language is changed or the
    // host goes.
    return host ? host->gui.language.c_str() : nullptr;
}

TESKAR_EXPORT std::uint8_t load_texts(std::int32_t plugin, const wchar_t* path)
{
    Host* host = Enter("load_texts", plugin, path);
    // The path is tested before LoadTexts, which takes a wstring and could not be given null.
    return host && path && host->LoadTexts(plugin, path) ? 1 : 0;
}

TESKAR_EXPORT const wchar_t* get_text(std::int32_t plugin, const char* key)
{
    Host* host = Enter("get_text", plugin, key);
    // Null for a null key or an unknown plugin, as well as without a host.
    return host ? host->Text(plugin, key) : nullptr;
}

TESKAR_EXPORT std::uint32_t get_gui_color(std::int32_t plugin, std::int32_t index)
{
    Host* host = Enter("get_gui_color", plugin, index);
    // With the 20 colours of GuiColors the valid indexes are 0 to 19. The 0 given for others is
    // also a possible colour, black.
    if (!host || index < 0 || static_cast<std::size_t>(index) >= host->gui.colors.size())
        return 0;
    return host->gui.colors[static_cast<std::size_t>(index)];
}

TESKAR_EXPORT std::uint8_t get_gui_theme(std::int32_t plugin)
{
    Host* host = Enter("get_gui_theme", plugin);
    // Without a host the answer is the same as for the light theme.
    return host ? host->gui.theme : 0;
}

TESKAR_EXPORT std::uint8_t is_touch_mode(std::int32_t plugin)
{
    Host* host = Enter("is_touch_mode", plugin);
    return host && host->gui.touchMode ? 1 : 0;
}

TESKAR_CHECK_EXPORT(get_language);
TESKAR_CHECK_EXPORT(load_texts);
TESKAR_CHECK_EXPORT(get_text);
TESKAR_CHECK_EXPORT(get_gui_color);
TESKAR_CHECK_EXPORT(get_gui_theme);
TESKAR_CHECK_EXPORT(is_touch_mode);

} // namespace teskar::exported
