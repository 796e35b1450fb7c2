// Decimal rounding of the report engine and the gradient editor.
#pragma once

// Rounds the magnitude to a multiple of the step, halves (and values within
// 1e-7 of a step below them) away from zero, and puts the sign back.
double round_to_step(double value, double step);
// round_to_step with the step of 0 to 6 decimals.
double round_to_decimals(double value, int decimals);
// The number of digits (at most 6) behind the decimal separator, which is
// searched first, then ".". 0 when neither occurs.
int decimals_in_text(const wchar_t* text, wchar_t decimal_separator);
// decimals_in_text with the user locale's decimal separator.
int decimals_in_text(const wchar_t* text);
