/*
 * Asks the user yes/no questions in the plugin's name: the translated text gets its argument put
 * in, and the caption starts with the name the plugin reports through get_plugin_info.
 */
#include "base/interface_helpers.h"

#include "platform/win/message_box.h"

std::wstring ReplacePlaceholder(const std::wstring& text, const std::wstring& argument)
{
    std::wstring out = text;
    const std::size_t at = out.find(L"%s");
    // Only the first "%s" goes: "Delete %s?" with "Wall" becomes "Delete Wall?", and a "%s" inside
    // the argument stays.
    if (at != std::wstring::npos)
        out.replace(at, 2, argument);
    return out;
}

bool AskQuestion(cpp::PluginBase& plugin, const char* key, const std::wstring& argument)
{
    const std::wstring text = ReplacePlaceholder(plugin.LocalizedText(key), argument);
    const std::wstring caption = PluginTitle(&plugin) + plugin.LocalizedText("text.Question");
    return MessageBoxW(plugin.MainWindow(), text.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) == IDYES;
}

std::wstring PluginTitle(cpp::PluginBase* plugin)
{
    if (!plugin)
        return {};
    viewer::PluginInfo info;
    plugin->get_plugin_info(&info);
    if (!info.name || !*info.name)
        return {};
    return std::wstring(info.name) + L" - ";
}
