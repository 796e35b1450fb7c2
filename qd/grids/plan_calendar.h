// Calendar rules and header label texts of the schedule plan. A day number d
// stands for the date start + d; a start of 0 means no calendar: day 0 is a
// Monday, a month is 28 days and a quarter 84 days.
#pragma once

#include "platform/vcl/sysutils.h"

#include <string>

namespace QD {

// Weekday index of day d: 0 Monday ... 6 Sunday.
int plan_weekday(TDateTime start, int d);
// Day d is a Sunday.
bool plan_week_end(TDateTime start, int d);
// Day d is the last day of its month.
bool plan_month_end(TDateTime start, int d);
// Day d is the last day of its quarter.
bool plan_quarter_end(TDateTime start, int d);
// The working-day rule used when the owner gives none: Monday to Friday.
bool plan_default_working_day(TDateTime start, int d);

// Whole average months (30.4375 days) from start to the date of day d.
int plan_whole_months(TDateTime start, int d);

// Label texts; t is the length class (0 shortest; a class without a form
// gives the empty text).
std::wstring plan_day_label(TDateTime start, int d, int t);
std::wstring plan_day_number_label(int d);
std::wstring plan_week_label(TDateTime start, int d, int t, bool numbered);
std::wstring plan_week_of_year_label(TDateTime start, int d);
std::wstring plan_month_label(TDateTime start, int d, int t, bool numbered);
std::wstring plan_quarter_label(TDateTime start, int d, int t, bool numbered);

}  // namespace QD
