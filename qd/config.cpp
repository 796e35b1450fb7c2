/*
 * Carries a component's published properties to XML and back by way of the component token stream.
 * Saving streams the component into memory, replays the tokens through a reader and prints them to
 * the XML writer's current output; the finished buffer then goes to disk. Loading turns the parsed
 * tree into tokens and lets a reader apply them to the live component. The Type attribute holds
 * the token type's number, so the cases in write_value and config_read_property have to stay
 * matched. Flags set by a load decide whether a later save may touch the file.
 */
#include "qd/config.h"

#include "platform/vcl/published.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "qd/buffers.h"
#include "qd/csv.h"
#include "qd/file_utils.h"
#include "qd/xml_tree.h"
#include "qd/xml_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The names of the settings file, for the reader's dictionary.
const char* const kConfigNames[] = {"Aktywny", "encoding", "Name", "Item", "Items",
                                    "Object", "Property", "Type", "version", "xml"};
// The count is handed to the parser beside the array, so it must change whenever a name is added
// or removed.
constexpr int kConfigNameCount = 10;

constexpr int kStreamBuffer = 4096;

void indent(int level)
{
    for (int i = 0; i < level; ++i)
        xml_printf("   ");
}

void line_break(int level)
{
    xml_write_byte('\n');
    indent(level);
}

// A null on either side is no match, so an element without a name is passed over.
bool same_name(const char* a, const char* b)
{
    return a && b && qd_compare_ignore_case(a, b) == 0;
}

// An element without text gives an empty string, so the number parsers get a valid pointer.
std::string text_of(const Xml_Tree_Node* element)
{
    const char* text = element->get_text();
    return text ? text : "";
}

// The decimal separator is "." while numbers are written.
class PointSeparator {
public:
    PointSeparator() : saved_(FormatSettings.DecimalSeparator) { FormatSettings.DecimalSeparator = L'.'; }
    // Runs on an exception too, so the shared separator is restored even when the reader throws
    // midway.
    ~PointSeparator() { FormatSettings.DecimalSeparator = saved_; }
    PointSeparator(const PointSeparator&) = delete;
    PointSeparator& operator=(const PointSeparator&) = delete;

private:
    wchar_t saved_;
};

// FloatToStr follows FormatSettings, so a PointSeparator must be alive in the caller;
// config_stream_to_xml holds one for the whole run.
void write_float(double value)
{
    xml_write_escaped(UTF8Encode(FloatToStr(value)).c_str());
}

void write_value(TReader& reader, int level);

// One property line: its name (none for list elements), type and value.
void write_property(TReader& reader, int level, const std::string* name)
{
    // NextValue only looks ahead: the token stays in the stream, and write_value below meets it
    // again.
    TValueType type = reader.NextValue();
    // Both kinds are read with ReadWideString and written as UTF-8, so they share one number and
    // load again as wide strings.
    int shown_type = type == vaUTF8String ? vaWString : type;
    indent(level);
    if (name)
        xml_printf("<Property Name=\"%s\" Type=\"%d\">", name->c_str(), shown_type);
    else
        xml_printf("<Property Type=\"%d\">", shown_type);
    write_value(reader, level);
    xml_printf("</Property>");
}

void write_value(TReader& reader, int level)
{
    TValueType type = reader.NextValue();
    switch (type) {
    case vaNull:
    case vaFalse:
    case vaNil:
        // The token is the whole value, and reading it moves the stream on. The digit is for
        // people: loading goes by the Type number.
        reader.ReadValue();
        xml_printf("0");
        break;
    case vaTrue:
        reader.ReadValue();
        xml_printf("1");
        break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        xml_printf("%lld", static_cast<long long>(reader.ReadInt64()));
        break;
    case vaExtended:
    case vaDouble:
    case vaSingle:
    case vaDate:
        write_float(reader.ReadFloat());
        break;
    case vaCurrency:
        // The raw value counts ten-thousandths: 123400 is written as 12.34.
        write_float(static_cast<double>(reader.ReadCurrency()) / 10000.0);
        break;
    case vaString:
    case vaLString:
        xml_write_escaped(reader.ReadAnsiString().c_str());
        break;
    case vaWString:
    case vaUTF8String:
        xml_write_escaped(UTF8Encode(reader.ReadWideString()).c_str());
        break;
    case vaIdent:
        xml_write_escaped(reader.ReadIdent().c_str());
        break;
    case vaSet: {
        // After the set token come the member names, ended by an empty one, which stops the loop.
        // The members are joined with ", ", and config_read_property splits at the comma and trims
        // the blank.
        reader.ReadValue();
        bool first = true;
        for (std::string member = reader.ReadStr(); !member.empty(); member = reader.ReadStr()) {
            if (!first)
                xml_printf(", ");
            xml_write_escaped(member.c_str());
            first = false;
        }
        break;
    }
    case vaList:
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
            xml_write_byte('\n');
            // List elements have no names, so the Property element carries only its type.
            write_property(reader, level + 1, nullptr);
        }
        reader.ReadListEnd();
        line_break(level);
        break;
    case vaCollection:
        reader.ReadValue();
        line_break(level + 1);
        xml_printf("<Items>");
        while (!reader.EndOfList()) {
            line_break(level + 2);
            xml_printf("<Item>");
            // An item may carry an order number ahead of its list. It must be consumed here, or
            // ReadListBegin would meet an integer instead of the list.
            TValueType next = reader.NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32 || next == vaInt64)
                xml_printf("%lld", static_cast<long long>(reader.ReadInt64()));
            xml_write_byte('\n');
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                std::string name = reader.ReadStr();
                write_property(reader, level + 3, &name);
                xml_write_byte('\n');
            }
            reader.ReadListEnd();
            indent(level + 2);
            xml_printf("</Item>");
        }
        // The end read inside the loop closed one item; this one closes the collection.
        reader.ReadListEnd();
        line_break(level + 1);
        xml_printf("</Items>");
        line_break(level);
        break;
    // Skipping still consumes the value, so the next name is read from the right place. The
    // Property element stays, with empty text.
    default:
        // Binary values have no text form here.
        reader.SkipValue();
        break;
    }
}

// Follows the stream's fixed order: prefix, class name, object name, properties up to a list end,
// then child objects up to a second list end. Each child consumes its own two ends, so the
// recursion returns exactly where the next child or the parent's end begins.
void write_object(TReader& reader, int level)
{
    reader.ReadPrefix();
    reader.ReadStr();  // the class name
    std::string name = reader.ReadStr();
    line_break(level);
    xml_printf("<Object");
    if (!name.empty())
        xml_printf(" Name=\"%s\"", name.c_str());
    xml_printf(">\n");
    while (!reader.EndOfList()) {
        std::string property = reader.ReadStr();
        write_property(reader, level + 1, &property);
        xml_write_byte('\n');
    }
    reader.ReadListEnd();
    while (!reader.EndOfList())
        write_object(reader, level + 1);
    reader.ReadListEnd();
    indent(level);
    xml_printf("</Object>");
}

// Serves both list values and collection items: children without a Name become bare values, those
// with one become name and value pairs.
void write_list_items(TWriter& writer, Xml_Tree_Node* element)
{
    writer.WriteListBegin();
    for (Smp_Node* c = element->first_child; c; c = c->next_sibling)
        config_read_property(writer, static_cast<Xml_Tree_Node*>(c));
    writer.WriteListEnd();
}

// Whether a Type number has a token form the reader can take.
bool readable_type(int type)
{
    // Relies on the order of the enumeration. A type admitted here also needs a case in
    // config_read_property, or its name would be written with no value after it.
    return type >= vaNull && type <= vaDouble && type != vaBinary;
}

// Writes the bytes to a temporary file beside the target, reads them back,
// and renames the file over the target.
bool write_replacing(const std::wstring& file_name, const QdBuff& buffer)
{
    // Being in the target's own folder keeps the later rename within one file system.
    std::wstring temporary = file_name + L".tmp";
    // A save that was killed leaves its temporary file; it goes first.
    std::remove(FileNameToNative(temporary).c_str());
    int file = qd_file_open(temporary.c_str(), QD_O_WRONLY | QD_O_CREAT | QD_O_TRUNC | QD_O_BINARY);
    if (file < 0)
        return false;
    bool ok = true;
    // A write may take only part of the data, so the loop goes on from what was done: after 4096
    // of 10000 bytes the next write starts at offset 4096. A result of zero or less ends it as a
    // failure.
    for (int done = 0; ok && done < buffer.length;) {
        int n = qd_file_write(file, buffer.data + done, buffer.length - done);
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    if (ok)
        qd_file_flush(file);
    qd_file_close(file);
    if (ok) {
        std::vector<char> back;
        file = qd_file_open(temporary.c_str(), QD_O_RDONLY | QD_O_BINARY);
        ok = file >= 0;
        if (ok) {
            char chunk[4096];
            for (int n; (n = qd_file_read(file, chunk, sizeof chunk)) > 0;)
                back.insert(back.end(), chunk, chunk + n);
            qd_file_close(file);
            // Sizes are compared first, so memcmp stays within both blocks; an empty buffer skips
            // it, as its data pointer may be null.
            ok = back.size() == static_cast<std::size_t>(buffer.length) &&
                 (buffer.length == 0 || std::memcmp(back.data(), buffer.data, back.size()) == 0);
        }
    }
    std::string native_temporary = FileNameToNative(temporary);
    // Up to this point the target is untouched, so a failure in any earlier step leaves the old
    // settings in place.
    if (ok)
        ok = std::rename(native_temporary.c_str(), FileNameToNative(file_name).c_str()) == 0;
    if (!ok)
        std::remove(native_temporary.c_str());
    return ok;
}

// Keeps a copy of a settings file that could not be read, so the next save
// does not lose it: under the first free name of name.bad, name.2.bad ...,
// never over an earlier copy. Returns the copy's name, empty when none
// could be made.
std::wstring keep_bad_file(const std::wstring& file_name)
{
    constexpr int kCopies = 100;
    for (int n = 1; n <= kCopies; ++n) {
        // For settings.xml the first name is settings.xml.bad, the second settings.xml.2.bad.
        const std::wstring copy = file_name + (n == 1 ? std::wstring() : L"." + std::to_wstring(n)) + L".bad";
        std::error_code error;
        // A name whose existence cannot be determined counts as taken.
        if (std::filesystem::exists(FileNameToNative(copy), error) || error)
            continue;
        // With the option none an existing target makes the copy fail, so a file that appeared
        // after the check is not overwritten; the next number is tried.
        if (std::filesystem::copy_file(FileNameToNative(file_name), FileNameToNative(copy),
                                       std::filesystem::copy_options::none, error))
            return copy;
    }
    return std::wstring();
}

}  // namespace

void config_stream_to_xml(TStream& stream, int level)
{
    PointSeparator point;
    TReader reader(stream, kStreamBuffer);
    // The signature has to be taken off first, because write_object expects to start at an
    // object's prefix.
    reader.ReadSignature();
    write_object(reader, level);
}

// The reverse of write_object. The children are walked twice because the stream wants all
// properties before the first list end and all objects after it, while the XML may mix them.
void config_read_object(TWriter& writer, Xml_Tree_Node* element)
{
    // The class name is a placeholder: loading goes into existing components.
    writer.WriteStr("Name");
    const char* name = element->get_attribute("Name");
    writer.WriteStr(name ? name : "");
    for (Smp_Node* c = element->first_child; c; c = c->next_sibling) {
        auto* child = static_cast<Xml_Tree_Node*>(c);
        if (same_name(child->get_name(), "Property"))
            config_read_property(writer, child);
    }
    writer.WriteListEnd();
    for (Smp_Node* c = element->first_child; c; c = c->next_sibling) {
        auto* child = static_cast<Xml_Tree_Node*>(c);
        if (same_name(child->get_name(), "Object"))
            config_read_object(writer, child);
    }
    writer.WriteListEnd();
}

void config_read_property(TWriter& writer, Xml_Tree_Node* element)
{
    int type = xml_parse_int(element->get_attribute("Type"));
    // A type without a token form would leave a name without a value and
    // break the stream; such an entry is left out whole.
    if (!readable_type(type))
        return;
    // The name must precede the value. List elements have none and go out as bare values.
    if (const char* name = element->get_attribute("Name"))
        writer.WritePropName(name);
    const std::string text = text_of(element);
    switch (type) {
    // For this and the next three types the Type number alone decides; the element's text is not
    // looked at.
    case vaNull:
        writer.WriteIdent("Null");
        break;
    case vaFalse:
        writer.WriteIdent("False");
        break;
    case vaNil:
        writer.WriteIdent("Nil");
        break;
    case vaTrue:
        writer.WriteIdent("True");
        break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
        writer.WriteInteger(xml_parse_int(text.c_str()));
        break;
    case vaInt64:
        // strtoll gives 0 for text that does not start with a number and clamps one that is out of
        // range.
        writer.WriteInteger(std::strtoll(text.c_str(), nullptr, 10));
        break;
    case vaExtended:
    case vaDouble:
        writer.WriteFloat(xml_parse_double(text.c_str()));
        break;
    case vaSingle:
        writer.WriteSingle(static_cast<float>(xml_parse_double(text.c_str())));
        break;
    case vaCurrency:
        // WriteCurrency takes the scaled integer, so 12.34 goes back as 123400, undoing the
        // division in write_value.
        writer.WriteCurrency(Currency::FromDouble(xml_parse_double(text.c_str())).raw);
        break;
    case vaDate:
        writer.WriteDate(xml_parse_double(text.c_str()));
        break;
    case vaString:
    case vaLString:
    case vaUTF8String:
        writer.WriteString(text);
        break;
    case vaWString:
        writer.WriteWideString(UTF8ToString(text));
        break;
    case vaIdent:
        writer.WriteIdent(text);
        break;
    case vaSet: {
        writer.WriteValue(vaSet);
        // Splitting cuts the text in place, so it needs a writable copy with its own terminator,
        // alive as long as the fields are used.
        std::vector<char> line(text.begin(), text.end());
        line.push_back('\0');
        Csv_Buffer csv(',', false);
        csv.split(line.data());
        for (int i = 0; i < csv.count(); ++i) {
            std::string member = csv.field(i);
            // "a, b" splits into "a" and " b"; trimming removes the blank that write_value put
            // after the comma.
            std::size_t first = member.find_first_not_of(" \t");
            std::size_t last = member.find_last_not_of(" \t");
            // An empty member would end the set early.
            if (first != std::string::npos)
                writer.WriteStr(member.substr(first, last - first + 1));
        }
        // The empty name ends the set and is needed even when there are no members.
        writer.WriteStr(std::string());
        break;
    }
    case vaList:
        write_list_items(writer, element);
        break;
    case vaCollection: {
        writer.WriteValue(vaCollection);
        // The first child is taken as the container of the items, whatever its name. Without one
        // the collection is written empty.
        auto* items = static_cast<Xml_Tree_Node*>(element->first_child);
        for (Smp_Node* c = items ? items->first_child : nullptr; c; c = c->next_sibling) {
            auto* item = static_cast<Xml_Tree_Node*>(c);
            // Each item is a list of its properties; an order number in
            // its text is not used.
            if (same_name(item->get_name(), "Item"))
                write_list_items(writer, item);
        }
        writer.WriteListEnd();
        break;
    }
    default:
        break;
    }
}

QD_config::QD_config(const std::wstring& file_name) : TComponent(nullptr), file_name_(file_name) {}

// Loading waits until construction is over: from the base constructor, virtual calls would not
// reach a derived read_xml or after_load, and derived fields would not exist yet.
void QD_config::AfterConstruction()
{
    TComponent::AfterConstruction();
    load();
}

// Saving happens while the derived object is still whole, so its fields and its write_xml are
// still usable. Errors do not escape from save.
void QD_config::BeforeDestruction()
{
    save();
    TComponent::BeforeDestruction();
}

void QD_config::load(const std::wstring& file_name)
{
    if (!file_name.empty())
        file_name_ = file_name;
    // The results of the previous load are cleared first, so the flags describe this one alone,
    // even when there is no file.
    file_unreadable_ = false;
    file_damaged_ = false;
    bad_copy_.clear();
    if (file_name_.empty() || !is_file(file_name_.c_str(), 0))
        return;
    // A file that is there but cannot be opened is the user's, not damage:
    // the defaults hold, and no save goes over it.
    const int probe = qd_file_open(file_name_.c_str(), QD_O_RDONLY | QD_O_BINARY);
    if (probe < 0) {
        file_unreadable_ = true;
        after_load();
        return;
    }
    qd_file_close(probe);
    Xml_Tree tree(kConfigNames, kConfigNameCount);
    bool parsed = false;
    try {
        // The parser can fail by returning false or by throwing; both count as damage.
        parsed = tree.load_file(file_name_.c_str(), nullptr, 0);
    } catch (const Xml_Exception&) {
        parsed = false;
    }
    auto* root = parsed ? static_cast<Xml_Tree_Node*>(tree.first_root) : nullptr;
    if (root && same_name(root->get_name(), "Object")) {
        read_xml(root);
    } else {
        // Not a settings file (damaged, empty, or XML of another kind): the
        // defaults hold and a copy is kept for the user. Without a copy the
        // file is not saved over.
        file_damaged_ = true;
        bad_copy_ = keep_bad_file(file_name_);
        file_unreadable_ = bad_copy_.empty();
    }
    after_load();
}

void QD_config::read_xml(Xml_Tree_Node* root)
{
    TMemoryStream stream;
    {
        // The inner scope destroys the writer, which flushes its buffer, before the stream is
        // rewound and read.
        TWriter writer(stream, kStreamBuffer);
        writer.WriteSignature();
        config_read_object(writer, root);
    }
    stream.SetPosition(0);
    TReader reader(stream, kStreamBuffer);
    // Marking an error as handled lets the reader carry on, so one bad property does not cost the
    // ones after it.
    reader.OnError = [](TReader&, const std::wstring&, bool& handled) { handled = true; };
    try {
        reader.ReadRootComponent(*this);
    } catch (...) {
        // What could not be read keeps its value; loading goes on.
    }
}

void QD_config::write_xml(int level)
{
    TMemoryStream stream;
    {
        TWriter writer(stream, kStreamBuffer);
        // This also writes the signature that config_stream_to_xml takes off; read_xml has to
        // write it separately.
        writer.WriteRootComponent(*this);
    }
    stream.SetPosition(0);
    config_stream_to_xml(stream, level);
}

void QD_config::save_to_buffer(QdBuff& buffer)
{
    xml_set_encoding(XML_ENCODING_NONE);
    xml_write_begin(&buffer);
    try {
        write_xml(0);
    } catch (...) {
        // The writer must let go of the buffer on failure too, since the caller's buffer is about
        // to go out of scope.
        xml_write_end();
        throw;
    }
    xml_write_end();
}

void QD_config::save(const std::wstring& file_name)
{
    // The block on saving belongs to the old file, so only a different name lifts it.
    if (!file_name.empty() && file_name != file_name_) {
        file_name_ = file_name;
        file_unreadable_ = false;
    }
    if (file_name_.empty())
        return;
    if (file_unreadable_) {
        last_save_succeeded_ = false;
        return;
    }
    try {
        std::wstring folder = ExtractFileDir(file_name_);
        if (!folder.empty())
            ForceDirectories(folder);
        QdBuff buffer;
        // The whole XML is built in memory before the disk file is opened, so an exception here
        // leaves the old file as it was.
        save_to_buffer(buffer);
        last_save_succeeded_ = write_replacing(file_name_, buffer);
    } catch (...) {
        // Nothing is thrown on, because BeforeDestruction also calls this while the object is
        // being deleted.
        last_save_succeeded_ = false;
    }
}
