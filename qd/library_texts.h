// The control library's table of user-visible texts: a fixed table of
// (key, default text) pairs with Polish defaults, and one process-wide
// translation callback that, once installed, answers every entry.
#pragma once

#include <string>

// The entries of the text table, in table order.
enum class Qd_Text : int {
    common_close,
    common_name,
    grid_choose_columns,
    grid_export_into_file,
    grid_one_row_list,
    grid_adjust_col_size,
    grid_print,
    grid_selection,
    grid_calc_column,
    grid_calc_columns,
    grid_move_up,
    grid_move_down,
    grid_get_defaults,
    grid_expand_all,
    grid_collapse_all,
    grid_cant_write_file,
    editor_too_high_value,
    editor_too_low_value,
    warning_ok,
    warning_cancel,
    warning_ok_cancel,
    warning_abort_retry_ignore,
    warning_yes_no_cancel,
    warning_yes_no,
    warning_retry_cancel,
    warning_fatal_error,
    warning_error,
    warning_warning,
    warning_message,
    warning_question,
    warning_attention,
    warning_auto_safe,
    progress_please_wait,
    progress_in_progress,
    progress_break,
    download_minutes_left,
    download_kbytes_downloaded,
    print_zoom,
    print_page,
    print_index,
    print_index_hint,
    print_first_page,
    print_prev_page,
    print_next_page,
    print_last_page,
    print_preview,
    print_page_width,
    print_whole_page,
    print_page_range,
    combo_show_menu,
    check_dont_show_again,
    check_remember_my_choice,
    error_out_of_memory,
    day_mo,
    day_tu,
    day_we,
    day_th,
    day_fr,
    day_sa,
    day_su,
    schedule_day_no_short,
    schedule_week_no_short,
    schedule_week_no_long,
    schedule_month_no_short,
    schedule_month_no_long,
    schedule_quarter_no_short,
    schedule_quarter_no_long,
    schedule_quarter_year_short,
    month_january,
    month_february,
    month_march,
    month_april,
    month_may,
    month_june,
    month_july,
    month_august,
    month_september,
    month_october,
    month_november,
    month_december,
    number_first,
    number_second,
    number_third,
    number_fourth,
    open_open_in_default_app,
    count_
};

// Translation callback: takes a narrow key, returns a wide text that the
// library copies at once. A null answer counts as an empty text.
using Qd_Localization_Callback = const wchar_t* (*)(const char* key);

// Installs the callback; null brings back the built-in defaults.
void set_localization_callback(Qd_Localization_Callback callback);

// The entry's key, for example "common.close".
const char* qd_text_key(Qd_Text entry);
// The entry's built-in default text.
const wchar_t* qd_default_text(Qd_Text entry);
// The callback's answer for the entry's key, or the default without a callback.
std::wstring qd_localized_text(Qd_Text entry);
// For texts outside the table: the callback's answer for the key, or the
// given default without a callback.
std::wstring qd_translate_text(const char* key, const wchar_t* default_text);
