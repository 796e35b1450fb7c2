/*
 * Turns script text into calls on the host, one command per line. Run reads the stream and hands
 * each line to RunLine, which splits it into words, picks a branch by the first word, converts the
 * arguments and calls the host. Failures travel as exceptions: the word helpers and the branches
 * throw, and Run turns the first one into a message with its line number and stops. Results and
 * printed state go to the one output stream given at construction. A command that no branch knows
 * is offered to RunMore, so a derived class can add its own.
 */
#include "platform/host/script.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/win/utf8.h"

namespace teskar {

// Splits in one pass, with quotes acting as a switch and not as word borders: a"b c"d is the
// single word ab cd. An environment value is put in as it stands, inside quotes or out, and is not
// split again, so a value with spaces stays in one word.
std::vector<std::string> ScriptWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // any records that a word has begun even when it has no characters yet; without it, "" would
    // be dropped where an empty argument is meant.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') {
            // For ${HOME} at i = 0 the brace is found at 6, and the name is the 4 characters from
            // index 2. Setting i to the brace lets the loop's own step move past it.
            std::size_t end = line.find('}', i);
            if (end == std::string::npos)
                throw std::runtime_error("unclosed ${");
            const char* value = std::getenv(line.substr(i + 2, end - i - 2).c_str());
            // A variable that is not set counts as empty text, since a string cannot take a null
            // pointer; the word still exists and may be empty.
            word += value ? value : "";
            any = true;
            i = end;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (quoted)
        throw std::runtime_error("unclosed quote");
    // The last word has no blank after it to close it, so it is added here.
    if (any)
        words.push_back(word);
    return words;
}

// Takes decimal digits for the full 64-bit range. The conversion must use up the whole word: 12a
// stops after 2 of 3 characters and is refused.
std::uint64_t ScriptId(const std::string& word)
{
    std::size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(word, &used);
    } catch (const std::exception&) {
        // Zero differs from the size of a word with characters in it, so text without digits and
        // numbers out of range end in the same error below.
        used = 0;
    }
    // The empty word needs its own test because 0 used equals its size 0. The minus sign is
    // refused because stoull accepts it and wraps, turning -1 into the largest id.
    if (used != word.size() || word.empty() || word[0] == '-')
        throw std::runtime_error("not an object id: " + word);
    return value;
}

// Works like ScriptId but lets negative numbers through; a value that does not fit an int is
// reported as not a whole number.
std::int32_t ScriptInt(const std::string& word)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || word.empty())
        throw std::runtime_error("not a whole number: " + word);
    return value;
}

namespace {

double Number(const std::string& word)
{
    std::istringstream in(word);
    // The classic locale keeps the point as the decimal sign, whatever locale the process has set.
    in.imbue(std::locale::classic());
    double value = 0.0;
    // Reading must also reach the end of the word: 1.5 does, while 1.5x leaves the x unread and is
    // refused.
    if (!(in >> value) || !in.eof())
        throw std::runtime_error("not a number: " + word);
    return value;
}

} // namespace

// The count includes the command itself, so "model FILE" needs 2. Callers run this before they
// index into the words.
void ScriptNeed(const std::vector<std::string>& words, std::size_t least, const char* usage)
{
    if (words.size() < least)
        throw std::runtime_error(std::string("usage: ") + usage);
}

namespace {

// The events that are fired with no arguments and no answer. Those that take arguments or give
// something back have their own branches in RunLine, so a new plain event needs only an entry
// here.
const std::map<std::string, Api>& NotifyEvents()
{
    static const std::map<std::string, Api> events = {
        {"on_measure_change", Api::on_measure_change}, {"on_model_clear", Api::on_model_clear},
        {"on_main_form_close", Api::on_main_form_close}, {"on_selection_change", Api::on_selection_change},
        {"on_hover", Api::on_hover}, {"on_draw", Api::on_draw}, {"on_tab_change", Api::on_tab_change},
        {"on_property_change", Api::on_property_change}, {"on_object_list_changed", Api::on_object_list_changed},
        {"on_model_load", Api::on_model_load}, {"on_save_tkf", Api::on_save_tkf},
    };
    return events;
}

std::string Utf8(const std::wstring& text)
{
    return win::ToUtf8(text);
}

} // namespace

Script::Script(Host& host, std::ostream& out, std::string folder)
    : host_(host), out_(out), folder_(std::move(folder))
{
}

// Blank and comment lines count too, so the number matches the script as an editor shows it.
// Commands before the failing line keep their effect.
bool Script::Run(std::istream& in)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        try {
            RunLine(line);
        } catch (const std::exception& error) {
            out_ << "error in line " << number << ": " << error.what() << "\n";
            return false;
        }
    }
    return true;
}

// An absolute path, or any path when there is no folder, is returned without tidying. Otherwise
// the two are joined and tidied as text only: folder /a/b with ../m.json gives /a/m.json, whether
// or not that file exists.
std::string Script::Path(const std::string& path) const
{
    std::filesystem::path p(path);
    if (p.is_absolute() || folder_.empty())
        return p.string();
    return (std::filesystem::path(folder_) / p).lexically_normal().string();
}

void Script::PrintPlugin(const LoadedPlugin& plugin)
{
    const PluginDescription& d = plugin.description;
    out_ << "plugin " << plugin.id << ": interface version " << d.version.major << "." << d.version.minor << "\n"
         << "  name: " << Utf8(d.name) << "\n"
         << "  author: " << Utf8(d.author) << "\n"
         << "  web: " << Utf8(d.web) << "\n"
         << "  contact: " << Utf8(d.contact) << "\n"
         << "  fifth text: " << (d.hasReserved ? Utf8(d.reserved) : "(none)") << "\n"
         << "  folder: " << Utf8(d.folder) << "\n";
}

void Script::RunLine(const std::string& line)
{
    std::vector<std::string> w = ScriptWords(line);
    // A # starts a comment only as the first character of the first word; later in a line it is
    // ordinary text.
    if (w.empty() || w[0][0] == '#')
        return;
    const std::string& command = w[0];
    if (command == "model") {
        ScriptNeed(w, 2, "model FILE");
        host_.LoadModelFile(Path(w[1]));
        out_ << "model " << w[1] << ": " << host_.GetModel().Objects().size() << " objects\n";
    } else if (command == "plugin") {
        ScriptNeed(w, 2, "plugin FILE");
        std::int32_t id = host_.LoadPluginFile(Path(w[1]));
        PrintPlugin(*host_.Plugin(id));
    } else if (command == "unload") {
        // Counted before unloading, since the message reports how many plugins there were.
        std::size_t count = host_.Plugins().size();
        host_.UnloadPlugins();
        out_ << "unloaded " << count << (count == 1 ? " plugin\n" : " plugins\n");
    } else if (command == "click") {
        ScriptNeed(w, 2, "click KEY");
        const RibbonButton* button = host_.FindButtonByKey(w[1]);
        if (!button)
            throw std::runtime_error("no button with the caption of " + w[1]);
        host_.ClickButton(button->id);
    } else if (command == "click-id") {
        ScriptNeed(w, 2, "click-id BUTTON");
        if (!host_.ClickButton(ScriptInt(w[1])))
            throw std::runtime_error("no button " + w[1]);
    } else if (command == "select") {
        // All ids are converted before the host is called, so a bad one leaves the selection as it
        // was. With no ids the host gets an empty list.
        std::vector<std::uint64_t> ids;
        for (std::size_t i = 1; i < w.size(); ++i)
            ids.push_back(ScriptId(w[i]));
        host_.SetSelection(ids);
    } else if (command == "current") {
        ScriptNeed(w, 2, "current ID");
        host_.SetCurrent(ScriptId(w[1]));
    } else if (command == "active") {
        std::vector<std::uint64_t> ids;
        for (std::size_t i = 1; i < w.size(); ++i)
            ids.push_back(ScriptId(w[i]));
        host_.SetActive(ids);
    } else if (command == "visible" || command == "hidden") {
        // Unlike select, this applies each id as it goes: if the third is bad, the first two have
        // already changed.
        for (std::size_t i = 1; i < w.size(); ++i)
            host_.SetVisible(ScriptId(w[i]), command == "visible");
    } else if (command == "measure") {
        ScriptNeed(w, 4, "measure TYPE VALUE OBJECT [SECOND]");
        // A second object left out is passed as 0. A word that fails to convert throws before the
        // call, so no measure is added and no event fires.
        host_.AddMeasure(static_cast<std::uint8_t>(ScriptInt(w[1])), Number(w[2]), ScriptId(w[3]), w.size() > 4 ? ScriptId(w[4]) : 0);
        host_.Fire(Api::on_measure_change);
    } else if (command == "clear-measures") {
        host_.ClearMeasures();
        host_.Fire(Api::on_measure_change);
    } else if (command == "tab") {
        ScriptNeed(w, 2, "tab SHEET");
        host_.ActivateTabSheet(ScriptInt(w[1]));
    } else if (command == "theme") {
        ScriptNeed(w, 2, "theme NUMBER");
        host_.gui.theme = static_cast<std::uint8_t>(ScriptInt(w[1]));
    } else if (command == "touch") {
        ScriptNeed(w, 2, "touch on|off");
        host_.gui.touchMode = w[1] == "on";
    } else if (command == "language") {
        ScriptNeed(w, 2, "language CODE");
        host_.gui.language = win::FromUtf8(w[1]);
    } else if (command == "event") {
        ScriptNeed(w, 2, "event NAME [ARGUMENTS]");
        const std::string& name = w[1];
        // The plain events are looked up first; the branches after this handle the rest by name.
        if (auto found = NotifyEvents().find(name); found != NotifyEvents().end()) {
            host_.Fire(found->second);
        } else if (name == "can_clear_model") {
            out_ << "can clear model: " << (host_.FireCanClearModel() ? "yes" : "no") << "\n";
        } else if (name == "on_context_menu") {
            std::vector<std::int32_t> buttons = host_.OpenContextMenu();
            out_ << "context menu:";
            for (std::int32_t id : buttons)
                out_ << " " << id;
            out_ << "\n";
        } else if (name == "on_draw_object_click") {
            ScriptNeed(w, 3, "event on_draw_object_click ID");
            host_.FireDrawObjectClick(ScriptInt(w[2]));
        } else if (name == "on_gallery_item_context_menu") {
            ScriptNeed(w, 3, "event on_gallery_item_context_menu ID");
            host_.FireGalleryItemContextMenu(ScriptInt(w[2]));
        } else if (name == "on_tab_sheet_change") {
            ScriptNeed(w, 3, "event on_tab_sheet_change SHEET");
            host_.FireTabSheetChange(ScriptInt(w[2]));
        } else if (name == "on_tab_sheet_placement") {
            ScriptNeed(w, 5, "event on_tab_sheet_placement SHEET WIDTH HEIGHT");
            // The window comes from the host, as a script has no way to name one; the script gives
            // only the sheet and the size.
            host_.FireTabSheetPlacement({ScriptInt(w[2]), host_.mainWindow, ScriptInt(w[3]), ScriptInt(w[4])});
        } else if (name == "on_plugin_message") {
            ScriptNeed(w, 4, "event on_plugin_message FIRST SECOND");
            host_.FirePluginMessage(ScriptInt(w[2]), ScriptInt(w[3]));
        } else if (name == "on_gui_colors_change") {
            host_.FireGuiColorsChange();
        } else {
            throw std::runtime_error("unknown event " + name);
        }
    } else if (command == "answer") {
        ScriptNeed(w, 3, "answer message|open|progress ...");
        if (w[1] == "message") {
            static const std::map<std::string, std::int32_t> names = {
                {"ok", MessageBoxOk}, {"cancel", 2}, {"yes", MessageBoxYes}, {"no", MessageBoxNo}};
            auto found = names.find(w[2]);
            // A word outside the table must be a number and is queued as that answer, so 7 works
            // and maybe fails.
            host_.QueueMessageBoxAnswer(found != names.end() ? found->second : ScriptInt(w[2]));
        } else if (w[1] == "open") {
            // The bare word cancel is taken as the answer, not as a file; a file of that name can
            // be given as ./cancel.
            if (w[2] == "cancel") {
                host_.QueueOpenFileCancel();
            } else {
                std::vector<std::wstring> files;
                for (std::size_t i = 2; i < w.size(); ++i)
                    files.push_back(win::FromUtf8(Path(w[i])));
                host_.QueueOpenFile(std::move(files));
            }
        } else if (w[1] == "progress") {
            // Negative counts become 0 before the cast; -1 would otherwise turn into a huge
            // unsigned count.
            host_.QueueProgressAnswers(static_cast<std::size_t>(std::max(0, ScriptInt(w[2]))), w.size() > 3 && w[3] == "cancel");
        } else {
            throw std::runtime_error("unknown dialog " + w[1]);
        }
    } else if (command == "print") {
        ScriptNeed(w, 2, "print ribbon|log|plugins|selection|messages|properties ID");
        const std::string& what = w[1];
        if (what == "ribbon") {
            out_ << host_.RibbonText();
        } else if (what == "log") {
            out_ << host_.log.Dump();
        } else if (what == "plugins") {
            for (const auto& plugin : host_.Plugins())
                PrintPlugin(*plugin);
        } else if (what == "selection") {
            out_ << "selection:";
            for (std::uint64_t id : host_.display.selected)
                out_ << " " << id;
            out_ << "\n";
        } else if (what == "messages") {
            for (const ShownMessage& m : host_.dialogs.messages)
                out_ << "message [" << Utf8(m.caption) << "] " << Utf8(m.text) << " (style " << m.style << ") -> " << m.answer << "\n";
        } else if (what == "properties") {
            // The check at the top of print asks for 2 words only, so the id needs this second
            // one.
            ScriptNeed(w, 3, "print properties ID");
            // HasModel is asked before GetModel, and having no model ends in the same error as an
            // id that is not found.
            const Object* object = host_.HasModel() ? host_.GetModel().Find(ScriptId(w[2])) : nullptr;
            if (!object)
                throw std::runtime_error("no object " + w[2]);
            for (const PropertySet& set : object->propertySets) {
                out_ << "[" << Utf8(set.name) << "]\n";
                for (const Property& p : set.properties) {
                    out_ << "  " << Utf8(p.name) << " = ";
                    if (p.valueKind == viewer::ValueText)
                        out_ << Utf8(p.text);
                    else if (p.valueKind == viewer::ValueNone)
                        out_ << "(none)";
                    else
                        out_ << Arg(p.number);
                    if (p.unit)
                        out_ << " " << p.unit;
                    out_ << "\n";
                }
            }
        } else {
            throw std::runtime_error("cannot print " + what);
        }
    } else if (command == "clear-log") {
        host_.log.Clear();
    } else if (command == "echo") {
        // Words are joined by single spaces, so extra blanks survive only inside quotes; echo
        // alone prints an empty line.
        for (std::size_t i = 1; i < w.size(); ++i)
            out_ << (i > 1 ? " " : "") << w[i];
        out_ << "\n";
    } else if (!RunMore(w)) {
        // RunMore has already been tried by now and comes after every built-in name, so it cannot
        // replace a built-in command.
        throw std::runtime_error("unknown command " + command);
    }
}

} // namespace teskar
