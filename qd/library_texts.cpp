/*
 * Finds texts by using the Qd_Text value as an index into text_table, and lets an installed
 * callback answer instead. Each lookup reads installed_callback afresh, so a new callback shows
 * from the next call on, while strings returned earlier stay as they were. The functions that may
 * ask the callback return a std::wstring copy; qd_text_key and qd_default_text return pointers
 * into the static table and bypass the callback.
 */
#include "qd/library_texts.h"

#include <iterator>

namespace {

// Both pointers refer to string literals, so they stay valid for the whole run and must not be
// freed.
struct Text_Entry {
    const char* key;
    const wchar_t* text;
};

// Rows must stand in the order of Qd_Text, because the key is not searched for. Some texts have a
// form their users depend on: placeholders such as %d must keep their type and order, and the "|"
// in a button set like "Tak|Nie|Anuluj" separates the captions that the message dialog splits
// apart.
const Text_Entry text_table[] = {
    {"common.close", L"Zamknij"},
    {"common.name", L"Nazwa"},
    {"grid.choose_columns", L"Wybierz kolumny"},
    {"grid.export_into_file", L"Eksportuj zawartość do pliku"},
    {"grid.one_row_list", L"Lista jednowierszowa"},
    {"grid.adjust_col_size", L"Dopasuj szerokości kolumn"},
    {"grid.print", L"Wydrukuj"},
    {"grid.selection", L"Zaznaczenie"},
    {"grid.calc_column", L"Dolicz kolumnę"},
    {"grid.calc_columns", L"Doliczaj kolumny"},
    {"grid.move_up", L"Przenieś w górę"},
    {"grid.move_down", L"Przenieś w dół"},
    {"grid.get_defaults", L"Przywróć domyślne"},
    {"grid.expand_all", L"Rozwiń wszystkie"},
    {"grid.collapse_all", L"Zwiń wszystkie"},
    {"grid.cant_write_file", L"Nie można zapisać pliku. Plik może być używany przez inny program."},
    {"editor.too_high_value", L"Zbyt duża wartość.\n\nMaksymalna wartość to %lf"},
    {"editor.too_low_value", L"Zbyt mała wartość.\n\nMinimalna wartość to %lf"},
    {"warning.ok", L"OK"},
    {"warning.cancel", L"Anuluj"},
    {"warning.ok_cancel", L"OK|Anuluj"},
    {"warning.abort_retry_ignore", L"Porzuć|Ponów|Ignoruj"},
    {"warning.yes_no_cancel", L"Tak|Nie|Anuluj"},
    {"warning.yes_no", L"Tak|Nie"},
    {"warning.retry_cancel", L"Ponów|Anuluj"},
    {"warning.fatal_error", L"Błąd Fatalny"},
    {"warning.error", L"Błąd"},
    {"warning.warning", L"Ostrzeżenie"},
    {"warning.message", L"Wiadomość"},
    {"warning.question", L"Pytanie"},
    {"warning.attention", L"Uwaga"},
    {"warning.auto_safe", L"Autozapis - Tilka"},
    {"progress.please_wait", L"Proszę czekać ..."},
    {"progress.in_progress", L"operacja w toku"},
    {"progress.break", L"&Przerwij"},
    {"download.minutes_left", L"Pozostało %d m %d s"},
    {"download.kbytes_downloaded", L"Ściągnięto %d z %d KB"},
    {"print.zoom", L"Powiększenie"},
    {"print.page", L"Strona"},
    {"print.index", L"Spis treści"},
    {"print.index_hint", L"Spis treści|Pokazuje panel ze spisem treści"},
    {"print.first_page", L"Pierwsza strona|Przechodzi do pierwszej strony"},
    {"print.prev_page", L"Poprzednia strona|Przechodzi do poprzedniej strony"},
    {"print.next_page", L"Następna strona|Przechodzi do następnej strony"},
    {"print.last_page", L"Ostatnia strona|Przechodzi do ostatniej strony"},
    {"print.preview", L"Podgląd wydruku"},
    {"print.page_width", L"Szerokość strony"},
    {"print.whole_page", L"Cała strona"},
    {"print.page_range", L"Zakres stron"},
    {"combo.show_menu", L"Wysuń menu"},
    {"check.dont_show_again", L"Nie pokazuj więcej tego komunikatu"},
    {"check.remember_my_choice", L"Zapamiętaj mój wybór"},
    {"error.out_of_memory", L"Brak dostępnej pamięci."},
    {"day.mo", L"Pn"},
    {"day.tu", L"Wt"},
    {"day.we", L"Śr"},
    {"day.th", L"Cz"},
    {"day.fr", L"Pt"},
    {"day.sa", L"So"},
    {"day.su", L"N"},
    {"schedule.day_no_short", L"%d. dzień"},
    {"schedule.week_no_short", L"%d. tyd."},
    {"schedule.week_no_long", L"%d. tydzień"},
    {"schedule.month_no_short", L"%d. m-c"},
    {"schedule.month_no_long", L"%d. miesiąc"},
    {"schedule.quarter_no_short", L"%d. kw."},
    {"schedule.quarter_no_long", L"%d. kwartał"},
    {"schedule.quarter_year_short", L"%s kw. %d"},
    {"month.january", L"Styczeń"},
    {"month.february", L"Luty"},
    {"month.march", L"Marzec"},
    {"month.april", L"Kwiecień"},
    {"month.may", L"Maj"},
    {"month.june", L"Czerwiec"},
    {"month.july", L"Lipiec"},
    {"month.august", L"Sierpień"},
    {"month.september", L"Wrzesień"},
    {"month.october", L"Październik"},
    {"month.november", L"Listopad"},
    {"month.december", L"Grudzień"},
    {"number.first", L"I"},
    {"number.second", L"II"},
    {"number.third", L"III"},
    {"number.fourth", L"IV"},
    {"open.open_in_default_app", L"Otwórz w domyślnym programie"},
};

// Catches a missing or surplus row, but not two rows in the wrong order: those compile and give
// each entry the other's text.
static_assert(std::size(text_table) == static_cast<std::size_t>(Qd_Text::count_),
              "one row per entry of Qd_Text");

// Null means that the built-in defaults are in use.
Qd_Localization_Callback installed_callback = nullptr;

// The copy frees the callback to reuse its buffer for the next key.
std::wstring answer_of(Qd_Localization_Callback callback, const char* key)
{
    const wchar_t* text = callback(key);
    return text ? std::wstring(text) : std::wstring();
}

} // namespace

void set_localization_callback(Qd_Localization_Callback callback) { installed_callback = callback; }

// The index is not checked, so count_ must not be passed; the same holds for the next two
// functions.
const char* qd_text_key(Qd_Text entry) { return text_table[static_cast<int>(entry)].key; }

const wchar_t* qd_default_text(Qd_Text entry) { return text_table[static_cast<int>(entry)].text; }

std::wstring qd_localized_text(Qd_Text entry)
{
    const Text_Entry& row = text_table[static_cast<int>(entry)];
    // The callback's answer is final: when it returns null for a key it does not know, the caller
    // gets an empty text, not the Polish default.
    if (installed_callback)
        return answer_of(installed_callback, row.key);
    return row.text;
}

std::wstring qd_translate_text(const char* key, const wchar_t* default_text)
{
    // A null key is replaced first, so a callback need not test for null. default_text is not
    // consulted on this path.
    if (installed_callback)
        return answer_of(installed_callback, key ? key : "");
    return default_text ? std::wstring(default_text) : std::wstring();
}
