/*
 * Checks the conversions between Windows-1250, ISO 8859-2, UTF-8 and wide characters. A table of
 * the Polish letters runs through all of them, hand-picked sequences cover the signs, the
 * fallbacks and the texts cut short, and random bytes test that a converted text never gets
 * longer. The conversions to Windows-1250 from the other two byte encodings overwrite their input,
 * so the tests work on copies. Texts end at the first zero byte, so results are read back up to
 * the terminator and not by the size of their container.
 */
#include "qd/code_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One letter in all four forms. The two single-byte sets differ only for Ą, Ś, Ź and their small
// letters; the other twelve rows have the same byte in both.
struct Letter {
    const char* name;
    wchar_t wide;
    unsigned char w1250;
    unsigned char iso2;
    const char* utf8;
};

const Letter letters[] = {
    {"A ogonek", L'\u0104', 0xA5, 0xA1, "\xC4\x84"}, {"a ogonek", L'\u0105', 0xB9, 0xB1, "\xC4\x85"},
    {"C acute", L'\u0106', 0xC6, 0xC6, "\xC4\x86"},  {"c acute", L'\u0107', 0xE6, 0xE6, "\xC4\x87"},
    {"E ogonek", L'\u0118', 0xCA, 0xCA, "\xC4\x98"}, {"e ogonek", L'\u0119', 0xEA, 0xEA, "\xC4\x99"},
    {"L stroke", L'\u0141', 0xA3, 0xA3, "\xC5\x81"}, {"l stroke", L'\u0142', 0xB3, 0xB3, "\xC5\x82"},
    {"N acute", L'\u0143', 0xD1, 0xD1, "\xC5\x83"},  {"n acute", L'\u0144', 0xF1, 0xF1, "\xC5\x84"},
    {"O acute", L'\u00D3', 0xD3, 0xD3, "\xC3\x93"},  {"o acute", L'\u00F3', 0xF3, 0xF3, "\xC3\xB3"},
    {"S acute", L'\u015A', 0x8C, 0xA6, "\xC5\x9A"},  {"s acute", L'\u015B', 0x9C, 0xB6, "\xC5\x9B"},
    {"Z acute", L'\u0179', 0x8F, 0xAC, "\xC5\xB9"},  {"z acute", L'\u017A', 0x9F, 0xBC, "\xC5\xBA"},
    {"Z dot", L'\u017B', 0xAF, 0xAF, "\xC5\xBB"},    {"z dot", L'\u017C', 0xBF, 0xBF, "\xC5\xBC"},
};

std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

// Takes the text by value because the conversion writes into it. The string keeps its old size()
// afterwards, so the result is built from c_str() to drop what is left behind the new terminator.
std::string from_utf8(std::string text)
{
    utf8_to_w1250(text.data());
    return std::string(text.c_str());
}

// w1250_to_utf8 is not told the size of its output, so the caller must provide two bytes for each
// input byte plus the terminator: three characters need seven bytes.
std::string to_utf8(const std::string& text)
{
    std::vector<char> out(2 * text.size() + 1);
    w1250_to_utf8(text.c_str(), out.data());
    return std::string(out.data());
}

} // namespace

TEST(CodePage, PolishLettersInEveryEncoding)
{
    for (const Letter& l : letters) {
        SCOPED_TRACE(l.name);
        std::string w(1, static_cast<char>(l.w1250));
        // The x and y show that a conversion takes exactly its own bytes and leaves both
        // neighbours alone.
        EXPECT_EQ(from_utf8(std::string("x") + l.utf8 + "y"), "x" + w + "y");
        EXPECT_EQ(to_utf8("x" + w + "y"), std::string("x") + l.utf8 + "y");
        std::string iso(1, static_cast<char>(l.iso2));
        iso2_to_w1250(iso.data());
        EXPECT_EQ(iso, w);
        EXPECT_EQ(w1250_char_to_wide(l.w1250), l.wide);
        // Plain char may be signed, and 0xA5 would then compare as a negative number.
        EXPECT_EQ(static_cast<unsigned char>(wide_char_to_w1250(l.wide)), l.w1250);
    }
}

TEST(CodePage, NineLettersGetNineBytesShorter)
{
    std::string text = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84";
    std::size_t before = text.size();
    std::string converted = from_utf8(text);
    EXPECT_EQ(converted, "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1");
    EXPECT_EQ(converted.size(), before - 9);
}

TEST(CodePage, Utf8SignsAndSpecialSequences)
{
    struct Row {
        const char* label;
        std::string utf8;
        std::string w1250;
    };
    // Pairs without a rule of their own are decoded to their character and looked up: C3 A4 is
    // U+00E4, byte 0xE4, while C3 86 is U+00C6, which the code page lacks, so it gives one
    // question mark. A lead byte without its continuation, as in "\xC6" "ma", counts as text that
    // is already Windows-1250 and stays.
    const Row rows[] = {
        {"no-break space becomes a blank", "a\xC2\xA0" "b", "a b"},
        {"en dash becomes a hyphen", "1\xE2\x80\x93" "2", "1-2"},
        {"right double quotation mark", "\xE2\x80\x9D" "x", "\"x"},
        {"middle dot", "\xC2\xB7", bytes({0xB7})},
        {"degree sign", "20\xC2\xB0", "20" + bytes({0xB0})},
        {"caron", "\xCB\x87", bytes({0xA1})},
        {"dot above", "\xCB\x99", bytes({0xFF})},
        {"C4 in the gap gives FF", "\xC4\x90", bytes({0xFF})},
        {"C5 in the gap gives FF", "\xC5\x90", bytes({0xFF})},
        {"Windows-1250 C acute survives", "\xC6" "ma", bytes({0xC6}) + "ma"},
        {"E2 without 80 stays", "\xE2" "ab", bytes({0xE2}) + "ab"},
        {"ASCII unchanged", "plain text 123", "plain text 123"},
        {"unlisted pair by its character", "\xC3\xA4", bytes({0xE4})},
        {"unlisted pair without a byte", "\xC3\x86x", "?x"},
        {"unlisted punctuation by its character", "\xE2\x80\x9E", bytes({0x84})},
        {"overlong lead", "\xC0\x80z", "?z"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(from_utf8(row.utf8), row.w1250) << row.label;
}

TEST(CodePage, CutShortSequenceEndsTheConversion)
{
    // The buffers end right after the terminator: a read beyond it would be caught
    // by the sanitizers.
    for (std::string text : {std::string("ab\xC5"), std::string("ab\xE2\x80"), std::string("\xCB")}) {
        std::vector<char> exact(text.begin(), text.end());
        exact.push_back(0);
        utf8_to_w1250(exact.data());
        // An incomplete sequence at the end is dropped: "ab\xE2\x80" becomes "ab". The text that
        // is nothing but a lead byte becomes empty.
        EXPECT_EQ(std::string(exact.data()), text.substr(0, text[0] == 'a' ? 2 : 0));
    }
    EXPECT_EQ(utf8_to_w1250(nullptr), nullptr);

    // An encoded pair cut short in the other direction.
    char source[] = "x\xC2";
    char out[8];
    // 0xC2 may begin a pair that is already encoded, but here only the terminator follows. It is
    // copied alone, and the conversion must not step over the end.
    w1250_to_utf8(source, out);
    EXPECT_STREQ(out, "x\xC2");
}

TEST(CodePage, Iso2TableAndAsciiUnchanged)
{
    std::string all;
    // Zero is left out because it would end the text, so byte b stands at index b - 1 below.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string converted = all;
    iso2_to_w1250(converted.data());
    for (int b = 1; b < 256; ++b) {
        unsigned char expected = static_cast<unsigned char>(b);
        switch (b) {
        case 0xA1: expected = 0xA5; break;
        case 0xA6: expected = 0x8C; break;
        case 0xAC: expected = 0x8F; break;
        case 0xB1: expected = 0xB9; break;
        case 0xB6: expected = 0x9C; break;
        case 0xBC: expected = 0x9F; break;
        }
        EXPECT_EQ(static_cast<unsigned char>(converted[b - 1]), expected) << std::hex << b;
    }
    EXPECT_EQ(to_utf8("ASCII only"), "ASCII only");
    EXPECT_EQ(to_utf8("\xC2\xB0" "C"), "\xC2\xB0" "C");  // already encoded pair copied
}

TEST(CodePage, WideAndAnsiRoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    // Windows-1250 leaves a few bytes unassigned, such as 0x81. They too need a wide character of
    // their own, or they would not come back.
    EXPECT_EQ(wide_to_w1250(w1250_to_wide(all)), all);

    const std::wstring text = L"Zażółć gęślą jaźń – „cytat” € ß";
    EXPECT_EQ(w1250_to_wide(wide_to_w1250(text)), text);
    // Each character gives one question mark, also the second one, which lies above U+FFFF.
    EXPECT_EQ(wide_to_w1250(L"\u0416\U0001F600"), "??");  // no byte in the code page

    EXPECT_EQ(w1250_to_lower(0xA3), 0xB3);
    EXPECT_EQ(w1250_to_lower('Q'), 'q');
    // Simply adding 0x20, which works for many capitals, would turn this byte into 0xF7, the
    // division sign.
    EXPECT_EQ(w1250_to_lower(0xD7), 0xD7);  // the multiplication sign has no case
}

TEST(CodePage, Utf8FuzzStaysInsideTheText)
{
    // The fixed seed produces the same texts on every run, so a failure can be repeated.
    std::mt19937 random(1250);
    // About half of the bytes come from this list of lead bytes, continuations and a zero, since
    // purely random bytes seldom form sequences. The zero can end a text early, so the length is
    // taken with strlen and not from n.
    const unsigned char interesting[] = {0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xCB, 0xE2, 0x80, 0x93, 0x9D, 0xA0, 'a', 0};
    for (int round = 0; round < 3000; ++round) {
        std::size_t n = random() % 12;
        std::vector<char> text(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char b = random() % 2 ? interesting[random() % sizeof interesting]
                                           : static_cast<unsigned char>(random());
            text[i] = static_cast<char>(b);
        }
        text[n] = 0;
        std::size_t before = std::strlen(text.data());
        utf8_to_w1250(text.data());
        ASSERT_LE(std::strlen(text.data()), before);
        // The converted text is at most before bytes long, so this size is enough for the way
        // back. The result is not compared; a write past the end would show under a sanitizer.
        std::vector<char> out(2 * before + 1);
        w1250_to_utf8(text.data(), out.data());
    }
}
