// The library's edit of one decimal number: the value read from and written
// to the text through a display format, '.' and ',' both typed as the
// system's decimal separator, the text cleaned on entry and on every read,
// an optional range with a small tolerance that snaps to the bound, and
// flags telling whether the value changed.
#pragma once

#include "qd/standard_edit.h"

#include <functional>
#include <string>

class QD_number_edit : public QD_line_edit {
public:
    using TFormatEvent = std::function<void(TObject* sender, double value, std::wstring& text)>;
    using TPerformCheckEvent = std::function<void(TObject* sender, bool& check_it, bool& check_result)>;

    static constexpr const wchar_t* DefaultFormat = L"0.########";

    explicit QD_number_edit(TComponent* owner);

    // Min = Max = 0: no range.
    double Min() const { return min_; }
    void SetMin(double value) { min_ = value; }
    double Max() const { return max_; }
    void SetMax(double value) { max_ = value; }
    // After the last accepted exit the value differs from the value of entry.
    bool ModifiedValue() const { return modified_value_; }
    const std::wstring& Format() const { return format_; }
    void set_format(const std::wstring& format);
    bool is_format_stored() const { return format_ != DefaultFormat; }

    TFormatEvent OnFormat;
    TPerformCheckEvent OnPerformCheck;

    std::wstring get_text() const { return Text(); }
    void set_text(const std::wstring& text);
    // The value of the text; the cleaned text is written back.
    double get_value();
    void set_value(double value);
    // The separator in the range (first ',' else first '.') becomes the system's.
    void set_char_range(const std::wstring& range);
    void set_alignment(TAlignment value) { SetAlignment(value); }

    bool check_value();
    double update_value(std::wstring text);
    void remove_empty_places(std::wstring& text);
    static TRect fit_rect(TRect rect, bool shrink);

protected:
    void check_char_range(wchar_t& key) override;
    void DoEnter() override;
    void DoExit() override;
    bool restore_on_refused_exit() const override { return true; }

private:
    void show_bound_message(bool too_high, double bound);

    double min_ = 0;
    double max_ = 0;
    double entry_value_ = 0;
    double value_ = 0;
    bool modified_value_ = false;
    signed char entry_decimals_ = 0;
    signed char decimals_ = 0;
    std::wstring format_ = DefaultFormat;
};
