/*
 * Checks the library's built-in Polish texts, the callback that can replace them, and the
 * exception that carries two of them. A text is looked up by enum entry: the entry gives a key,
 * and an installed callback gets that key and its answer wins over the default. The callback is
 * global state, so the fixture removes it after each test that uses the fixture. The last test
 * reads the English language file and requires a line for each key of the enum.
 */
#include "qd/file_utils.h"
#include "tests/support/source_tree.h"
#include "qd/library_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

namespace {

// Restores the built-in texts when a test ends.
struct Texts : ::testing::Test {
    void TearDown() override { set_localization_callback(nullptr); }
};

// Written by echo_key, so a test can see which key the library passed.
std::string last_key;

const wchar_t* echo_key(const char* key)
{
    // Static, because the caller receives a bare pointer that has to outlive the call. The next
    // call overwrites the text, so an answer must be copied before another is asked for.
    static std::wstring answer;
    last_key = key;
    // Widens the key byte by byte, which is right for ASCII keys only.
    answer = L"<" + std::wstring(key, key + std::strlen(key)) + L">";
    return answer.c_str();
}

const wchar_t* empty_answer(const char*) { return L""; }
const wchar_t* null_answer(const char*) { return nullptr; }

} // namespace

TEST_F(Texts, TableKeysAndDefaults)
{
    struct Row {
        Qd_Text entry;
        const char* key;
        const wchar_t* text;
    };
    const Row rows[] = {
        {Qd_Text::common_close, "common.close", L"Zamknij"},
        {Qd_Text::grid_cant_write_file, "grid.cant_write_file",
         L"Nie można zapisać pliku. Plik może być używany przez inny program."},
        {Qd_Text::editor_too_high_value, "editor.too_high_value", L"Zbyt duża wartość.\n\nMaksymalna wartość to %lf"},
        {Qd_Text::warning_yes_no_cancel, "warning.yes_no_cancel", L"Tak|Nie|Anuluj"},
        {Qd_Text::warning_error, "warning.error", L"Błąd"},
        {Qd_Text::progress_break, "progress.break", L"&Przerwij"},
        {Qd_Text::error_out_of_memory, "error.out_of_memory", L"Brak dostępnej pamięci."},
        {Qd_Text::day_mo, "day.mo", L"Pn"},
        {Qd_Text::day_su, "day.su", L"N"},
        {Qd_Text::schedule_quarter_year_short, "schedule.quarter_year_short", L"%s kw. %d"},
        {Qd_Text::month_january, "month.january", L"Styczeń"},
        {Qd_Text::month_december, "month.december", L"Grudzień"},
        {Qd_Text::number_fourth, "number.fourth", L"IV"},
        {Qd_Text::open_open_in_default_app, "open.open_in_default_app", L"Otwórz w domyślnym programie"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(qd_text_key(row.entry), row.key);
        EXPECT_EQ(qd_localized_text(row.entry), row.text) << row.key;
    }
    // The first and last rows of the table, so that no entry is shifted.
    EXPECT_STREQ(qd_text_key(static_cast<Qd_Text>(0)), "common.close");
    // count_ stands one past the last entry, so subtracting one gives the table's last row.
    EXPECT_STREQ(qd_text_key(static_cast<Qd_Text>(static_cast<int>(Qd_Text::count_) - 1)),
                 "open.open_in_default_app");
}

TEST_F(Texts, CallbackAnswersEveryText)
{
    set_localization_callback(echo_key);
    EXPECT_EQ(qd_localized_text(Qd_Text::warning_ok), L"<warning.ok>");
    EXPECT_EQ(last_key, "warning.ok");
    EXPECT_EQ(qd_translate_text("column.caption", L"Kolumna"), L"<column.caption>");

    // An empty or null answer is shown as it is: never the default.
    set_localization_callback(empty_answer);
    EXPECT_EQ(qd_localized_text(Qd_Text::common_name), L"");
    set_localization_callback(null_answer);
    EXPECT_EQ(qd_localized_text(Qd_Text::common_name), L"");
    EXPECT_EQ(qd_translate_text("x", L"default"), L"");

    set_localization_callback(nullptr);
    EXPECT_EQ(qd_localized_text(Qd_Text::common_name), L"Nazwa");
    EXPECT_EQ(qd_translate_text("x", L"default"), L"default");
    // With neither a callback nor a default the result is an empty text, not a null.
    EXPECT_EQ(qd_translate_text("x", nullptr), L"");
}

TEST_F(Texts, OutOfMemoryThrowsWithLocalizedMessage)
{
    try {
        qd_out_of_memory();
        // Reached only if the call returns; without it a missing throw would pass unnoticed.
        FAIL() << "no exception";
    } catch (const Qd_Out_Of_Memory& error) {
        EXPECT_EQ(error.text(), L"Brak dostępnej pamięci.");
        EXPECT_EQ(error.caption(), L"Błąd");
        EXPECT_STREQ(error.what(), "Brak dostępnej pamięci.") << "what() says the library's text too";
    }
    set_localization_callback(echo_key);
    // The exception can be caught as std::bad_alloc, so general out-of-memory handlers see it too.
    // This check also proves the throw with the callback set, which is why the next try block has
    // no FAIL.
    EXPECT_THROW(qd_out_of_memory(), std::bad_alloc);
    try {
        qd_out_of_memory();
    } catch (const Qd_Out_Of_Memory& error) {
        EXPECT_EQ(error.text(), L"<error.out_of_memory>");
        EXPECT_EQ(error.caption(), L"<warning.error>");
        EXPECT_STREQ(error.what(), "<error.out_of_memory>");
    }
}

// The plugin answers every library text through the host's language file: a
// key missing there would be shown to the user as the key itself.
TEST(TextsInLanguageFile, EnglishFileHasEveryKey)
{
    std::ifstream file(lumora_test::SourceFile("plugin/lumora_data/lang.en"));
    ASSERT_TRUE(file.is_open());
    std::set<std::string> keys;
    for (std::string line; std::getline(file, line);) {
        std::size_t equals = line.find('=');
        // Blank lines, lines starting with # and lines without an equals sign are skipped. The key
        // is all that stands before the first equals sign, untrimmed: "day.mo =Mo" would store
        // "day.mo " and the lookup below would miss it.
        if (!line.empty() && line[0] != '#' && equals != std::string::npos)
            keys.insert(line.substr(0, equals));
    }
    // Walks the enum rather than a list of keys, so a newly added entry is checked without
    // touching this test.
    for (int i = 0; i < static_cast<int>(Qd_Text::count_); ++i) {
        const char* key = qd_text_key(static_cast<Qd_Text>(i));
        EXPECT_TRUE(keys.count(key)) << key;
    }
}
