/*
 * Checks how a day offset from a plan's start date becomes a weekday, a period end, a working day
 * or a label. A start date of 0 selects an abstract calendar with regular months, while a real
 * date follows the actual calendar. The tests go through the abstract rules, real dates, the label
 * texts and finally the numbering of months and quarters from the start.
 */
#include "qd/grids/plan_calendar.h"

#include "platform/win/locale.h"

#include <gtest/gtest.h>

namespace {

using namespace QD;

TEST(PlanCalendar, AbstractCalendarStartsOnMonday)
{
    struct Case {
        int day;
        int weekday;
        bool week_end, month_end, quarter_end, working;
    };
    // Abstract months have 28 days and quarters 84, so each period ends on a Sunday: day 27 ends
    // the first month and day 83 the first quarter. Day 5, a Saturday, is free but does not end
    // the week. Day -1 ends all three periods, just as day 83 does.
    const Case cases[] = {
        {0, 0, false, false, false, true},  {4, 4, false, false, false, true},
        {5, 5, false, false, false, false}, {6, 6, true, false, false, false},
        {7, 0, false, false, false, true},  {27, 6, true, true, false, false},
        {83, 6, true, true, true, false},   {84, 0, false, false, false, true},
        // Days before day 0 keep the weekday cycle.
        {-1, 6, true, true, true, false},   {-2, 5, false, false, false, false},
        {-7, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        EXPECT_EQ(plan_weekday(0, c.day), c.weekday);
        EXPECT_EQ(plan_week_end(0, c.day), c.week_end);
        EXPECT_EQ(plan_month_end(0, c.day), c.month_end);
        EXPECT_EQ(plan_quarter_end(0, c.day), c.quarter_end);
        EXPECT_EQ(plan_default_working_day(0, c.day), c.working);
    }
}

TEST(PlanCalendar, CalendarDatesFollowTheirWeekdaysAndMonths)
{
    const TDateTime wednesday = EncodeDate(2021, 3, 3);
    // Weekdays count from Monday as 0, so Wednesday is 2. Four days later is Sunday 7 March, and
    // five days later is Monday, a working day again.
    EXPECT_EQ(plan_weekday(wednesday, 0), 2);
    EXPECT_EQ(plan_weekday(wednesday, 4), 6);
    EXPECT_TRUE(plan_week_end(wednesday, 4));
    // The default rule follows the calendar: Saturday 6 March is free.
    EXPECT_FALSE(plan_default_working_day(wednesday, 3));
    EXPECT_TRUE(plan_default_working_day(wednesday, 5));
    EXPECT_TRUE(plan_month_end(wednesday, 28));   // 31 March
    EXPECT_FALSE(plan_month_end(wednesday, 27));
    EXPECT_TRUE(plan_quarter_end(wednesday, 28)); // 31 March ends the first quarter
    // Day 29 from 1 April is 30 April, which ends a month but not a quarter.
    EXPECT_TRUE(plan_month_end(EncodeDate(2021, 4, 1), 29));
    EXPECT_FALSE(plan_quarter_end(EncodeDate(2021, 4, 1), 29));
    // A time of day in the start date does not move the days.
    EXPECT_EQ(plan_weekday(wednesday + 0.75, 0), 2);
}

TEST(PlanCalendar, LabelsOfEachLengthClass)
{
    SetUserLocale("en_US");  // month names of the date patterns
    const TDateTime march5 = EncodeDate(2021, 3, 5);
    const TDateTime wednesday = EncodeDate(2021, 3, 3);
    struct Case {
        const char* name;
        std::wstring text;
        std::wstring expected;
    };
    // The labels are computed while this array is being built, so the locale has to be set before
    // it. Numbered weeks change on Mondays: from a Wednesday start, day 5 is already in week 2.
    // Weeks of the year count the one holding 1 January as the first, which makes 5 March 2021
    // fall in week 10.
    const Case cases[] = {
        {"day 0 short", plan_day_label(0, 0, 0), L"P"},
        {"day 6 short", plan_day_label(0, 6, 1), L"N"},
        {"day 2 long", plan_day_label(0, 2, 3), L"Śr"},
        {"day class 2", plan_day_label(0, 2, 2), L""},
        {"day number", plan_day_number_label(4), L"5. dzień"},
        {"numbered week of day 0", plan_week_label(wednesday, 0, 0, true), L"1"},
        {"numbered week of next Monday", plan_week_label(wednesday, 5, 0, true), L"2"},
        {"numbered week short", plan_week_label(wednesday, 5, 1, true), L"2. tyd."},
        {"numbered week long", plan_week_label(wednesday, 5, 2, true), L"2. tydzień"},
        {"numbered week before start", plan_week_label(0, -1, 0, true), L"0"},
        {"week date 0", plan_week_label(march5, 0, 0, false), L"5.03.21"},
        {"week date 1", plan_week_label(march5, 0, 1, false), L"5 Mar 21"},
        {"week date 3", plan_week_label(march5, 0, 3, false), L"5 March 2021"},
        {"week of year", plan_week_of_year_label(march5, 0), L"10"},
        {"week of year 1 Jan", plan_week_of_year_label(EncodeDate(2021, 1, 1), 0), L"1"},
        {"month 0", plan_month_label(march5, 0, 0, false), L"3.21"},
        {"month 1", plan_month_label(march5, 0, 1, false), L"Mar 2021"},
        {"month 2", plan_month_label(march5, 0, 2, false), L""},
        {"month 3", plan_month_label(march5, 0, 3, false), L"Marzec 2021"},
        {"month of 2005", plan_month_label(EncodeDate(2005, 10, 1), 0, 0, false), L"10.5"},
        {"quarter 0", plan_quarter_label(march5, 0, 0, false), L"I.21"},
        {"quarter 1", plan_quarter_label(march5, 0, 1, false), L"I.2021"},
        {"quarter 3", plan_quarter_label(march5, 0, 3, false), L"I kw. 2021"},
        {"quarter of November", plan_quarter_label(EncodeDate(2021, 11, 2), 0, 3, false), L"IV kw. 2021"},
        {"numbered month 1", plan_month_label(march5, 40, 1, true), L"2. m-c"},
        {"numbered month 3", plan_month_label(march5, 40, 3, true), L"2. miesiąc"},
        {"numbered quarter", plan_quarter_label(march5, 100, 1, true), L"2. kw."},
        {"numbered quarter long", plan_quarter_label(march5, 10, 3, true), L"1. kwartał"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(PlanCalendar, NumberedMonthsCountWholeAverageMonths)
{
    const TDateTime january31 = EncodeDate(2021, 1, 31);
    EXPECT_EQ(plan_month_label(january31, 0, 0, true), L"1");
    // Numbering ignores where calendar months begin. An average month is about 30.4 days, so 28
    // days are not yet a whole one and the label stays 1, while 31 days pass it and give 2.
    EXPECT_EQ(plan_month_label(january31, 28, 0, true), L"1");  // 28 February
    EXPECT_EQ(plan_month_label(january31, 31, 0, true), L"2");
    // An average quarter is about 91.3 days, which puts the change between day 91 and day 92.
    EXPECT_EQ(plan_quarter_label(january31, 91, 0, true), L"1");
    EXPECT_EQ(plan_quarter_label(january31, 92, 0, true), L"2");
}

}  // namespace
