/*
 * Feeds a workbook part through the expat parser in chunks and passes the elements and texts it
 * finds to an XmlEvents handler. StreamXml builds a Stream for one parse, and its Run loop reads
 * bytes straight into the parser's buffer. During each parse call expat calls back the static On
 * functions, which reach their Stream through the user data pointer. Guard holds an exception from
 * a handler in error_ until the parser has returned, and Fail then throws it again. The flags
 * gathered on the way (started_, utf8_, utf16_, declared_) serve only to choose Fail's message.
 */
#include "platform/xls/xlsx_xml_stream.h"

#include "platform/xls/xls_errors.h"
#include "platform/xls/xlsx_package.h"

#include <expat.h>

#include <cstring>
#include <exception>
#include <new>

namespace xlsx {

namespace {

constexpr int kChunk = 64 * 1024;

// "x:row" gives "row". The view points into the given name, so it lasts no longer than the
// parser's callback.
std::string_view WithoutPrefix(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// Compares without regard to ASCII case: setting bit 0x20 turns "U" (0x55) into "u" (0x75) and
// leaves "-" and "8" as they are. The final test holds only when both names end together, so
// "UTF-80" does not match "UTF-8".
bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20))
            return false;
    return *a == *b;
}

// One parse: the parser, the handler and what stopped them.
class Stream {
public:
    Stream(const std::string& partName, XmlEvents& events)
        : parser_(XML_ParserCreate(nullptr)), partName_(partName), events_(events)
    {
        // Throwing here skips the destructor, so a null parser is never freed.
        if (!parser_)
            throw std::bad_alloc();
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &Stream::OnStart, &Stream::OnEnd);
        XML_SetCharacterDataHandler(parser_, &Stream::OnText);
        XML_SetXmlDeclHandler(parser_, &Stream::OnDeclaration);
        XML_SetStartDoctypeDeclHandler(parser_, &Stream::OnDoctype);
        XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    }
    ~Stream() { XML_ParserFree(parser_); }
    // The parser keeps the address of this object and the destructor frees the parser, so a copy
    // would leave a wrong address and a double free.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    std::uint64_t Run(PartStream& part)
    {
        std::uint64_t total = 0;
        for (;;) {
            void* buffer = XML_GetBuffer(parser_, kChunk);
            if (!buffer)
                throw std::bad_alloc();
            // A read of 0 bytes means the end of the part. That last round still calls the parser,
            // with the final flag set, because only then can it report a missing root or elements
            // left open.
            const std::size_t n = part.Read(static_cast<char*>(buffer), kChunk);
            // Must come before the parse call: a failure in this very chunk already needs utf16_
            // to word its message.
            if (total == 0 && n >= 2)
                utf16_ = StartsUtf16(static_cast<const unsigned char*>(buffer));
            total += n;
            if (XML_ParseBuffer(parser_, static_cast<int>(n), n == 0) != XML_STATUS_OK)
                Fail();
            if (n == 0)
                return total;
        }
    }

private:
    // A byte order mark or a "<" of two bytes: the parser reads UTF-16.
    static bool StartsUtf16(const unsigned char* bytes)
    {
        return (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF) ||
               (bytes[0] == '<' && bytes[1] == 0) || (bytes[0] == 0 && bytes[1] == '<');
    }

    static void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* self = static_cast<Stream*>(data);
        self->Guard([&] {
            // The root raises depth_ to 1, so the element that would sit at level 257 is the first
            // one refused.
            if (++self->depth_ > kMaxXmlDepth)
                throw EXLSReadError(self->Prefix() + " nests its elements more than " + std::to_string(kMaxXmlDepth) +
                                    " levels deep" + self->At() + ".");
            self->started_ = true;
            self->events_.StartElement(self->depth_, WithoutPrefix(name), attributes);
        });
    }

    static void OnEnd(void* data, const XML_Char*)
    {
        auto* self = static_cast<Stream*>(data);
        // The decrement comes after the value is taken, so an element closes with the same depth
        // it opened with.
        self->Guard([&] { self->events_.EndElement(self->depth_--); });
    }

    static void OnText(void* data, const XML_Char* text, int length)
    {
        auto* self = static_cast<Stream*>(data);
        self->Guard([&] { self->events_.Text(self->depth_, std::string_view(text, static_cast<std::size_t>(length))); });
    }

    static void OnDeclaration(void* data, const XML_Char*, const XML_Char* encoding, int)
    {
        auto* self = static_cast<Stream*>(data);
        self->utf8_ = !encoding || SameName(encoding, "UTF-8");
        self->declared_ = encoding != nullptr;
    }

    static void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        auto* self = static_cast<Stream*>(data);
        self->Guard([&] {
            throw EXLSReadError(self->Prefix() +
                                " holds a document type declaration, which no workbook part has; it is not read.");
        });
    }

    // Runs a handler; an exception stops the parser and waits in error_,
    // for it cannot unwind through the parser's C frames.
    template <class Handler>
    void Guard(Handler handler)
    {
        // Expat may still deliver a few callbacks after it is told to stop, such as the end of an
        // empty element; the handler must not see them.
        if (error_)
            return;
        try {
            handler();
        } catch (...) {
            error_ = std::current_exception();
            XML_StopParser(parser_, XML_FALSE);
        }
    }

    std::string Prefix() const { return "The workbook part \"" + partName_ + "\""; }

    std::string At() const
    {
        const std::string place = events_.Place();
        return place.empty() ? std::string() : ", in " + place;
    }

    [[noreturn]] void Fail()
    {
        // The handler's own exception comes first: the parser's code would say only that parsing
        // was aborted.
        if (error_)
            std::rethrow_exception(error_);
        const XML_Error code = XML_GetErrorCode(parser_);
        if (code == XML_ERROR_NO_MEMORY)
            throw std::bad_alloc();
        // Expat gives this same code for a part that ends inside its root, so started_ tells an
        // empty part from a cut-off one.
        if (code == XML_ERROR_NO_ELEMENTS && !started_)
            throw EXLSReadError(Prefix() + " holds no XML element.");
        const std::string byte = std::to_string(XML_GetCurrentByteIndex(parser_));
        if (code == XML_ERROR_INVALID_TOKEN || code == XML_ERROR_PARTIAL_CHAR) {
            // A byte of 0x80 or more where the parser wants a character of a
            // UTF-8 part: any valid sequence there would have been one.
            int offset = 0, size = 0;
            const char* context = XML_GetInputContext(parser_, &offset, &size);
            const bool highByte = context && offset < size && static_cast<unsigned char>(context[offset]) >= 0x80;
            // A UTF-16 part without a declared encoding leaves utf8_ true, hence the separate test
            // of utf16_.
            if (utf8_ && highByte && !utf16_)
                throw EXLSReadError(Prefix() + " holds text that is not valid UTF-8" + At() + " (at byte " + byte + ")" +
                                    (declared_ ? "." : "; a part that declares no encoding must be UTF-8."));
        }
        if (code == XML_ERROR_UNKNOWN_ENCODING || code == XML_ERROR_INCORRECT_ENCODING)
            throw EXLSReadError(Prefix() + " declares an encoding the reader does not know or its bytes do not match (" +
                                XML_ErrorString(code) + ").");
        throw EXLSReadError(Prefix() + " is not well-formed XML (" + XML_ErrorString(code) + " at byte " + byte + At() +
                            ").");
    }

    XML_Parser parser_;
    const std::string& partName_;
    XmlEvents& events_;
    std::exception_ptr error_;
    int depth_ = 0;
    bool started_ = false;
    bool utf8_ = true;
    bool utf16_ = false;
    bool declared_ = false;
};

}  // namespace

std::uint64_t StreamXml(PartStream& part, const std::string& partName, XmlEvents& events)
{
    return Stream(partName, events).Run(part);
}

// Steps over name and value pairs. Prefixes stay on attribute names, so "id" does not find "r:id".
const char* Attribute(const char* const* attributes, std::string_view name)
{
    for (; attributes && *attributes; attributes += 2)
        if (name == attributes[0])
            return attributes[1];
    return nullptr;
}

}  // namespace xlsx
