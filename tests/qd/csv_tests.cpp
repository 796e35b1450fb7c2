/*
 * Checks how a line is cut into fields, with quotes, backslash escapes, other separators and line
 * ends inside quotes. Most tests go through a helper that joins the fields in brackets, so that
 * empty fields and stray characters show. The last test feeds random lines and checks only that
 * the fields start inside the buffer.
 */
#include "qd/csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string split(Csv_Buffer& csv, std::string text)
{
    // The splitter takes a writable, zero-terminated buffer, and its fields point into it. They
    // are copied to a string before the buffer goes.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    csv.split(buffer.data());
    std::string out;
    for (int i = 0; i < csv.count(); ++i)
        out += "[" + std::string(csv.field(i)) + "]";
    return out;
}

} // namespace

TEST(Csv, SplitTable)
{
    struct Row {
        const char* text;
        const char* fields;
    };
    // A separator at the end opens no further field: "a,b," gives two and "," gives one empty
    // field. A lone quote stays as text.
    const Row rows[] = {
        {"a,,b", "[a][][b]"},
        {"a,b,", "[a][b]"},
        {"a", "[a]"},
        {",", "[]"},
        {"", ""},
        {"a,\"x,y\",b", "[a][x,y][b]"},
        {"a\\,b,c", "[a,b][c]"},
        {"a\\b,c", "[a\\b][c]"},
        {"\"say \"\"hi\"\"\",z", "[say \"hi\"][z]"},
        {"a\xBA" "b", "[a][b]"},  // the marker byte in the input ends a field
        {"\"a\xBA" "b\"", "[a,b]"},  // inside quotes it becomes the separator
        {"\"", "[\"]"},
        {"\"\"", "[]"},
    };
    // One object serves all rows, so nothing of an earlier line may remain in the next result.
    Csv_Buffer csv(',', false);
    for (const Row& row : rows)
        EXPECT_EQ(split(csv, row.text), row.fields) << row.text;
}

TEST(Csv, MultiLineQuotesCloseOnlyBeforeASeparator)
{
    Csv_Buffer single(',', false);
    Csv_Buffer multi(',', true);
    // A quote inside a quoted field that is not followed by a separator
    // belongs to the field in multi-line mode.
    EXPECT_EQ(split(single, "\"a\"b,c\",d"), "[\"a\"b][c\",d]");
    // The quote after a is followed by b, so the field runs on to the quote before the next comma.
    EXPECT_EQ(split(multi, "\"a\"b,c\",d"), "[a\"b,c][d]");
    EXPECT_EQ(split(multi, "\"x\"\r\n"), "[\"x\"\r\n]");
}

TEST(Csv, OtherSeparatorAndNoQuoting)
{
    Csv_Buffer csv(';', false);
    EXPECT_EQ(split(csv, "1,5;\"2;3\";x"), "[1,5][2;3][x]");
    csv.quoting = 0;
    EXPECT_EQ(split(csv, "\"a;b\""), "[\"a][b\"]");
    // A null line has to clear the count of the line before.
    csv.split(nullptr);
    EXPECT_EQ(csv.count(), 0);
}

TEST(Csv, FuzzStaysInsideTheLine)
{
    std::mt19937 random(107);
    // A list of characters without a closing zero, so its whole size is used below.
    const char alphabet[] = {',', '"', '\\', 'a', '\r', '\n', static_cast<char>(0xBA), ' '};
    Csv_Buffer single(',', false);
    Csv_Buffer multi(',', true);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (std::size_t n = random() % 16; n > 0; --n)
            text += alphabet[random() % sizeof alphabet];
        for (Csv_Buffer* csv : {&single, &multi}) {
            // A fresh copy for each mode, as the first split may have changed the buffer.
            std::vector<char> buffer(text.begin(), text.end());
            buffer.push_back(0);
            csv->split(buffer.data());
            for (int i = 0; i < csv->count(); ++i) {
                const char* f = csv->field(i);
                ASSERT_GE(f, buffer.data());
                // The closing zero counts as inside, since an empty field may point to it.
                ASSERT_LT(f, buffer.data() + buffer.size());
            }
        }
    }
}
