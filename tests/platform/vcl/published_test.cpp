/*
 * Checks how published properties are written to and read from a binary component stream. Two
 * small classes register their members in ClassInfo, and helpers write a component to bytes, read
 * bytes back into a component or list the property names found in them. The tests cover left-out
 * defaults, round trips, integer sizes, and streams that are wrong, cut short, damaged or nested
 * too deeply. Errors in single properties go to an optional handler that may let reading go on,
 * while a broken stream raises EReadError even when that handler accepts everything.
 */
#include "platform/vcl/published.h"
#include "platform/vcl/sysutils.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The name lists given to Enumeration and Set follow this order; a value is an index into them, or
// a bit number in a set.
enum TShade { shLight, shDark, shGrey };

// The item type of Sample's collection; it shows that properties inside collection items are read
// and written by the same rules.
class Entry : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    std::string Key;
    int Size = 0;
    const TClassInfo* ClassInfo() const override
    {
        // Built on the first call and then shared by all instances. The parent's ClassInfo is
        // called with its class name because a virtual call would come back here while the static
        // is still being built.
        static const TClassInfo info = TClassInfo::Of<Entry>("Entry", this->TCollectionItem::ClassInfo(), [](auto& p) {
            p.AnsiString("Key", &Entry::Key);
            p.Integer("Size", &Entry::Size).Default(0);
        });
        return &info;
    }
};

// One property of every kind, with defaults where the kind has them.
class Sample : public TComponent {
public:
    // The collection is told its item class so that reading can create Entry objects.
    Sample() : TComponent(nullptr), entries(CollectionItemClass<Entry>()) {}

    // The starting values must match the defaults registered in ClassInfo. A property at its
    // default is not written, so after reading it keeps whatever the constructor gave it.
    bool flag = true;
    int count = 8;
    int always = 0;
    std::int64_t big = 0;
    TShade shade = shGrey;
    unsigned shades = 0;
    double ratio = 0;
    float single = 0;
    Currency money;
    TDateTime when = 0;
    std::string ansi;
    std::wstring wide;
    TStringList lines;
    TCollection entries;

    int get_count() const { return count; }
    // Throws before it stores anything, so a refused value leaves the old count in place.
    void set_count(int value)
    {
        if (value < 0)
            throw EInvalidOperation(L"negative count");
        count = value;
    }
    // Counts the calls of Loaded, to show that reading a root component ends with exactly one.
    int loaded = 0;
    void Loaded() override
    {
        TComponent::Loaded();
        ++loaded;
    }

    // Hands out the member itself, so reading fills the existing list in place and no setter is
    // needed. The collection getter below works the same way.
    TStringList* get_lines() const { return const_cast<TStringList*>(&lines); }
    TCollection* get_entries() const { return const_cast<TCollection*>(&entries); }

    const TClassInfo* ClassInfo() const override
    {
        static const TClassInfo info = TClassInfo::Of<Sample>("Sample", this->TComponent::ClassInfo(), [](auto& p) {
            p.Boolean("flag", &Sample::flag).Default(true);
            // Goes through the getter and setter, so a value from a stream meets the same check as
            // one set by code.
            p.Integer("count", &Sample::get_count, &Sample::set_count).Default(8);
            // Without a default an integer is written even when it is 0. Floats, strings and lists
            // need none: zero or empty ones are left out anyway.
            p.Integer("always", &Sample::always);
            p.Int64("big", &Sample::big).Default(0);
            p.Enumeration("shade", &Sample::shade, {"shLight", "shDark", "shGrey"}).Default(shGrey);
            p.Set("shades", &Sample::shades, {"shLight", "shDark", "shGrey"}).Default(0);
            p.Float("ratio", &Sample::ratio);
            p.Single("single", &Sample::single);
            p.Currency("money", &Sample::money);
            p.DateTime("when", &Sample::when);
            p.AnsiString("ansi", &Sample::ansi);
            p.WideString("wide", &Sample::wide);
            p.Strings("lines", &Sample::get_lines);
            p.Collection("entries", &Sample::get_entries);
        });
        return &info;
    }
};

std::vector<std::uint8_t> stream_of(Sample& sample)
{
    TMemoryStream stream;
    {
        // The inner block ends the writer's life before the bytes are taken, since it may still
        // hold output in its buffer.
        TWriter writer(stream, 4096);
        writer.WriteRootComponent(sample);
    }
    return stream.Bytes();
}

// Without on_error the first bad property raises out of this function.
void read_into(Sample& sample, const std::vector<std::uint8_t>& bytes, TReader::TReaderError on_error = nullptr)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Writing left the position at the end, so the stream has to be rewound before it is read.
    stream.SetPosition(0);
    TReader reader(stream, 4096);
    reader.OnError = std::move(on_error);
    reader.ReadRootComponent(sample);
}

// The property names of a stream written by WriteRootComponent, in order.
std::string names_in(const std::vector<std::uint8_t>& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    TReader reader(stream, 4096);
    // The order is fixed: signature, class name, component name, then pairs of property name and
    // value up to the list's end.
    reader.ReadSignature();
    reader.ReadStr();
    reader.ReadStr();
    std::string out;
    while (!reader.EndOfList()) {
        out += (out.empty() ? "" : " ") + reader.ReadStr();
        // The value must be passed over whole, or the next ReadStr would start in the middle of
        // it.
        reader.SkipValue();
    }
    return out;
}

TEST(Published, DefaultsAreLeftOut)
{
    Sample sample;
    // A fresh Sample writes only the integer that has no default.
    EXPECT_EQ(names_in(stream_of(sample)), "always");
    sample.flag = false;
    sample.count = 9;
    sample.lines.Add(L"x");
    // Names come out in the order of registration, not in the order the members were changed.
    EXPECT_EQ(names_in(stream_of(sample)), "flag count always lines");
}

TEST(Published, EveryKindSurvivesARoundTrip)
{
    // Each value differs from its default, so it has to travel through the stream. The integers
    // need different sizes: -70000 does not fit in 16 bits, nor 1 << 40 in 32.
    Sample source;
    source.SetName(L"Source");
    source.SetTag(-3);
    source.flag = false;
    source.count = 200;
    source.always = -70000;
    source.big = 1LL << 40;
    source.shade = shLight;
    // Bits 0 and 2 are set, which stand for shLight and shGrey.
    source.shades = 0b101;
    source.ratio = 1.0 / 3.0;
    source.single = 0.5f;
    source.money = Currency::FromDouble(12.5);
    source.when = EncodeDate(2024, 5, 6) + 0.25;
    // Bytes above 0x7F must come back unchanged, whatever characters they stand for.
    source.ansi = "za\xBF\xF3\xB3\xE6";
    source.wide = L"łódź \U0001F600";
    source.lines.Add(L"plain");
    source.lines.Add(L"gęś");
    auto* e = static_cast<Entry*>(source.entries.Add());
    e->Key = "first";
    e->Size = 3;
    // This item keeps its defaults and has little to write, yet it must still count as an item
    // after reading.
    source.entries.Add();

    Sample copy;
    read_into(copy, stream_of(source));
    EXPECT_EQ(copy.Name(), L"Source");
    EXPECT_EQ(copy.Tag(), -3);
    EXPECT_FALSE(copy.flag);
    EXPECT_EQ(copy.count, 200);
    EXPECT_EQ(copy.always, -70000);
    EXPECT_EQ(copy.big, 1LL << 40);
    EXPECT_EQ(copy.shade, shLight);
    EXPECT_EQ(copy.shades, 0b101u);
    EXPECT_EQ(copy.ratio, 1.0 / 3.0);
    EXPECT_EQ(copy.single, 0.5f);
    // Currency holds ten-thousandths, so 12.5 is 125000.
    EXPECT_EQ(copy.money.raw, 125000);
    EXPECT_EQ(copy.when, source.when);
    EXPECT_EQ(copy.ansi, source.ansi);
    EXPECT_EQ(copy.wide, source.wide);
    EXPECT_TRUE(copy.lines.Equals(source.lines));
    ASSERT_EQ(copy.entries.Count(), 2);
    EXPECT_EQ(static_cast<Entry*>(copy.entries.Items(0))->Key, "first");
    EXPECT_EQ(static_cast<Entry*>(copy.entries.Items(0))->Size, 3);
    EXPECT_EQ(static_cast<Entry*>(copy.entries.Items(1))->Key, "");
    EXPECT_FALSE(copy.HasState(csLoading | csReading));
    EXPECT_EQ(copy.loaded, 1);
}

TEST(Published, IntegersTakeTheSmallestType)
{
    // The rows sit on both sides of the signed limits: 127 still fits in 8 bits, while 200 needs
    // 16 although it would fit in an unsigned byte.
    struct Row {
        std::int64_t value;
        TValueType type;
    } rows[] = {{0, vaInt8}, {-128, vaInt8}, {127, vaInt8}, {200, vaInt16}, {-32768, vaInt16},
                {32768, vaInt32}, {INT32_MIN, vaInt32}, {1LL << 31, vaInt64}};
    for (const Row& row : rows) {
        TMemoryStream stream;
        {
            TWriter writer(stream, 16);
            writer.WriteInteger(row.value);
        }
        stream.SetPosition(0);
        TReader reader(stream, 16);
        // NextValue only looks at the type, so the integer can still be read after it.
        EXPECT_EQ(reader.NextValue(), row.type) << row.value;
        EXPECT_EQ(reader.ReadInt64(), row.value);
    }
}

// A stream made by hand: the root header, then properties given by a writer
// callback.
template <class F>
std::vector<std::uint8_t> handmade(F properties)
{
    TMemoryStream stream;
    {
        TWriter w(stream, 64);
        w.WriteSignature();
        w.WriteStr("Sample");
        w.WriteStr("");
        properties(w);
        // The first end closes the properties, the second the empty list of child components.
        w.WriteListEnd();
        w.WriteListEnd();
    }
    return stream.Bytes();
}

TEST(Published, BadEntriesAreSkippedThroughTheErrorHandler)
{
    // Each bad entry is followed by others, so the test also shows that reading finds its place
    // again after an error.
    auto bytes = handmade([](TWriter& w) {
        w.WritePropName("nosuch");
        // The unknown property's value is a whole list, which has to be skipped as one value.
        w.WriteListBegin();
        w.WriteInteger(1);
        w.WriteListEnd();
        w.WritePropName("count");
        w.WriteString("text");        // wrong type
        w.WritePropName("shade");
        w.WriteIdent("shPurple");     // not a member
        w.WritePropName("always");
        w.WriteInteger(1LL << 33);    // does not fit
        w.WritePropName("count");
        w.WriteInteger(-1);           // refused by the setter
        w.WritePropName("FLAG");      // names ignore letter case
        w.WriteBoolean(false);
        w.WritePropName("entries");
        w.WriteValue(vaCollection);
        w.WriteListBegin();
        // An error inside an item must not lose the rest of that item: Size comes after it and
        // still has to be read.
        w.WritePropName("Unknown");
        w.WriteInteger(5);
        w.WritePropName("Size");
        w.WriteInteger(6);
        w.WriteListEnd();
        w.WriteListEnd();
        w.WritePropName("ratio");
        w.WriteInteger(2);            // integers are good floats
    });
    Sample sample;
    std::vector<std::wstring> errors;
    read_into(sample, bytes, [&errors](TReader&, const std::wstring& message, bool& handled) {
        errors.push_back(message);
        // Marking the error as handled lets reading go on with the next property.
        handled = true;
    });
    // Both entries for count failed, one by its type and one in the setter, so the starting value
    // remains.
    EXPECT_EQ(sample.count, 8);
    EXPECT_EQ(sample.shade, shGrey);
    EXPECT_EQ(sample.always, 0);
    EXPECT_FALSE(sample.flag);
    ASSERT_EQ(sample.entries.Count(), 1);
    EXPECT_EQ(static_cast<Entry*>(sample.entries.Items(0))->Size, 6);
    EXPECT_EQ(sample.ratio, 2.0);
    // Errors arrive in stream order, and the setter's exception keeps its own message.
    std::vector<std::wstring> expected = {
        L"Property nosuch does not exist",   L"Invalid property value (count)",
        L"Invalid property value (shade)",   L"Invalid property value (always)",
        L"negative count",                   L"Property Unknown does not exist",
    };
    EXPECT_EQ(errors, expected);

    // Without a handler the first bad entry raises.
    Sample strict;
    EXPECT_THROW(read_into(strict, bytes), EReadError);
}

TEST(Published, BrokenStreamsRaiseReadError)
{
    Sample source;
    source.count = 1000;
    source.wide = L"ą";
    source.lines.Add(L"x");
    std::vector<std::uint8_t> good = stream_of(source);
    auto skip_all = [](TReader&, const std::wstring&, bool& handled) { handled = true; };
    // Tries each length from 0 up to one byte short of the whole. The handler accepts property
    // errors, but data that runs out must still raise.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        Sample target;
        std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_THROW(read_into(target, truncated, skip_all), EReadError) << "cut at " << cut;
        // The reading state has to be cleared even when an exception ends the read.
        EXPECT_FALSE(target.HasState(csReading)) << "cut at " << cut;
    }
    // Random damage: only EReadError, never a crash or a hang.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bad = good;
        for (int k = 0; k < 3; ++k)
            bad[random() % bad.size()] = static_cast<std::uint8_t>(random());
        Sample target;
        // Damaged bytes may still form a readable stream, so a read that succeeds is fine. An
        // exception of another type is not caught here and fails the test.
        try {
            read_into(target, bad, skip_all);
        } catch (const EReadError&) {
        }
    }
}

TEST(Published, DeepNestingIsRefused)
{
    auto bytes = handmade([](TWriter& w) {
        w.WritePropName("nosuch");
        // The lists are never closed. The handler accepts the unknown property, so the EReadError
        // has to come from passing over its value, where unlimited nesting could use up the stack.
        for (int i = 0; i < 100000; ++i)
            w.WriteListBegin();
    });
    Sample sample;
    EXPECT_THROW(read_into(sample, bytes, [](TReader&, const std::wstring&, bool& handled) { handled = true; }),
                 EReadError);
}

}  // namespace
