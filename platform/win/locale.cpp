/*
 * Keeps the user's locale settings, filled from ICU data, and offers locale-aware comparison and
 * conversion to and from Windows-1250 text. One object, created on first use, holds the settings,
 * the collators made from the locale's name, and the listeners. Setting a new locale discards the
 * collators and then calls the listeners, so they already see the new settings. The byte
 * conversions do not follow the locale; they share one converter. Neither shared object is locked,
 * so calls must not overlap between threads.
 */
#include "platform/win/locale.h"

#include <unicode/coll.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cwchar>
#include <memory>

namespace {

// Walks by code point, not by UTF-16 unit: a surrogate pair becomes a single wchar_t and moves the
// index by 2.
std::wstring to_wide(const icu::UnicodeString& text)
{
    std::wstring out;
    out.reserve(static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        out.push_back(static_cast<wchar_t>(c));
        i += U16_LENGTH(c);
    }
    return out;
}

// A negative length means that the text ends with a zero. The cast reads wchar_t as UChar32, which
// requires a platform where wchar_t is 32 bits wide, such as Linux.
icu::UnicodeString to_icu(const wchar_t* text, int length)
{
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text), length);
}

// Pads with empty strings where ICU has fewer entries, so callers can index all the wanted names.
std::vector<std::wstring> names(const icu::UnicodeString* list, int32_t count, int32_t first, int32_t wanted)
{
    std::vector<std::wstring> out;
    for (int32_t i = first; i < first + wanted; ++i)
        out.push_back(i < count ? to_wide(list[i]) : std::wstring());
    return out;
}

// The two ICU sources can fail independently. Without number symbols the separators keep the
// values a new UserLocale starts with.
UserLocale make_locale(const std::string& name)
{
    UserLocale locale;
    locale.name = name;
    icu::Locale icu_locale(name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu_locale, status);
    if (U_SUCCESS(status)) {
        // A separator is kept as one character, so only the first code point of ICU's string is
        // used.
        auto first_char = [](const icu::UnicodeString& s, wchar_t fallback) {
            return s.length() > 0 ? static_cast<wchar_t>(s.char32At(0)) : fallback;
        };
        locale.decimal_separator = first_char(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol), L'.');
        locale.thousand_separator = first_char(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol), L',');
    }
    // ICU calls do nothing when handed a failed status, so an earlier failure must be cleared or
    // the dates would be lost too.
    status = U_ZERO_ERROR;
    icu::DateFormatSymbols dates(icu_locale, status);
    if (U_SUCCESS(status)) {
        int32_t count = 0;
        using S = icu::DateFormatSymbols;
        // The list belongs to the symbols object and count is overwritten by each call, so each
        // list is copied before the next one is fetched.
        const icu::UnicodeString* list = dates.getMonths(count, S::STANDALONE, S::WIDE);
        locale.long_month_names = names(list, count, 0, 12);
        list = dates.getMonths(count, S::STANDALONE, S::ABBREVIATED);
        locale.short_month_names = names(list, count, 0, 12);
        // ICU's weekday lists start with an empty entry; Sunday is index 1.
        list = dates.getWeekdays(count, S::STANDALONE, S::WIDE);
        locale.long_day_names = names(list, count, 1, 7);
        list = dates.getWeekdays(count, S::STANDALONE, S::ABBREVIATED);
        locale.short_day_names = names(list, count, 1, 7);
    } else {
        // Keeps the 12 and 7 entries of the successful case, so that indexing by month or weekday
        // stays valid.
        locale.long_month_names.assign(12, std::wstring());
        locale.short_month_names.assign(12, std::wstring());
        locale.long_day_names.assign(7, std::wstring());
        locale.short_day_names.assign(7, std::wstring());
    }
    return locale;
}

// The collators depend on the locale's name, so each assignment to locale must be followed by
// changed().
struct LocaleState {
    UserLocale locale;
    // Collators by strength and numeric mode, made on first use.
    std::unique_ptr<icu::Collator> exact;
    std::unique_ptr<icu::Collator> ignore_case;
    std::unique_ptr<icu::Collator> logical;
    std::vector<std::function<void()>> listeners;

    LocaleState()
    {
        // An unset variable and an empty one both select en_US.
        const char* env = std::getenv("LUMORA_LOCALE");
        locale = make_locale(env && *env ? env : "en_US");
    }

    icu::Collator* collator(bool case_insensitive, bool numeric)
    {
        // Numeric mode has a single slot whatever the case flag says, which makes three collators
        // in all.
        std::unique_ptr<icu::Collator>& slot = numeric ? logical : case_insensitive ? ignore_case : exact;
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            slot.reset(icu::Collator::createInstance(icu::Locale(locale.name.c_str()), status));
            if (U_FAILURE(status) || !slot) {
                // The slot is left empty after a failure, so the next comparison tries again.
                slot.reset();
                return nullptr;
            }
            // Secondary strength ignores case but still tells accented letters apart; tertiary
            // also separates upper from lower case.
            slot->setStrength(case_insensitive || numeric ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
            // Digit runs compare by value, which puts file2 before file10.
            if (numeric)
                slot->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
        return slot.get();
    }

    // The collators go first, so a listener that sorts again gets new ones. A listener must not
    // add another one from here, since growing the vector would invalidate the running loop.
    void changed()
    {
        exact.reset();
        ignore_case.reset();
        logical.reset();
        for (auto& listener : listeners)
            listener();
    }
};

LocaleState& state()
{
    static LocaleState instance;
    return instance;
}

int sign(UCollationResult result)
{
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

UConverter* ansi_converter()
{
    // Opened once and kept until the program ends. If opening fails the pointer stays null, and
    // both conversions handle only ASCII properly by themselves.
    static std::unique_ptr<UConverter, void (*)(UConverter*)> converter(
        [] {
            UErrorCode status = U_ZERO_ERROR;
            UConverter* c = ucnv_open("windows-1250", &status);
            return U_SUCCESS(status) ? c : nullptr;
        }(),
        ucnv_close);
    return converter.get();
}

}  // namespace

// The reference stays valid, but its contents change with the next SetUserLocale.
const UserLocale& GetUserLocale()
{
    return state().locale;
}

void SetUserLocale(const std::string& name)
{
    state().locale = make_locale(name);
    state().changed();
}

void SetUserLocale(const UserLocale& locale)
{
    state().locale = locale;
    state().changed();
}

void AddUserLocaleListener(std::function<void()> listener)
{
    state().listeners.push_back(std::move(listener));
}

// Answers 1, 2 or 3 for less, equal or greater, which is the sign shifted by 2; this leaves 0 free
// to report a failure.
int CompareStringW(DWORD, DWORD flags, const wchar_t* a, int a_length, const wchar_t* b, int b_length)
{
    if (!a || !b)
        return 0;
    icu::Collator* collator = state().collator((flags & NORM_IGNORECASE) != 0, (flags & SORT_DIGITSASNUMBERS) != 0);
    if (!collator)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compare(to_icu(a, a_length), to_icu(b, b_length), status);
    if (U_FAILURE(status))
        return 0;
    return sign(result) + 2;
}

// A null string compares as an empty one.
int StrCmpLogicalW(const wchar_t* a, const wchar_t* b)
{
    icu::Collator* collator = state().collator(true, true);
    if (!collator)
        return std::wcscmp(a ? a : L"", b ? b : L"") < 0 ? -1 : 1;
    UErrorCode status = U_ZERO_ERROR;
    return sign(collator->compare(to_icu(a ? a : L"", -1), to_icu(b ? b : L"", -1), status));
}

std::wstring AnsiToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    UConverter* converter = ansi_converter();
    for (unsigned char byte : text) {
        // ASCII is the same in both encodings and skips the converter. Without a converter, higher
        // bytes are widened unchanged.
        if (byte < 0x80 || !converter) {
            out.push_back(static_cast<wchar_t>(byte));
            continue;
        }
        UChar unit = 0;
        UErrorCode status = U_ZERO_ERROR;
        const char* in = reinterpret_cast<const char*>(&byte);
        int32_t n = ucnv_toUChars(converter, &unit, 1, in, 1, &status);
        // The one-unit buffer has no room for a terminating zero. ICU reports that as a mere
        // warning, so a count of 1 is a good result.
        out.push_back(n == 1 && status != U_BUFFER_OVERFLOW_ERROR ? static_cast<wchar_t>(unit) : L'?');
    }
    return out;
}

// Each wide character gives exactly one byte, so positions in the two strings correspond.
std::string WideToAnsi(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    UConverter* converter = ansi_converter();
    for (wchar_t c : text) {
        if (c < 0x80 || !converter) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
            continue;
        }
        char byte = 0;
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString one = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(&c), 1);
        // Each character starts from a clean converter, so nothing left by the one before can
        // affect it.
        ucnv_reset(converter);
        // Unmappable characters must not turn into the converter's own substitute silently.
        ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(converter, &byte, 1, one.getBuffer(), one.length(), &status);
        // With the stop callback an unmappable character ends in an error status, which becomes a
        // question mark here.
        out.push_back(U_SUCCESS(status) && n == 1 ? byte : '?');
    }
    return out;
}
