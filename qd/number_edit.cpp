/*
 * Keeps one decimal number in step with the text of an edit. Text becomes a value in update_value,
 * which cleans it, counts its decimals and parses it; a value becomes text in set_value, through
 * the format and then OnFormat. Reading is not passive, since get_value writes the cleaned text
 * back to the control. The value and decimals noted on entry decide the modified flags on an
 * accepted exit and are the fallback after a refused one.
 */
#include "qd/number_edit.h"

#include "platform/vcl/sysutils.h"
#include "qd/library_texts.h"
#include "qd/message_dialog.h"

#include <charconv>
#include <string>

namespace {

wchar_t decimal_separator() { return FormatSettings.DecimalSeparator; }

// The longest leading number of a text of digits, '-' and '.', as the C
// library reads it but independent of the process locale; 0 when none.
double leading_number(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text) {
        if (c > 127)
            break;
        narrow += static_cast<char>(c);
    }
    double value = 0;
    auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    (void)end;
    // A text such as "-" holds no number and gives 0; "12-3" gives 12, because parsing stops at
    // the second sign.
    return error == std::errc() ? value : 0.0;
}

// The bound with six decimals, the way the library's messages show it.
std::wstring six_decimals(double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error != std::errc())
        return L"";
    return std::wstring(buffer, end);
}

} // namespace

QD_number_edit::QD_number_edit(TComponent* owner) : QD_line_edit(owner)
{
    // The range has to come first, because set_text cleans its text by it.
    SetCharRange(L"0123456789-");
    set_text(L"0");
    SetAlignment(taRightJustify);
}

void QD_number_edit::set_text(const std::wstring& text) { set_value(update_value(text)); }

double QD_number_edit::get_value() { return update_value(Text()); }

void QD_number_edit::set_value(double value)
{
    // value_ is not touched here; it follows when the text is next read.
    std::wstring text = FormatFloat(format_, value);
    if (OnFormat)
        OnFormat(this, value, text);
    SetText(text);
}

void QD_number_edit::set_format(const std::wstring& format)
{
    format_ = format;
    // The value is read back from the text shown so far, so digits the old format dropped do not
    // return under the new one.
    set_value(get_value());
}

void QD_number_edit::set_char_range(const std::wstring& range)
{
    std::wstring r = range;
    if (!(ComponentState() & csDesigning)) {
        size_t pos = r.find(L',');
        if (pos == std::wstring::npos)
            pos = r.find(L'.');
        if (pos != std::wstring::npos)
            r[pos] = decimal_separator();
    }
    SetCharRange(r);
}

TRect QD_number_edit::fit_rect(TRect rect, bool shrink)
{
    if (shrink) {
        ++rect.Left;
        ++rect.Top;
        --rect.Right;
        --rect.Bottom;
    }
    return rect;
}

void QD_number_edit::remove_empty_places(std::wstring& text)
{
    const wchar_t sep = decimal_separator();
    const std::wstring& range = CharRange();
    // A range without the separator means whole numbers. The fraction is cut first, or the filter
    // below would turn "12.75" into 1275; the separator left at the end then falls to the filter,
    // giving "12".
    if (range.find(sep) == std::wstring::npos) {
        size_t pos = text.find(L',');
        if (pos == std::wstring::npos)
            pos = text.find(L'.');
        if (pos == std::wstring::npos)
            pos = text.find(sep);
        if (pos != std::wstring::npos)
            text.erase(pos + 1);
    }
    std::wstring kept;
    for (wchar_t c : text)
        if (range.empty() || range.find(c) != std::wstring::npos)
            kept += c;
    text = kept;
    // Cleaning is not an edit by the user, so the modified flag survives the rewrite.
    bool modified = Modified();
    SetText(text);
    SetModified(modified);
}

double QD_number_edit::update_value(std::wstring text)
{
    remove_empty_places(text);
    if (text.empty()) {
        value_ = 0;
        // An empty text counts as 0 with the decimals of entry, so emptying an edit that held 0
        // does not mark it as modified.
        decimals_ = entry_decimals_;
        return 0;
    }
    std::erase_if(text, [](wchar_t c) { return c == L'\u00A0' || c == L' '; });
    const wchar_t sep = decimal_separator();
    size_t pos = text.find(sep);
    if (pos == std::wstring::npos)
        pos = text.find(L'.');
    // Up to six typed decimals are counted, trailing zeros included: "3.14" has two and "3.1400"
    // four, a difference DoExit treats as modified although the value is equal.
    decimals_ = 0;
    if (pos != std::wstring::npos)
        for (size_t i = pos + 1; i < text.size() && decimals_ < 6 && text[i] >= L'0' && text[i] <= L'9'; ++i)
            ++decimals_;
    if (size_t first = text.find(sep); first != std::wstring::npos)
        text[first] = L'.';
    value_ = leading_number(text);
    return value_;
}

void QD_number_edit::check_char_range(wchar_t& key)
{
    const wchar_t sep = decimal_separator();
    // Both characters are mapped before the range check, so the range needs to hold just the
    // system's separator.
    if (key == L'.' || key == L',')
        key = sep;
    QD_standard_edit::check_char_range(key);
    if (key == sep && Text().find(sep) != std::wstring::npos)
        key = 0;
}

void QD_number_edit::show_bound_message(bool too_high, double bound)
{
    std::wstring text = qd_localized_text(too_high ? Qd_Text::editor_too_high_value : Qd_Text::editor_too_low_value);
    if (size_t pos = text.find(L"%lf"); pos != std::wstring::npos)
        text.replace(pos, 3, six_decimals(bound));
    show_message_dialog(text, qd_localized_text(Qd_Text::warning_error), 0);
}

bool QD_number_edit::check_value()
{
    bool check_it = true;
    bool result = true;
    if (OnPerformCheck)
        OnPerformCheck(this, check_it, result);
    // A handler that clears check_it has the last word through its result; otherwise the bounds
    // below are tested as well.
    if (!check_it)
        return result;
    if (min_ == 0 && max_ == 0)
        return true;
    // The tolerance is relative: it absorbs the last digits of a value
    // typed or computed at the bound.
    double value = get_value();
    if (value > max_) {
        // With a Max of 100 the limit is about 100.00000000001: 100.000000000005 snaps to 100,
        // while 100.1 brings the message and a refusal.
        if (value > max_ * 1.0000000000001) {
            show_bound_message(true, max_);
            return false;
        }
        set_value(max_);
    }
    // Read again, because snapping to Max has rewritten the text.
    value = get_value();
    if (value < min_) {
        if (value * 1.0000000000001 < min_) {
            show_bound_message(false, min_);
            return false;
        }
        set_value(min_);
        return result;
    }
    return result;
}

void QD_number_edit::DoEnter()
{
    bool modified = Modified();
    std::wstring text = Text();
    // Called for its effect on the control's text; the local copy is not used further.
    remove_empty_places(text);
    if (save_on_enter()) {
        entry_value_ = get_value();
        entry_decimals_ = decimals_;
    }
    QD_standard_edit::DoEnter();
    SetModified(modified);
}

void QD_number_edit::DoExit()
{
    if (Aborted() || check_value()) {
        // This read also refreshes value_ and decimals_, which the comparisons below depend on.
        set_value(get_value());
        SetModified(entry_value_ != value_ || entry_decimals_ != decimals_);
        modified_value_ = entry_value_ != value_;
        QD_standard_edit::DoExit();
        return;
    }
    if (!Visible())
        SetVisible(true);
    SetFocus();
    return_contents();
    // Stored separately because set_value changes the text alone.
    value_ = entry_value_;
    set_value(entry_value_);
}
