/*
 * Asks the host to translate texts that are valid keys.
 */
#include "windows/localize_text.h"

#include "base/host_api.h"
#include "qd/code_page.h"

namespace vcl {

std::wstring LocalizeHostText(std::int32_t plugin, const std::wstring& text)
{
    std::string key = wide_to_w1250(text);
    // Cyrillic letters do not survive Windows-1250, so such texts return unchanged.
    if (w1250_to_wide(key) != text)
        return text;
    const wchar_t* answer = get_text(plugin, key.c_str());
    return answer ? std::wstring(answer) : std::wstring();
}

} // namespace vcl
