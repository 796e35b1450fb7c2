/*
 * Stands in for the host by exporting the functions a plugin calls, answering from a script and
 * writing most calls to a log as lines of text. A test calls Reset, fills the script, runs the
 * plugin code and then compares the log, whole or filtered by Calls. Dialog answers and files are
 * queues used up from the front, while texts and measures can be read repeatedly. Script, log and
 * the two text buffers are globals without locking, so calls must come from one thread at a time.
 */
#include "tests/plugin/data_test_host.h"

#include <cstring>
#include <sstream>

namespace testhost {

namespace {

Script g_script;
std::vector<std::string> g_log;
// These two buffers own the texts behind the pointers returned to the plugin; the next call that
// fills one replaces its contents.
std::wstring g_text;
std::wstring g_file;

std::string Narrow(const wchar_t* text)
{
    if (!text)
        return "(null)";
    std::string out;
    for (const wchar_t* p = text; *p; ++p)
        out += *p < 128 ? static_cast<char>(*p) : '?';
    return out;
}

std::string Number(double value)
{
    // A stream drops trailing zeros, so 2.5 is logged as "2.5" where std::to_string would give
    // "2.500000". It keeps six significant digits: 1234567 becomes "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Needed before each test, since answers, files or log lines left from an earlier one would
// otherwise carry over.
void Reset()
{
    g_script = Script();
    g_log.clear();
}

Script& script()
{
    return g_script;
}

const std::vector<std::string>& log()
{
    return g_log;
}

std::vector<std::string> Calls(const std::string& prefix)
{
    // Matches plain leading text, not whole words: "select 7" also finds "select 70 1", while
    // "select 7 " with its blank finds object 7 alone.
    std::vector<std::string> lines;
    for (const std::string& line : g_log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

}  // namespace testhost

using testhost::g_log;
using testhost::g_script;

extern "C" {

const wchar_t* get_text(std::int32_t, const char* key)
{
    const auto it = g_script.texts.find(key);
    // A key missing from the script is returned as its own text. The pointer holds only until the
    // next get_text call, which reuses the buffer.
    testhost::g_text = it != g_script.texts.end() ? it->second : std::wstring(key, key + std::strlen(key));
    return testhost::g_text.c_str();
}

std::int32_t message_box(std::int32_t, const wchar_t* caption, const wchar_t* text, std::int32_t style)
{
    g_log.push_back("message_box " + testhost::Narrow(caption) + " | " + testhost::Narrow(text) + " | " +
                    std::to_string(style));
    // With no answer scripted the box returns 0; the call is logged either way.
    if (g_script.answers.empty())
        return 0;
    const std::int32_t answer = g_script.answers.front();
    g_script.answers.pop_front();
    return answer;
}

void set_open_dialog_params(std::int32_t, const wchar_t* filter, std::int32_t flags)
{
    g_log.push_back("set_open_dialog_params " + testhost::Narrow(filter) + " " + std::to_string(flags));
}

std::uint8_t open_file_dialog(std::int32_t, std::uint8_t multiple)
{
    g_log.push_back("open_file_dialog " + std::to_string(multiple));
    if (g_script.files.empty())
        return 0;
    // Copied out before the pop destroys the queue's element, because the path is handed out later
    // by get_open_dialog_file_nr.
    testhost::g_file = g_script.files.front();
    g_script.files.pop_front();
    return 1;
}

const wchar_t* get_open_dialog_file_nr(std::int32_t, std::int32_t index)
{
    g_log.push_back("get_open_dialog_file_nr " + std::to_string(index));
    // The index is only logged; any index gives the file of the last successful dialog.
    return testhost::g_file.c_str();
}

void add_or_change_object_property(std::int32_t, const viewer::PropertyKey* key, const viewer::PropertyValue* value)
{
    std::string line = "add_or_change_object_property " + std::to_string(key->objectId) + " " +
                       testhost::Narrow(key->setName) + " \"" + testhost::Narrow(key->propertyName) + "\"";
    // The property name arrives in both key and value. The line shows the key's name and adds this
    // mark only when the two disagree.
    if (std::wcscmp(key->propertyName, value->name) != 0)
        line += " name-differs";
    if (value->kind == viewer::PropertyValueNumber)
        line += " number " + testhost::Number(value->number);
    else
        line += " text \"" + testhost::Narrow(value->text) + "\"";
    line += value->unit ? std::string(" unit \"") + value->unit + "\"" : std::string(" no-unit");
    g_log.push_back(line);
}

void get_measure(std::int32_t, viewer::MeasureInfo* measure)
{
    g_log.push_back("get_measure");
    *measure = viewer::MeasureInfo();
    measure->type = g_script.measureType;
}

std::int32_t get_measure_count(std::int32_t)
{
    return static_cast<std::int32_t>(g_script.measures.size());
}

std::int32_t get_detailed_measure_state(std::int32_t, std::int32_t index, void* data, std::int32_t size,
                                        viewer::MeasureRecord* record)
{
    if (index < 0 || index >= static_cast<std::int32_t>(g_script.measures.size()))
        return 0;
    // Data is written only when the buffer is large enough, yet the required size is always
    // returned for a valid index. With a size of 16, a null buffer or one of 8 bytes gets nothing
    // but the answer 16, and the caller can retry. The fill byte makes the copied range
    // recognizable.
    if (data && size >= g_script.measureDataSize)
        std::memset(data, 0xAB, static_cast<size_t>(g_script.measureDataSize));
    if (record)
        *record = g_script.measures[static_cast<size_t>(index)];
    return g_script.measureDataSize;
}

void show_progress_bar(std::int32_t, std::uint8_t show, std::int32_t flags, const wchar_t* caption)
{
    g_log.push_back("show_progress_bar " + std::to_string(show) + " " + std::to_string(flags) + " " +
                    testhost::Narrow(caption));
}

std::uint8_t update_progress_bar(std::int32_t, std::int32_t position, const wchar_t* text, std::int32_t maximum,
                                 std::int32_t flags)
{
    g_log.push_back("update_progress_bar " + std::to_string(position) + " " + testhost::Narrow(text) + " " +
                    std::to_string(maximum) + " " + std::to_string(flags));
    // Zero reports a cancel. With cancelAt at 3, positions 0 to 2 return 1 and from 3 on the
    // answer is 0.
    return position >= g_script.cancelAt ? 0 : 1;
}

// The host's "select" shares its name with the C library's select(2); the
// test program exports it under that name, which the binding looks up.
void HostSelect(std::int32_t, std::uint64_t object, std::uint8_t selected) __asm__("select");
void HostSelect(std::int32_t, std::uint64_t object, std::uint8_t selected)
{
    g_log.push_back("select " + std::to_string(object) + " " + std::to_string(selected));
}

void invalidate(std::int32_t)
{
    g_log.push_back("invalidate");
}

}  // extern "C"

// The exported functions must have the interface's types.
#define CHECK_TYPE(name) static_assert(std::is_same_v<decltype(::name), teskar::fn::name>);
// C linkage leaves parameter types out of the symbol, so the linker would accept a wrong
// signature; these checks stop the build instead. HostSelect has its own assertion because its C++
// name differs from the interface's.
CHECK_TYPE(get_text)
CHECK_TYPE(message_box)
CHECK_TYPE(set_open_dialog_params)
CHECK_TYPE(open_file_dialog)
CHECK_TYPE(get_open_dialog_file_nr)
CHECK_TYPE(add_or_change_object_property)
CHECK_TYPE(get_measure)
CHECK_TYPE(get_measure_count)
CHECK_TYPE(get_detailed_measure_state)
CHECK_TYPE(show_progress_bar)
CHECK_TYPE(update_progress_bar)
static_assert(std::is_same_v<decltype(HostSelect), teskar::fn::select>);
CHECK_TYPE(invalidate)
#undef CHECK_TYPE
