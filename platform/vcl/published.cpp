/*
 * Saves components as a tagged binary stream and fills existing components from such a stream,
 * guided by property tables for each class. Writing goes from component to properties to values,
 * leaves out properties at their defaults, and gathers bytes in a buffer that has to be flushed
 * before the stream is used elsewhere. Reading peeks at a value's tag, checks it against the kind
 * of the property, then reads it and calls the setter. Problems that leave the stream at a known
 * place go to OnError, which may let reading continue. Writer, reader and skipping code share one
 * layout and must change together.
 */
#include "platform/vcl/published.h"

#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Deepest nesting of lists, collections and components read or skipped.
constexpr int kMaxDepth = 512;

const char kSignature[4] = {'T', 'P', 'F', '0'};

// Folds only the letters A to Z, so the result does not depend on the locale, and bytes of other
// UTF-8 letters must match exactly.
bool equal_ignore_case(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool is_ascii(const std::wstring& text)
{
    // wchar_t is signed on some platforms, hence the test for negative values.
    for (wchar_t c : text)
        if (c < 0 || c >= 0x80)
            return false;
    return true;
}

bool is_integer_type(TValueType t)
{
    return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
}

bool is_float_type(TValueType t)
{
    // Integers are included because a float property accepts a whole number; ReadFloat does the
    // conversion.
    return t == vaExtended || t == vaDouble || t == vaSingle || t == vaCurrency || t == vaDate || is_integer_type(t);
}

bool is_string_type(TValueType t)
{
    return t == vaString || t == vaLString || t == vaWString || t == vaUTF8String;
}

// Keeps the nesting depth bounded while a value is read.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth)
    {
        if (++depth_ > kMaxDepth) {
            // The destructor does not run for a constructor that throws, so the count is taken
            // back here; otherwise depth_ would stay one too high after the refusal.
            --depth_;
            throw EReadError(L"Stream nesting too deep");
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

// TPropInfo

bool TPropInfo::IsDefault(const TObject& instance) const
{
    // Decides whether WriteProperties may leave the property out. An ordinal with no declared
    // default never counts as default and is written even when it is 0, while floats, texts, lists
    // and collections count as default when zero or empty.
    switch (Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64:
    case TTypeKind::Boolean:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
    case TTypeKind::Currency:
        // Currency differs from the other ordinals: with no declared default, an amount of zero is
        // taken as the default.
        if (Kind == TTypeKind::Currency && !HasDefault)
            return GetOrd(instance) == 0;
        return HasDefault && GetOrd(instance) == DefaultValue;
    case TTypeKind::Float:
    case TTypeKind::Single:
    case TTypeKind::DateTime:
        return GetFloat(instance) == 0.0;
    case TTypeKind::AnsiString:
        return GetAnsi(instance).empty();
    case TTypeKind::WideString:
        return GetWide(instance).empty();
    case TTypeKind::Strings: {
        auto* strings = dynamic_cast<TStrings*>(GetObject(instance));
        // A property without a list object has nothing to write, so it passes for default as an
        // empty list does.
        return !strings || strings->Count() == 0;
    }
    case TTypeKind::Collection: {
        auto* collection = dynamic_cast<TCollection*>(GetObject(instance));
        return !collection || collection->Count() == 0;
    }
    }
    return false;
}

std::string TPropInfo::NameOf(std::int64_t ordinal) const
{
    // An ordinal outside the name table yields an empty name instead of reading past the end.
    if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(Names.size()))
        return std::string();
    return Names[static_cast<std::size_t>(ordinal)];
}

int TPropInfo::OrdinalOf(const std::string& name) const
{
    // The position in Names is the ordinal itself, so the names must stand in the order of the
    // enumeration's values. Callers test for -1, the answer for an unknown name.
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (equal_ignore_case(Names[i], name))
            return static_cast<int>(i);
    return -1;
}

// TClassInfo

std::vector<const TPropInfo*> TClassInfo::Properties() const
{
    // Properties of the base class come first, then this class's own in the order they were added;
    // the writer puts them into the stream in that order.
    std::vector<const TPropInfo*> out = parent_ ? parent_->Properties() : std::vector<const TPropInfo*>();
    for (const auto& info : own_)
        out.push_back(info.get());
    return out;
}

const TPropInfo* TClassInfo::Find(const std::string& name) const
{
    // The search starts at the most derived class, so a property declared again there hides the
    // one of its base.
    for (const TClassInfo* c = this; c; c = c->parent_)
        for (const auto& info : c->own_)
            if (equal_ignore_case(info->Name, name))
                return info.get();
    return nullptr;
}

TPropInfo& TClassInfo::Add(TPropInfo info)
{
    // Each entry is allocated on its own, so references and pointers to earlier entries stay valid
    // while own_ grows.
    own_.push_back(std::make_unique<TPropInfo>(std::move(info)));
    return *own_.back();
}

// TWriter

TWriter::TWriter(TStream& stream, int buffer_size)
    : stream_(stream), capacity_(static_cast<std::size_t>(buffer_size > 0 ? buffer_size : 1))
{
    // A size of zero or less has become 1 above; with that capacity each non-empty write goes
    // straight to the stream.
    buffer_.reserve(capacity_);
}

TWriter::~TWriter()
{
    try {
        FlushBuffer();
    } catch (...) {
        // A destructor must not throw; whoever needs to know calls FlushBuffer.
    }
}

void TWriter::FlushBuffer()
{
    if (buffer_.empty())
        return;
    // The bytes leave buffer_ before the stream is called. If the stream throws, the buffer is
    // already empty, and a later flush, such as the destructor's, does not write the same bytes
    // again.
    std::vector<std::uint8_t> pending;
    pending.swap(buffer_);
    buffer_.reserve(capacity_);
    stream_.WriteBuffer(pending.data(), static_cast<std::int64_t>(pending.size()));
}

void TWriter::write_bytes(const void* bytes, std::size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // Buffered bytes go out before anything that does not fit beside them, which keeps the order.
    // With a capacity of 4096 and 4090 bytes waiting, 10 more make 4100, so the 4090 are flushed
    // and the 10 start a new buffer.
    if (buffer_.size() + count > capacity_)
        FlushBuffer();
    // A block as large as the buffer or larger skips it; the buffer is empty by now, because the
    // test above has flushed it.
    if (count >= capacity_) {
        stream_.WriteBuffer(p, static_cast<std::int64_t>(count));
        return;
    }
    buffer_.insert(buffer_.end(), p, p + count);
}

void TWriter::WriteSignature()
{
    write_bytes(kSignature, sizeof kSignature);
}

void TWriter::WriteValue(TValueType value)
{
    write_bytes(&value, 1);
}

void TWriter::WriteStr(const std::string& text)
{
    // The length is one byte, so longer text is cut: of 300 bytes the first 255 are written. Names
    // of classes, components, properties and set members take this form, without a tag.
    auto length = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
    write_bytes(&length, 1);
    write_bytes(text.data(), length);
}

void TWriter::WriteInteger(std::int64_t value)
{
    // Picks the narrowest width that holds the value. 100 takes a tag and one byte; 200 is past
    // the int8 limit of 127 and takes a tag and two bytes. The bytes are in the machine's own
    // order, as ReadInt64 expects.
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteValue(vaInt8);
        auto v = static_cast<std::int8_t>(value);
        write_bytes(&v, 1);
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteValue(vaInt16);
        auto v = static_cast<std::int16_t>(value);
        write_bytes(&v, 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteValue(vaInt32);
        auto v = static_cast<std::int32_t>(value);
        write_bytes(&v, 4);
    } else {
        WriteValue(vaInt64);
        write_bytes(&value, 8);
    }
}

void TWriter::WriteBoolean(bool value)
{
    WriteValue(value ? vaTrue : vaFalse);
}

void TWriter::WriteFloat(double value)
{
    WriteValue(vaExtended);
    // Eight bytes follow the vaExtended tag, and ReadFloat takes eight for it; the two must stay
    // equal.
    write_bytes(&value, 8);
}

void TWriter::WriteSingle(float value)
{
    WriteValue(vaSingle);
    write_bytes(&value, 4);
}

void TWriter::WriteCurrency(std::int64_t raw)
{
    WriteValue(vaCurrency);
    // raw is the amount times 10000, so 12.34 is stored as 123400 without rounding.
    write_bytes(&raw, 8);
}

void TWriter::WriteDate(double value)
{
    WriteValue(vaDate);
    write_bytes(&value, 8);
}

void TWriter::WriteString(const std::string& text)
{
    // Up to 255 bytes the length fits in one byte; from 256 on the other tag announces a length of
    // four bytes.
    if (text.size() <= 255) {
        WriteValue(vaString);
        auto length = static_cast<std::uint8_t>(text.size());
        write_bytes(&length, 1);
    } else {
        WriteValue(vaLString);
        auto length = static_cast<std::uint32_t>(text.size());
        write_bytes(&length, 4);
    }
    write_bytes(text.data(), text.size());
}

void TWriter::WriteWideString(const std::wstring& text)
{
    // Pure ASCII text is the same in both forms and goes out as the shorter narrow string;
    // ReadWideString accepts that tag too.
    if (is_ascii(text)) {
        WriteString(std::string(text.begin(), text.end()));
        return;
    }
    std::u16string units;
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        // Characters beyond 16 bits become a surrogate pair. For 0x1F600 the rest is 0xF600, whose
        // upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00. Values past
        // 0x10FFFF, negative ones included after the cast, become 0xFFFD.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    WriteValue(vaWString);
    // The count is in 16-bit units, neither bytes nor characters: a surrogate pair counts as two,
    // and four bytes follow for it.
    auto count = static_cast<std::uint32_t>(units.size());
    write_bytes(&count, 4);
    write_bytes(units.data(), units.size() * 2);
}

void TWriter::WriteIdent(const std::string& ident)
{
    // These four words have tags of their own and carry no text; ReadIdent turns the tags back
    // into the words.
    if (equal_ignore_case(ident, "False")) {
        WriteValue(vaFalse);
    } else if (equal_ignore_case(ident, "True")) {
        WriteValue(vaTrue);
    } else if (equal_ignore_case(ident, "Null")) {
        WriteValue(vaNull);
    } else if (equal_ignore_case(ident, "nil")) {
        WriteValue(vaNil);
    } else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteCollection(TCollection* collection)
{
    // Each item is a list of its properties between list marks, and one more end mark closes the
    // collection. A null collection is written as an empty one.
    WriteValue(vaCollection);
    if (collection) {
        for (int i = 0; i < collection->Count(); ++i) {
            WriteListBegin();
            WriteProperties(*collection->Items(i));
            WriteListEnd();
        }
    }
    WriteListEnd();
}

void TWriter::WriteProperties(const TPersistent& instance)
{
    const TClassInfo* info = instance.ClassInfo();
    if (!info)
        return;
    // What is left out here keeps the value the component already has when the stream is read, so
    // a declared default must match what the constructor sets.
    for (const TPropInfo* prop : info->Properties())
        if (prop->IsStored && !prop->IsDefault(instance))
            WriteProperty(instance, *prop);
}

void TWriter::WriteProperty(const TPersistent& instance, const TPropInfo& info)
{
    WritePropName(info.Name);
    // The kind chooses the tag, and read_value_into lists the tags it accepts for each kind; a new
    // kind needs a case in both.
    switch (info.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64:
        WriteInteger(info.GetOrd(instance));
        break;
    case TTypeKind::Boolean:
        WriteBoolean(info.GetOrd(instance) != 0);
        break;
    case TTypeKind::Enumeration:
        WriteIdent(info.NameOf(info.GetOrd(instance)));
        break;
    case TTypeKind::Set: {
        WriteValue(vaSet);
        auto bits = static_cast<std::uint64_t>(info.GetOrd(instance));
        // Writes the names of the bits that are set, then an empty name as the end mark. A value
        // of 5 gives the names at positions 0 and 2.
        for (std::size_t i = 0; i < info.Names.size() && i < 64; ++i)
            if (bits & (std::uint64_t{1} << i))
                WriteStr(info.Names[i]);
        WriteStr(std::string());
        break;
    }
    case TTypeKind::Float:
        WriteFloat(info.GetFloat(instance));
        break;
    case TTypeKind::Single:
        WriteSingle(static_cast<float>(info.GetFloat(instance)));
        break;
    case TTypeKind::Currency:
        WriteCurrency(info.GetOrd(instance));
        break;
    case TTypeKind::DateTime:
        WriteDate(info.GetFloat(instance));
        break;
    case TTypeKind::AnsiString:
        WriteString(info.GetAnsi(instance));
        break;
    case TTypeKind::WideString:
        WriteWideString(info.GetWide(instance));
        break;
    case TTypeKind::Strings: {
        WriteListBegin();
        // Without a list object only the two marks are written, which reads back as an empty list.
        if (auto* strings = dynamic_cast<TStrings*>(info.GetObject(instance)))
            for (int i = 0; i < strings->Count(); ++i)
                WriteWideString(strings->Get(i));
        WriteListEnd();
        break;
    }
    case TTypeKind::Collection:
        WriteCollection(dynamic_cast<TCollection*>(info.GetObject(instance)));
        break;
    }
}

void TWriter::WriteComponent(TComponent& component)
{
    // A component is its class name, its own name, its properties up to an end mark, then its
    // children in the same form up to a second end mark. csWriting is set meanwhile and is cleared
    // on the failure path too.
    component.SetComponentState(csWriting, true);
    try {
        WriteStr(component.ClassName());
        WriteStr(UTF8Encode(component.Name()));
        WriteProperties(component);
        WriteListEnd();
        component.GetChildren([this](TComponent* child) { WriteComponent(*child); }, &component);
        WriteListEnd();
    } catch (...) {
        component.SetComponentState(csWriting, false);
        throw;
    }
    component.SetComponentState(csWriting, false);
}

void TWriter::WriteRootComponent(TComponent& root)
{
    WriteSignature();
    WriteComponent(root);
}

// TReader

TReader::TReader(TStream& stream, int) : stream_(stream) {}

void TReader::invalid_stream()
{
    throw EReadError(L"Invalid stream format");
}

void TReader::read_bytes(void* bytes, std::size_t count)
{
    stream_.ReadBuffer(bytes, static_cast<std::int64_t>(count));
}

bool TReader::Error(const std::wstring& message)
{
    // Without a handler the answer is false, and callers then throw. True means the handler
    // accepted the problem, and the caller must bring the stream to the next readable place
    // itself.
    bool handled = false;
    if (OnError)
        OnError(*this, message, handled);
    return handled;
}

void TReader::ReadSignature()
{
    char signature[4];
    read_bytes(signature, 4);
    if (std::memcmp(signature, kSignature, 4) != 0)
        invalid_stream();
}

TValueType TReader::ReadValue()
{
    std::uint8_t value = 0;
    read_bytes(&value, 1);
    // Checked before the cast, so that a damaged byte does not become a tag outside the known
    // range.
    if (value > vaDouble)
        invalid_stream();
    return static_cast<TValueType>(value);
}

bool TReader::EndOfList()
{
    // Looks at the next byte without consuming it. That byte may be the length of a property name
    // instead of a tag, so it is read raw: ReadValue could refuse a long name's length.
    std::uint8_t value = 0;
    read_bytes(&value, 1);
    stream_.Seek(-1, soCurrent);
    return value == vaNull;
}

TValueType TReader::NextValue()
{
    TValueType value = ReadValue();
    // Puts the tag back for the method that will read the whole value, so the stream has to
    // support seeking.
    stream_.Seek(-1, soCurrent);
    return value;
}

void TReader::ReadListBegin()
{
    if (ReadValue() != vaList)
        throw EReadError(L"Invalid property value");
}

void TReader::ReadListEnd()
{
    if (ReadValue() != vaNull)
        throw EReadError(L"Invalid property value");
}

std::string TReader::ReadStr()
{
    std::uint8_t length = 0;
    read_bytes(&length, 1);
    std::string text(length, '\0');
    read_bytes(text.data(), length);
    return text;
}

std::int64_t TReader::ReadInt64()
{
    // The tag gives the width, and the signed types carry the sign over: the single byte 0xFF
    // comes back as -1.
    switch (ReadValue()) {
    case vaInt8: {
        std::int8_t v;
        read_bytes(&v, 1);
        return v;
    }
    case vaInt16: {
        std::int16_t v;
        read_bytes(&v, 2);
        return v;
    }
    case vaInt32: {
        std::int32_t v;
        read_bytes(&v, 4);
        return v;
    }
    case vaInt64: {
        std::int64_t v;
        read_bytes(&v, 8);
        return v;
    }
    default:
        throw EReadError(L"Invalid property value");
    }
}

int TReader::ReadInteger()
{
    std::int64_t value = ReadInt64();
    // A value such as 3000000000 is valid in the stream but is refused here instead of being cut
    // to 32 bits.
    if (value < INT32_MIN || value > INT32_MAX)
        throw EReadError(L"Invalid property value");
    return static_cast<int>(value);
}

bool TReader::ReadBoolean()
{
    TValueType value = ReadValue();
    if (value != vaTrue && value != vaFalse)
        throw EReadError(L"Invalid property value");
    return value == vaTrue;
}

double TReader::ReadFloat()
{
    TValueType type = NextValue();
    // The tag is still unread at this point, as ReadInt64 needs it; the other types have theirs
    // consumed just below.
    if (is_integer_type(type))
        return static_cast<double>(ReadInt64());
    ReadValue();
    switch (type) {
    case vaExtended:
    case vaDouble:
    case vaDate: {
        double v;
        read_bytes(&v, 8);
        return v;
    }
    case vaSingle: {
        float v;
        read_bytes(&v, 4);
        return v;
    }
    case vaCurrency: {
        std::int64_t raw;
        read_bytes(&raw, 8);
        // Undoes the scale of 10000: a raw 123400 becomes 12.34.
        return static_cast<double>(raw) / 10000.0;
    }
    default:
        throw EReadError(L"Invalid property value");
    }
}

float TReader::ReadSingle()
{
    return static_cast<float>(ReadFloat());
}

std::int64_t TReader::ReadCurrency()
{
    // A currency value is taken as its raw integer, so it does not lose digits on a way through
    // double; other numeric tags are scaled below.
    if (NextValue() == vaCurrency) {
        ReadValue();
        std::int64_t raw;
        read_bytes(&raw, 8);
        return raw;
    }
    double amount = ReadFloat();
    // The bound keeps the product inside 64 bits: 9.2e14 times 10000 is 9.2e18, just under the
    // limit of about 9.22e18. Infinities and NaN have no integer form and are refused as well.
    if (!std::isfinite(amount) || std::fabs(amount) > 9.2e14)
        throw EReadError(L"Invalid property value");
    return std::llround(amount * 10000.0);
}

double TReader::ReadDate()
{
    return ReadFloat();
}

std::string TReader::ReadAnsiString()
{
    // Wide and UTF-8 texts go to ReadWideString with their tag unread. That method sends back only
    // the two narrow tags, so the pair cannot call each other without end.
    TValueType type = NextValue();
    if (type == vaWString || type == vaUTF8String)
        return WideToAnsi(ReadWideString());
    ReadValue();
    std::uint32_t length = 0;
    if (type == vaString) {
        std::uint8_t short_length = 0;
        read_bytes(&short_length, 1);
        length = short_length;
    } else if (type == vaLString) {
        read_bytes(&length, 4);
    } else {
        throw EReadError(L"Invalid property value");
    }
    // The length comes from the stream and can claim up to 4 GB, so it is compared with what is
    // left before memory is set aside for it.
    if (length > stream_.Size() - stream_.Position())
        throw EReadError(L"Stream read error");
    std::string text(length, '\0');
    read_bytes(text.data(), length);
    return text;
}

std::wstring TReader::ReadWideString()
{
    TValueType type = NextValue();
    if (type == vaString || type == vaLString)
        return AnsiToWide(ReadAnsiString());
    ReadValue();
    std::uint32_t count = 0;
    read_bytes(&count, 4);
    // For UTF-8 the count is in bytes, while for vaWString further down it is in 16-bit units.
    if (type == vaUTF8String) {
        if (count > stream_.Size() - stream_.Position())
            throw EReadError(L"Stream read error");
        std::string bytes(count, '\0');
        read_bytes(bytes.data(), count);
        return UTF8ToString(bytes);
    }
    if (type != vaWString)
        throw EReadError(L"Invalid property value");
    // Widened before doubling, as a large count times two would not fit in 32 bits.
    if (static_cast<std::int64_t>(count) * 2 > stream_.Size() - stream_.Position())
        throw EReadError(L"Stream read error");
    std::u16string units(count, u'\0');
    read_bytes(units.data(), static_cast<std::size_t>(count) * 2);
    std::wstring text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // A high unit followed by a low one is joined into one character: 0xD83D and 0xDE00 give
        // 0x10000 + 0xF400 + 0x200, which is 0x1F600. The index then steps over the second unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Half of a pair standing alone is no character and is replaced.
            c = 0xFFFD;
        }
        text.push_back(static_cast<wchar_t>(c));
    }
    return text;
}

std::string TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        throw EReadError(L"Invalid property value");
    }
}

void TReader::SkipValue()
{
    // Lists and collections call this method again for their contents, so a deeply nested stream
    // is stopped by the guard before it exhausts the stack.
    DepthGuard guard(depth_);
    TValueType type = NextValue();
    if (is_integer_type(type)) {
        ReadInt64();
        return;
    }
    if (is_float_type(type)) {
        ReadFloat();
        return;
    }
    if (is_string_type(type)) {
        // Skipping by length keeps wide texts from being converted.
        ReadValue();
        std::int64_t bytes = 0;
        if (type == vaString) {
            std::uint8_t n = 0;
            read_bytes(&n, 1);
            bytes = n;
        } else {
            std::uint32_t n = 0;
            read_bytes(&n, 4);
            // Wide texts count units of two bytes. The product is formed in 64 bits, since
            // 0x80000000 units already need more than 32.
            bytes = type == vaWString ? std::int64_t{n} * 2 : n;
        }
        // The seek must not be relied on to notice the end of the data, so the remaining size is
        // compared first.
        if (bytes > stream_.Size() - stream_.Position())
            throw EReadError(L"Stream read error");
        stream_.Seek(bytes, soCurrent);
        return;
    }
    ReadValue();
    switch (type) {
    case vaList:
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        break;
    case vaIdent:
        ReadStr();
        break;
    case vaSet:
        // The members are untagged names, and the empty name that ends them is consumed by the
        // loop itself.
        while (!ReadStr().empty()) {
        }
        break;
    case vaBinary: {
        std::uint32_t n = 0;
        read_bytes(&n, 4);
        if (n > stream_.Size() - stream_.Position())
            throw EReadError(L"Stream read error");
        stream_.Seek(n, soCurrent);
        break;
    }
    case vaCollection:
        while (!EndOfList()) {
            // An order number may stand before an item. The writer here puts none, but
            // read_collection accepts one as well.
            if (is_integer_type(NextValue()))
                ReadInt64();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    default:  // vaNull, vaFalse, vaTrue, vaNil carry nothing more
        break;
    }
}

void TReader::ReadProperty(TPersistent& instance)
{
    std::string name = ReadStr();
    const TClassInfo* info = instance.ClassInfo();
    const TPropInfo* prop = info ? info->Find(name) : nullptr;
    // A property marked as not stored is treated like an unknown one, since the writer does not
    // produce it.
    if (!prop || !prop->IsStored) {
        std::wstring message = L"Property " + UTF8ToString(name) + L" does not exist";
        if (!Error(message))
            throw EReadError(message);
        // Only the name has been read so far; skipping the value brings the stream to the next
        // property name.
        SkipValue();
        return;
    }
    read_value_into(instance, *prop);
}

void TReader::read_value_into(TPersistent& instance, const TPropInfo& info)
{
    // The tag is only peeked at, so when it does not suit the property SkipValue can still start
    // at the beginning of the value.
    TValueType type = NextValue();
    bool fits = false;
    switch (info.Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Int64:
        fits = is_integer_type(type);
        break;
    case TTypeKind::Boolean:
        fits = type == vaTrue || type == vaFalse;
        break;
    case TTypeKind::Enumeration:
        // WriteIdent turns members named True and False into bare tags, so those two are valid for
        // an enumeration.
        fits = type == vaIdent || type == vaTrue || type == vaFalse;
        break;
    case TTypeKind::Set:
        fits = type == vaSet;
        break;
    case TTypeKind::Float:
    case TTypeKind::Single:
    case TTypeKind::DateTime:
    case TTypeKind::Currency:
        fits = is_float_type(type);
        break;
    case TTypeKind::AnsiString:
    case TTypeKind::WideString:
        fits = is_string_type(type);
        break;
    case TTypeKind::Strings:
        fits = type == vaList;
        break;
    case TTypeKind::Collection:
        fits = type == vaCollection || type == vaNil;
        break;
    }
    // This exact text also serves as a mark: the handler at the end compares messages with it to
    // recognise a value that was read to its end but does not suit.
    std::wstring bad_value = L"Invalid property value (" + UTF8ToString(info.Name) + L")";
    if (!fits) {
        if (!Error(bad_value))
            throw EReadError(bad_value);
        SkipValue();
        return;
    }
    // The value is read whole first, so a setter that refuses it leaves the
    // stream at the next property.
    try {
        switch (info.Kind) {
        case TTypeKind::Integer: {
            // ReadInteger has the same limits but throws another text, which would be passed on
            // below without asking OnError.
            std::int64_t value = ReadInt64();
            if (value < INT32_MIN || value > INT32_MAX)
                throw EReadError(bad_value);
            info.SetOrd(instance, value);
            break;
        }
        case TTypeKind::Int64:
            info.SetOrd(instance, ReadInt64());
            break;
        case TTypeKind::Boolean:
            info.SetOrd(instance, ReadBoolean() ? 1 : 0);
            break;
        case TTypeKind::Enumeration: {
            int ordinal = info.OrdinalOf(ReadIdent());
            if (ordinal < 0)
                throw EReadError(bad_value);
            info.SetOrd(instance, ordinal);
            break;
        }
        case TTypeKind::Set: {
            ReadValue();
            std::uint64_t bits = 0;
            bool unknown = false;
            for (std::string member = ReadStr(); !member.empty(); member = ReadStr()) {
                int ordinal = info.OrdinalOf(member);
                if (ordinal < 0 || ordinal >= 64)
                    unknown = true;
                else
                    bits |= std::uint64_t{1} << ordinal;
            }
            // Refused only after the loop has read up to the empty name; throwing at the first
            // unknown member would leave the stream in the middle of the set.
            if (unknown)
                throw EReadError(bad_value);
            info.SetOrd(instance, static_cast<std::int64_t>(bits));
            break;
        }
        case TTypeKind::Float:
        case TTypeKind::Single:
        case TTypeKind::DateTime:
            info.SetFloat(instance, ReadFloat());
            break;
        case TTypeKind::Currency:
            info.SetOrd(instance, ReadCurrency());
            break;
        case TTypeKind::AnsiString:
            info.SetAnsi(instance, ReadAnsiString());
            break;
        case TTypeKind::WideString:
            info.SetWide(instance, ReadWideString());
            break;
        case TTypeKind::Strings:
            // Without an object to fill, the value is still passed over so that the next property
            // name can be read.
            if (auto* strings = dynamic_cast<TStrings*>(info.GetObject(instance)))
                read_strings(*strings);
            else
                SkipValue();
            break;
        case TTypeKind::Collection:
            // A nil value empties the collection; the object itself stays, as it belongs to the
            // instance.
            if (NextValue() == vaNil) {
                ReadValue();
                if (auto* collection = dynamic_cast<TCollection*>(info.GetObject(instance)))
                    collection->Clear();
            } else if (auto* collection = dynamic_cast<TCollection*>(info.GetObject(instance))) {
                read_collection(*collection);
            } else {
                SkipValue();
            }
            break;
        }
    } catch (const EReadError& e) {
        // A stream that ends or breaks inside the value cannot go on.
        if (e.Message() != bad_value || !Error(e.Message()))
            throw;
    } catch (const Exception& e) {
        // Here a setter or another called method refused. If that is not accepted, it is thrown on
        // as EReadError with the same message, so the type of the first exception is lost.
        if (!Error(e.Message()))
            throw EReadError(e.Message());
    }
}

void TReader::read_strings(TStrings& strings)
{
    DepthGuard guard(depth_);
    ReadListBegin();
    // The update calls are paired on both ways out, as a list left in its update state would stay
    // so after a failed read.
    strings.BeginUpdate();
    try {
        strings.Clear();
        while (!EndOfList()) {
            // An element that is not text goes to OnError; if accepted, it is skipped and the
            // texts around it are kept.
            if (is_string_type(NextValue())) {
                strings.Add(ReadWideString());
            } else {
                std::wstring message = L"Invalid property value";
                if (!Error(message))
                    throw EReadError(message);
                SkipValue();
            }
        }
        ReadListEnd();
    } catch (...) {
        strings.EndUpdate();
        throw;
    }
    strings.EndUpdate();
}

void TReader::read_collection(TCollection& collection)
{
    DepthGuard guard(depth_);
    ReadValue();  // vaCollection
    collection.BeginUpdate();
    try {
        // The stream replaces the old items and is not merged with them. After a failure the items
        // read up to then remain.
        collection.Clear();
        while (!EndOfList()) {
            if (is_integer_type(NextValue()))
                ReadInt64();  // the order number is not used
            ReadListBegin();
            TCollectionItem* item = collection.Add();
            // An item's properties take the same way as a component's, so collections may nest,
            // each level counted in depth_.
            while (!EndOfList())
                ReadProperty(*item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        collection.EndUpdate();
        throw;
    }
    collection.EndUpdate();
}

void TReader::ReadPrefix()
{
    // A prefix byte (0xF0 and flags) stands before components that carry
    // flags; plain components have none.
    std::uint8_t byte = 0;
    read_bytes(&byte, 1);
    // The prefix shares its place with the length of the class name. A byte of 9 is the length of
    // a nine-letter name and is put back, while 0xF2 is a prefix with flag 2. This tells them
    // apart as long as class names stay under 240 bytes.
    if ((byte & 0xF0) != 0xF0) {
        stream_.Seek(-1, soCurrent);
        return;
    }
    // Flag 2 (a child position) is followed by an integer.
    if (byte & 0x02)
        ReadInt64();
}

void TReader::skip_component()
{
    // Follows the layout of WriteComponent without creating or changing a component: two names,
    // properties to an end mark, then children to another. The stream must stand at the prefix.
    DepthGuard guard(depth_);
    ReadPrefix();
    ReadStr();
    ReadStr();
    while (!EndOfList()) {
        ReadStr();
        SkipValue();
    }
    ReadListEnd();
    while (!EndOfList())
        skip_component();
    ReadListEnd();
}

void TReader::read_properties_and_children(TComponent& component, std::vector<TComponent*>& read)
{
    DepthGuard guard(depth_);
    component.SetComponentState(csLoading | csReading, true);
    // Recorded before its properties are read, so ReadComponent can clear the loading flags of
    // this component too if reading fails inside it.
    read.push_back(&component);
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    while (!EndOfList()) {
        // Children are read into the existing owned components of that name.
        std::int64_t start = stream_.Position();
        ReadPrefix();
        ReadStr();
        std::wstring name = UTF8ToString(ReadStr());
        // The lookup goes by name among this component's own components; the class name read above
        // takes no part in it.
        TComponent* child = component.FindComponent(name);
        if (!child) {
            std::wstring message = L"Component " + name + L" not found";
            if (!Error(message))
                throw EReadError(message);
            // The prefix and both names have been consumed by now, and skip_component expects to
            // read them itself, so it starts again from the remembered place.
            stream_.SetPosition(start);
            skip_component();
            continue;
        }
        read_properties_and_children(*child, read);
    }
    ReadListEnd();
}

void TReader::ReadComponent(TComponent& component)
{
    ReadPrefix();
    ReadStr();  // the class name: the component exists already
    std::wstring name = UTF8ToString(ReadStr());
    // A record without a name leaves the component's present name alone. A refused name can be
    // accepted by OnError, and the properties are then read under the old name.
    if (!name.empty() && name != component.Name()) {
        try {
            component.SetName(name);
        } catch (const Exception& e) {
            if (!Error(e.Message()))
                throw EReadError(e.Message());
        }
    }
    // Collects the root and each descendant that was read, parents before their children.
    std::vector<TComponent*> read;
    try {
        read_properties_and_children(component, read);
    } catch (...) {
        // On failure the flags are taken back from all components reached, and Loaded is not
        // called for any of them.
        for (TComponent* c : read)
            c->SetComponentState(csLoading | csReading, false);
        throw;
    }
    // Loaded runs only after the whole tree has been read, so a component can rely on values of
    // others that came later in the stream. This loop clears csReading alone and does not touch
    // csLoading.
    for (TComponent* c : read) {
        c->SetComponentState(csReading, false);
        c->Loaded();
    }
}

void TReader::ReadRootComponent(TComponent& root)
{
    ReadSignature();
    ReadComponent(root);
}
