// Small helpers of the plugin's interface: opening a file or address with
// the shell, the yes/no question, the plugin's title and the user's name.
#pragma once

#include "platform/win/types.h"
#include "base/plugin_base.h"

#include <string>

// The shell's "open" on a file or address, owned by the window; true when
// the shell answers success.
bool ShellOpen(HWND window, const std::wstring& file);

// A yes/no question owned by the plugin's host main window: the translated
// text of the key with its "%s" replaced by the argument, captioned by the
// plugin title and the translated "text.Question". True only for Yes.
bool AskQuestion(cpp::PluginBase& plugin, const char* key, const std::wstring& argument);

// The plugin's name followed by " - "; empty without a plugin or a name.
std::wstring PluginTitle(cpp::PluginBase* plugin);

// The current user's display name; empty when it cannot be read.
std::wstring CurrentUserName();

// The text with its first "%s" replaced by the argument, taken literally
// (neither text is read as a format).
std::wstring ReplacePlaceholder(const std::wstring& text, const std::wstring& argument);
