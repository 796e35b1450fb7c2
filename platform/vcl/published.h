// Published properties: a registry that each class fills once (name, kind,
// default, member names, getter and setter), and the streaming of published
// properties and components to and from a typed token stream.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/streams.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class TCollection;
class TStrings;

// What a published property holds.
enum class TTypeKind {
    Integer,      // 32-bit integer
    Int64,
    Boolean,
    Enumeration,  // ordinal with member names
    Set,          // bit i stands for member i
    Float,        // double
    Single,
    Currency,     // ordinal accessors carry the internal value
    DateTime,
    AnsiString,   // narrow text in the ANSI code page
    WideString,
    Strings,      // an owned string list, streamed in place
    Collection,   // an owned collection, streamed in place
};

// One published property of a class.
class TPropInfo {
public:
    std::string Name;
    TTypeKind Kind = TTypeKind::Integer;
    // Member names of an enumeration or set; the index is the ordinal.
    std::vector<std::string> Names;
    // Ordinal kinds: a value equal to the default is not stored. Without a
    // default the value is always stored. Float values are stored unless 0,
    // texts unless empty, lists and collections unless empty.
    bool HasDefault = false;
    std::int64_t DefaultValue = 0;
    bool IsStored = true;

    std::function<std::int64_t(const TObject&)> GetOrd;
    std::function<void(TObject&, std::int64_t)> SetOrd;
    std::function<double(const TObject&)> GetFloat;
    std::function<void(TObject&, double)> SetFloat;
    std::function<std::string(const TObject&)> GetAnsi;
    std::function<void(TObject&, const std::string&)> SetAnsi;
    std::function<std::wstring(const TObject&)> GetWide;
    std::function<void(TObject&, const std::wstring&)> SetWide;
    std::function<TPersistent*(const TObject&)> GetObject;

    TPropInfo& Default(std::int64_t value)
    {
        HasDefault = true;
        DefaultValue = value;
        return *this;
    }
    TPropInfo& NoDefault()
    {
        HasDefault = false;
        return *this;
    }
    TPropInfo& Stored(bool stored)
    {
        IsStored = stored;
        return *this;
    }

    // Whether the instance's value equals what is left out of a stream.
    bool IsDefault(const TObject& instance) const;
    // The member name of an ordinal, empty when out of range; the ordinal of
    // a name (letter case ignored), -1 when none.
    std::string NameOf(std::int64_t ordinal) const;
    int OrdinalOf(const std::string& name) const;
};

template <class C>
class TPublisher;

// The published properties of one class, with its parent's.
class TClassInfo {
public:
    TClassInfo(std::string name, const TClassInfo* parent) : name_(std::move(name)), parent_(parent) {}

    // A class's table, filled by fill(TPublisher<C>&).
    template <class C, class Fill>
    static TClassInfo Of(std::string name, const TClassInfo* parent, Fill fill)
    {
        TClassInfo info(std::move(name), parent);
        TPublisher<C> publisher(info);
        fill(publisher);
        return info;
    }

    const std::string& Name() const { return name_; }
    const TClassInfo* Parent() const { return parent_; }
    // Every property, the root class's first, in declaration order.
    std::vector<const TPropInfo*> Properties() const;
    // By name, letter case ignored; none when the class has no such property.
    const TPropInfo* Find(const std::string& name) const;
    TPropInfo& Add(TPropInfo info);

private:
    std::string name_;
    const TClassInfo* parent_;
    std::vector<std::unique_ptr<TPropInfo>> own_;
};

// Fills a class's table. Every adder takes a data member, or a getter and
// a setter (member functions; the setter may be none for a read-only one).
template <class C>
class TPublisher {
public:
    explicit TPublisher(TClassInfo& info) : info_(info) {}

    template <class M>
    TPropInfo& Integer(const char* name, M C::*member) { return ordinal(TTypeKind::Integer, name, member, member); }
    template <class G, class S>
    TPropInfo& Integer(const char* name, G get, S set) { return ordinal(TTypeKind::Integer, name, get, set); }
    template <class M>
    TPropInfo& Int64(const char* name, M C::*member) { return ordinal(TTypeKind::Int64, name, member, member); }
    template <class G, class S>
    TPropInfo& Int64(const char* name, G get, S set) { return ordinal(TTypeKind::Int64, name, get, set); }
    template <class M>
    TPropInfo& Boolean(const char* name, M C::*member) { return ordinal(TTypeKind::Boolean, name, member, member); }
    template <class G, class S>
    TPropInfo& Boolean(const char* name, G get, S set) { return ordinal(TTypeKind::Boolean, name, get, set); }
    template <class M>
    TPropInfo& Enumeration(const char* name, M C::*member, std::initializer_list<const char*> names)
    {
        return with_names(ordinal(TTypeKind::Enumeration, name, member, member), names);
    }
    template <class G, class S>
    TPropInfo& Enumeration(const char* name, G get, S set, std::initializer_list<const char*> names)
    {
        return with_names(ordinal(TTypeKind::Enumeration, name, get, set), names);
    }
    template <class M>
    TPropInfo& Set(const char* name, M C::*member, std::initializer_list<const char*> names)
    {
        return with_names(ordinal(TTypeKind::Set, name, member, member), names);
    }
    template <class G, class S>
    TPropInfo& Set(const char* name, G get, S set, std::initializer_list<const char*> names)
    {
        return with_names(ordinal(TTypeKind::Set, name, get, set), names);
    }
    template <class M>
    TPropInfo& Float(const char* name, M C::*member) { return floating(TTypeKind::Float, name, member, member); }
    template <class G, class S>
    TPropInfo& Float(const char* name, G get, S set) { return floating(TTypeKind::Float, name, get, set); }
    template <class M>
    TPropInfo& Single(const char* name, M C::*member) { return floating(TTypeKind::Single, name, member, member); }
    template <class G, class S>
    TPropInfo& Single(const char* name, G get, S set) { return floating(TTypeKind::Single, name, get, set); }
    template <class M>
    TPropInfo& DateTime(const char* name, M C::*member) { return floating(TTypeKind::DateTime, name, member, member); }
    template <class G, class S>
    TPropInfo& DateTime(const char* name, G get, S set) { return floating(TTypeKind::DateTime, name, get, set); }
    // A ::Currency member or accessors.
    template <class M>
    TPropInfo& Currency(const char* name, M C::*member) { return currency(name, member, member); }
    template <class G, class S>
    TPropInfo& Currency(const char* name, G get, S set) { return currency(name, get, set); }
    template <class M>
    TPropInfo& AnsiString(const char* name, M C::*member) { return ansi_text(name, member, member); }
    template <class G, class S>
    TPropInfo& AnsiString(const char* name, G get, S set) { return ansi_text(name, get, set); }
    template <class M>
    TPropInfo& WideString(const char* name, M C::*member) { return wide_text(name, member, member); }
    template <class G, class S>
    TPropInfo& WideString(const char* name, G get, S set) { return wide_text(name, get, set); }
    // An owned string list or collection: the getter gives the object that
    // streaming reads into.
    template <class G>
    TPropInfo& Strings(const char* name, G get) { return object(TTypeKind::Strings, name, get); }
    template <class G>
    TPropInfo& Collection(const char* name, G get) { return object(TTypeKind::Collection, name, get); }

private:
    template <class A>
    static decltype(auto) get_value(A access, const TObject& instance)
    {
        const C& self = static_cast<const C&>(instance);
        if constexpr (std::is_member_object_pointer_v<A>)
            return self.*access;
        else
            return (self.*access)();
    }
    // Stores a value through a data member or a setter (none: read-only).
    template <class S, class Value>
    static void set_cast(S set, TObject& instance, const Value& value)
    {
        C& self = static_cast<C&>(instance);
        if constexpr (std::is_same_v<S, std::nullptr_t>) {
            return;
        } else if constexpr (std::is_member_object_pointer_v<S>) {
            using Member = std::remove_reference_t<decltype(self.*set)>;
            self.*set = static_cast<Member>(value);
        } else {
            using Arg = std::remove_cv_t<std::remove_reference_t<typename setter_arg<S>::type>>;
            (self.*set)(static_cast<Arg>(value));
        }
    }
    template <class S>
    struct setter_arg;
    template <class R, class X, class A>
    struct setter_arg<R (X::*)(A)> {
        using type = A;
    };
    template <class R, class X, class A>
    struct setter_arg<R (X::*)(A) noexcept> {
        using type = A;
    };

    template <class G, class S>
    TPropInfo& ordinal(TTypeKind kind, const char* name, G get, S set)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = kind;
        info.GetOrd = [get](const TObject& o) { return static_cast<std::int64_t>(get_value(get, o)); };
        info.SetOrd = [set](TObject& o, std::int64_t v) { set_cast(set, o, v); };
        return info_.Add(std::move(info));
    }
    template <class G, class S>
    TPropInfo& floating(TTypeKind kind, const char* name, G get, S set)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = kind;
        info.GetFloat = [get](const TObject& o) { return static_cast<double>(get_value(get, o)); };
        info.SetFloat = [set](TObject& o, double v) { set_cast(set, o, v); };
        return info_.Add(std::move(info));
    }
    template <class G, class S>
    TPropInfo& currency(const char* name, G get, S set)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = TTypeKind::Currency;
        info.GetOrd = [get](const TObject& o) { return static_cast<std::int64_t>(::Currency(get_value(get, o)).raw); };
        info.SetOrd = [set](TObject& o, std::int64_t raw) { set_cast(set, o, ::Currency{raw}); };
        return info_.Add(std::move(info));
    }
    template <class G, class S>
    TPropInfo& ansi_text(const char* name, G get, S set)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = TTypeKind::AnsiString;
        info.GetAnsi = [get](const TObject& o) { return std::string(get_value(get, o)); };
        info.SetAnsi = [set](TObject& o, const std::string& v) { set_cast(set, o, v); };
        return info_.Add(std::move(info));
    }
    template <class G, class S>
    TPropInfo& wide_text(const char* name, G get, S set)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = TTypeKind::WideString;
        info.GetWide = [get](const TObject& o) { return std::wstring(get_value(get, o)); };
        info.SetWide = [set](TObject& o, const std::wstring& v) { set_cast(set, o, v); };
        return info_.Add(std::move(info));
    }
    template <class G>
    TPropInfo& object(TTypeKind kind, const char* name, G get)
    {
        TPropInfo info;
        info.Name = name;
        info.Kind = kind;
        info.GetObject = [get](const TObject& o) -> TPersistent* { return get_value(get, o); };
        return info_.Add(std::move(info));
    }
    static TPropInfo& with_names(TPropInfo& info, std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            info.Names.emplace_back(n);
        return info;
    }

    TClassInfo& info_;
};

// Value types of the token stream.
enum TValueType : std::uint8_t {
    vaNull = 0,        // also the end of a list
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,      // up to 255 ANSI bytes
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,    // ANSI bytes, 32-bit length
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,    // UTF-16 units, 32-bit count
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// Writes tokens and whole components to a stream. Output is buffered and
// reaches the stream at FlushBuffer or when the writer goes.
class TWriter : public TObject {
public:
    TWriter(TStream& stream, int buffer_size);
    ~TWriter() override;

    void FlushBuffer();
    void WriteSignature();
    void WriteValue(TValueType value);
    // A short text (names, identifiers, set members): a length byte and up
    // to 255 bytes.
    void WriteStr(const std::string& text);
    void WritePropName(const std::string& name) { WriteStr(name); }
    // In the smallest integer type that holds it.
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value);
    void WriteFloat(double value);
    void WriteSingle(float value);
    void WriteCurrency(std::int64_t raw);
    void WriteDate(double value);
    // ANSI bytes as they stand.
    void WriteString(const std::string& text);
    // ASCII text as ANSI, any other as UTF-16.
    void WriteWideString(const std::wstring& text);
    // "False", "True", "nil" and "Null" become their own value types.
    void WriteIdent(const std::string& ident);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WriteCollection(TCollection* collection);
    // Every stored published property whose value is not its default.
    void WriteProperties(const TPersistent& instance);
    void WriteProperty(const TPersistent& instance, const TPropInfo& info);
    // Prefix, class name, name, properties, children.
    void WriteComponent(TComponent& component);
    // The signature, then the component.
    void WriteRootComponent(TComponent& root);

private:
    void write_bytes(const void* bytes, std::size_t count);

    TStream& stream_;
    std::vector<std::uint8_t> buffer_;
    std::size_t capacity_;
};

// Reads tokens, and properties into existing objects. An error in a
// property (unknown name, a value of the wrong type, a rejected value) goes
// to OnError; when the handler sets handled the value is skipped and
// reading goes on, otherwise EReadError is raised. A stream that ends early
// or holds no valid tokens raises EReadError directly.
class TReader : public TObject {
public:
    using TReaderError = std::function<void(TReader& reader, const std::wstring& message, bool& handled)>;

    TReader(TStream& stream, int buffer_size);

    TReaderError OnError;

    void ReadSignature();
    TValueType ReadValue();
    // The next value type without consuming it.
    TValueType NextValue();
    // Peeks one byte: a list may go on with a name, whose length byte is no
    // value type.
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    std::string ReadStr();
    // Any integer type (a 32-bit result: EReadError when it does not fit).
    int ReadInteger();
    std::int64_t ReadInt64();
    bool ReadBoolean();
    // Any float or integer type.
    double ReadFloat();
    float ReadSingle();
    // The internal value (the amount times 10000).
    std::int64_t ReadCurrency();
    double ReadDate();
    // Any string type, as ANSI bytes (wide texts through the code page).
    std::string ReadAnsiString();
    // Any string type, as wide text (ANSI through the code page).
    std::wstring ReadWideString();
    // An identifier, or "False", "True", "nil", "Null" for those types.
    std::string ReadIdent();
    // The flags byte that may stand before a component (none is left alone).
    void ReadPrefix();
    // Skips one value of any type.
    void SkipValue();
    // Reads the next property (name and value) into the instance.
    void ReadProperty(TPersistent& instance);
    // The signature, then the root component's properties and children;
    // Loaded runs for each component read.
    void ReadRootComponent(TComponent& root);
    // A component written by WriteComponent, into this existing one.
    void ReadComponent(TComponent& component);

    // Raises the error through OnError; true when it was handled.
    bool Error(const std::wstring& message);

private:
    void read_bytes(void* bytes, std::size_t count);
    void read_properties_and_children(TComponent& component, std::vector<TComponent*>& read);
    void skip_component();
    void read_value_into(TPersistent& instance, const TPropInfo& info);
    void read_collection(TCollection& collection);
    void read_strings(TStrings& strings);
    [[noreturn]] void invalid_stream();

    TStream& stream_;
    int depth_ = 0;
};
