/*
 * Answers calendar questions about day numbers and builds the header texts for them. Nothing is
 * stored between calls: the caller passes the start date wherever it matters. Day numbers may be
 * negative, so the integer divisions here round down instead of toward zero. Period ends are found
 * by looking at the following day, and labels either count periods from the start (numbered) or
 * name the calendar date, with words from the translated texts.
 */
#include "qd/grids/plan_calendar.h"

#include "qd/library_texts.h"

#include <cmath>

namespace QD {

namespace {

// C++ % keeps the sign of the value, so -1 % 7 is -1; adding the divisor gives 6. The result lies
// in 0 to divisor - 1 for a positive divisor, which lets plan_weekday use it as an array index.
int floor_mod(int value, int divisor)
{
    int rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

int floor_div(int value, int divisor)
{
    // Taking the remainder off first makes the division exact: for -1 and 7 it is (-1 - 6) / 7 =
    // -1, where plain division would give 0 and merge the periods on both sides of zero.
    return (value - floor_mod(value, divisor)) / divisor;
}

TDateTime date_of(TDateTime start, int d)
{
    // The time of day is dropped so that adding whole days lands on midnight.
    return DateOf(start) + d;
}

// Replaces the first placeholder of a translated text; the text is never
// used as a format, so a translation with other '%' signs stays harmless.
std::wstring fill(const std::wstring& text, const wchar_t* placeholder, const std::wstring& value)
{
    std::wstring out = text;
    auto at = out.find(placeholder);
    if (at != std::wstring::npos)
        out.replace(at, std::char_traits<wchar_t>::length(placeholder), value);
    return out;
}

std::wstring fill_number(Qd_Text entry, int value)
{
    return fill(qd_localized_text(entry), L"%d", std::to_wstring(value));
}

// "%s ... %d": both placeholders are found in the translated text before
// either is replaced, so a numeral never supplies a placeholder.
std::wstring fill_number_text(Qd_Text entry, const std::wstring& text, int value)
{
    std::wstring out = qd_localized_text(entry);
    auto text_at = out.find(L"%s");
    auto number_at = out.find(L"%d");
    auto replace = [&](std::size_t at, const std::wstring& with) {
        if (at != std::wstring::npos)
            out.replace(at, 2, with);
    };
    // The later placeholder is replaced first, because a replacement of another length shifts
    // everything after it. In "%s / %d" the number at 5 goes in before the text at 0. The other
    // branch covers the reverse order, and a text that lacks one or both placeholders, where
    // replace skips the missing one.
    if (text_at != std::wstring::npos && number_at != std::wstring::npos && text_at < number_at) {
        replace(number_at, std::to_wstring(value));
        replace(text_at, text);
    } else {
        replace(text_at, text);
        replace(number_at, std::to_wstring(value));
    }
    return out;
}

int day_of_month(TDateTime date)
{
    int year, month, day;
    DecodeDate(date, year, month, day);
    return day;
}

// The order must match plan_weekday, with Monday at index 0.
const Qd_Text day_names[7] = {Qd_Text::day_mo, Qd_Text::day_tu, Qd_Text::day_we, Qd_Text::day_th,
                              Qd_Text::day_fr, Qd_Text::day_sa, Qd_Text::day_su};
const Qd_Text numerals[4] = {Qd_Text::number_first, Qd_Text::number_second, Qd_Text::number_third,
                             Qd_Text::number_fourth};

}  // namespace

int plan_weekday(TDateTime start, int d)
{
    // DayOfWeek gives Sunday 1 and Monday 2, so the later formula yields (1 + 5) % 7 = 6 and (2 +
    // 5) % 7 = 0, the same numbering as the branch without a calendar.
    if (start == 0)
        return floor_mod(d, 7);
    // DayOfWeek counts 1 Sunday ... 7 Saturday.
    return (DayOfWeek(date_of(start, d)) + 5) % 7;
}

bool plan_week_end(TDateTime start, int d)
{
    return plan_weekday(start, d) == 6;
}

bool plan_month_end(TDateTime start, int d)
{
    if (start == 0)
        return floor_mod(d + 1, 28) == 0;
    // A month ends when the next day is a first, so month lengths and leap years need no table.
    // Without a calendar, day 27 is the first end from day 0 on, as 28 mod 28 is 0.
    return day_of_month(date_of(start, d + 1)) == 1;
}

bool plan_quarter_end(TDateTime start, int d)
{
    if (start == 0)
        return floor_mod(d + 1, 84) == 0;
    int year, month, day;
    DecodeDate(date_of(start, d + 1), year, month, day);
    // The next day must open January, April, July or October, the months for which month - 1 is 0,
    // 3, 6 or 9.
    return day == 1 && (month - 1) % 3 == 0;
}

// Monday to Friday by the weekday of the day itself. Taking the signed
// remainder d mod 7 < 5 instead would make every day before day 0 a working
// day (-1 mod 7 is -1), and counting from day 0 rather than by the calendar
// would put the free days on other weekdays than the week lines the plan
// draws whenever the start date is not a Monday.
bool plan_default_working_day(TDateTime start, int d)
{
    return plan_weekday(start, d) < 5;
}

int plan_whole_months(TDateTime start, int d)
{
    // Rounding down keeps days before the start apart from the first month: day 30 gives 0, day 31
    // gives 1 and day -1 gives -1.
    return static_cast<int>(std::floor((date_of(start, d) - DateOf(start)) / 30.4375));
}

std::wstring plan_day_label(TDateTime start, int d, int t)
{
    std::wstring name = qd_localized_text(day_names[plan_weekday(start, d)]);
    if (t == 0 || t == 1)
        return name.substr(0, 1);
    if (t == 3)
        return name;
    return {};
}

std::wstring plan_day_number_label(int d)
{
    // Day 0 is shown as day 1.
    return fill_number(Qd_Text::schedule_day_no_short, d + 1);
}

std::wstring plan_week_label(TDateTime start, int d, int t, bool numbered)
{
    if (numbered) {
        // Adding the weekday of day 0 makes week 1 the Monday-to-Sunday week that contains day 0,
        // so the number rises on Mondays. With a Thursday start (3), day 3 is a Sunday and gives 6
        // / 7 + 1 = 1, while day 4 gives 7 / 7 + 1 = 2.
        int week = floor_div(d + plan_weekday(start, 0), 7) + 1;
        switch (t) {
        case 0: return std::to_wstring(week);
        case 1: return fill_number(Qd_Text::schedule_week_no_short, week);
        case 2:
        case 3: return fill_number(Qd_Text::schedule_week_no_long, week);
        default: return {};
        }
    }
    static const wchar_t* const patterns[4] = {L"D.MM.YY", L"D MMM YY", L"D MMM YYYY", L"D MMMM YYYY"};
    if (t < 0 || t > 3)
        return {};
    return FormatDateTime(patterns[t], date_of(start, d));
}

std::wstring plan_week_of_year_label(TDateTime start, int d)
{
    TDateTime date = date_of(start, d);
    int year, month, day;
    DecodeDate(date, year, month, day);
    // Weeks are blocks of seven days from January 1, whatever its weekday, so this is not the ISO
    // week: January 8 is 7 days in and gives 2, and December 31 gives 53.
    int days = static_cast<int>(std::floor(date - EncodeDate(year, 1, 1)));
    return std::to_wstring(floor_div(days, 7) + 1);
}

std::wstring plan_month_label(TDateTime start, int d, int t, bool numbered)
{
    if (numbered) {
        int month = plan_whole_months(start, d) + 1;
        switch (t) {
        case 0: return std::to_wstring(month);
        case 1: return fill_number(Qd_Text::schedule_month_no_short, month);
        case 3: return fill_number(Qd_Text::schedule_month_no_long, month);
        default: return {};
        }
    }
    int year, month, day;
    DecodeDate(date_of(start, d), year, month, day);
    // The twelve month entries of Qd_Text must stay consecutive and in calendar order, because the
    // name is found by adding month - 1 to January.
    std::wstring name = qd_localized_text(static_cast<Qd_Text>(static_cast<int>(Qd_Text::month_january) + month - 1));
    switch (t) {
    case 0: return std::to_wstring(month) + L"." + std::to_wstring(year % 100);
    case 1: return name.substr(0, 3) + L" " + std::to_wstring(year);
    case 3: return name + L" " + std::to_wstring(year);
    default: return {};
    }
}

std::wstring plan_quarter_label(TDateTime start, int d, int t, bool numbered)
{
    if (numbered) {
        // Months 0 to 2 give quarter 1 and month 3 gives quarter 2; month -1 gives 0, the quarter
        // before the start.
        int quarter = floor_div(plan_whole_months(start, d), 3) + 1;
        switch (t) {
        case 0: return std::to_wstring(quarter);
        case 1: return fill_number(Qd_Text::schedule_quarter_no_short, quarter);
        case 3: return fill_number(Qd_Text::schedule_quarter_no_long, quarter);
        default: return {};
        }
    }
    int year, month, day;
    DecodeDate(date_of(start, d), year, month, day);
    // Maps the month to index 0 to 3: August is (8 - 1) / 3 = 2, the third numeral.
    std::wstring numeral = qd_localized_text(numerals[(month - 1) / 3]);
    switch (t) {
    case 0: return numeral + L"." + std::to_wstring(year % 100);
    case 1: return numeral + L"." + std::to_wstring(year);
    case 3: return fill_number_text(Qd_Text::schedule_quarter_year_short, numeral, year);
    default: return {};
    }
}

}  // namespace QD
