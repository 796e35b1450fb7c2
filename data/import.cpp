#include "data/import.h"

#include "platform/vcl/system.h"
#include "platform/win/locale.h"
#include "platform/xls/xls_read_write_ii5.h"
#include "base/host_api.h"
#include "base/plugin_base.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <new>

namespace {

// The text in upper or lower case by the rules of the user's language.
std::wstring ChangeCase(const std::wstring& text, bool upper)
{
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    const icu::Locale locale(GetUserLocale().name.c_str());
    if (upper)
        unicode.toUpper(locale);
    else
        unicode.toLower(locale);
    std::wstring result(static_cast<size_t>(unicode.countChar32()), L'\0');
    UErrorCode status = U_ZERO_ERROR;
    unicode.toUTF32(reinterpret_cast<UChar32*>(result.data()), static_cast<int32_t>(result.size()), status);
    return result;
}

std::wstring WithoutWhiteSpace(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text)
        if (!u_isspace(static_cast<UChar32>(c)))
            result += c;
    return result;
}

// Reads one data line. A column index of 0 for a field other than the
// element means that its title was not found: no column of the workbook
// holds that field (the header scan never assigns column A to one).
class LineReader {
public:
    LineReader(const TXLSWorksheet& sheet, int row) : sheet_(sheet), row_(row) {}
    std::wstring Text(std::int32_t col) const { return col > 0 ? sheet_.AsString(col, row_) : std::wstring(); }
    double Number(std::int32_t col) const { return col > 0 ? sheet_.AsFloat(col, row_) : 0.0; }

private:
    const TXLSWorksheet& sheet_;
    int row_;
};

std::int32_t UnitOfReference(const std::wstring& text)
{
    if (text.empty())
        return 0;
    // Lower-cased but not trimmed: " m2" is no unit.
    const std::wstring unit = ChangeCase(text, false);
    const wchar_t* const units[] = {L"u", L"m", L"m2", L"m3"};
    for (std::int32_t i = 0; i < 4; ++i)
        if (unit == units[i])
            return i;
    return 0;
}

}  // namespace

Import::Import(cpp::PluginBase& plugin, DataSheet& database) : plugin_(plugin), database_(database)
{
}

void Import::Run()
{
    const std::int32_t id = plugin_.PluginId();
    const std::wstring filter = plugin_.LocalizedText("open_xlsx_filter");
    set_open_dialog_params(id, filter.c_str(), 0);
    if (!open_file_dialog(id, 0))
        return;
    const wchar_t* chosen = get_open_dialog_file_nr(id, 0);
    const std::wstring file = chosen ? chosen : L"";
    try {
        Load(file);
    } catch (const EXLSReadError& e) {
        ShowError(plugin_.LocalizedText("import.invalid_format") + L"\n\n" + e.Message());
    } catch (const std::bad_alloc&) {
        // The fresh database is gone again; the previous one stays.
        ShowError(plugin_.LocalizedText("import.invalid_format") + L"\n\n" + plugin_.LocalizedText("error.out_of_memory"));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

void Import::ShowError(const std::wstring& text)
{
    message_box(plugin_.PluginId(), plugin_.Name().c_str(), text.c_str(), 16);
}

void Import::Load(const std::wstring& file)
{
    TXLSReadWriteII5 xls;
    xls.Filename = file;
    xls.Read();
    const TXLSWorksheet& sheet = xls.Sheets[0];
    if (!CheckHeader(sheet))
        return;

    // Read into a fresh database: the old one stays until this one is whole.
    DataSheet fresh;
    std::wstring lastElement;
    for (int r = 2; r <= sheet.LastRow(); ++r) {
        const LineReader line(sheet, r);
        const std::wstring bcca = line.Text(BCCA);
        if (bcca.empty())
            continue;
        DataRow row;
        const std::wstring element = sheet.AsString(elementIFC, r);
        if (!element.empty()) {
            row.elementIFC = element;
            lastElement = element;
        } else if (lastElement.empty()) {
            throw Exception(plugin_.LocalizedText("import.invalid_format"));
        } else {
            // A blank (merged) element cell repeats the element above.
            row.elementIFC = lastElement;
        }
        row.classLumora = line.Text(classLumora);
        row.BCCA = bcca;
        row.uniclass = line.Text(uniclass);
        row.unitOfRef = UnitOfReference(line.Text(unitOfRef));
        row.description = line.Text(description);
        row.CO2ref = line.Number(CO2ref);
        row.H2Oref = line.Number(H2Oref);
        row.energyRef = line.Number(energyRef);
        row.budgetRef = line.Number(budgetRef);
        fresh.rows.push_back(std::move(row));
    }
    // A workbook that yields no line at all (no BCCA title, or nothing below
    // the titles) would leave the user without the database they had.
    if (fresh.rows.empty()) {
        ShowError(plugin_.LocalizedText("import.no_rows"));
        return;
    }
    fresh.fileName = file;
    database_ = std::move(fresh);
}

bool Import::CheckHeader(const TXLSWorksheet& sheet)
{
    // A nested import (after a header question) starts from column A again.
    static_cast<ColumnNamesPosition&>(*this) = ColumnNamesPosition();
    const std::wstring elementTitle = plugin_.LocalizedText("txt_excel_elementIFC");
    for (int c = 1; c <= sheet.LastCol(); ++c)
        if (CompareHeader(sheet.AsString(c, headerRow), elementTitle))
            elementIFC = c;
    // Without a match this tests column A, where the element may stand too.
    if (!CompareHeader(sheet.AsString(elementIFC, headerRow), elementTitle)) {
        const std::int32_t answer = message_box(plugin_.PluginId(), plugin_.Name().c_str(),
                                                plugin_.LocalizedText("import.invalid_format").c_str(), 36);
        if (answer == 6)
            Run();
        return false;
    }

    struct Field {
        const char* key;
        std::int32_t ColumnNamesPosition::*column;
    };
    static const Field fields[] = {
        {"txt_excel_classLumora", &ColumnNamesPosition::classLumora},
        {"txt_excel_BCCA", &ColumnNamesPosition::BCCA},
        {"txt_excel_uniclass", &ColumnNamesPosition::uniclass},
        {"txt_excel_unitOfRef", &ColumnNamesPosition::unitOfRef},
        {"txt_excel_description", &ColumnNamesPosition::description},
        {"txt_excel_CO2ref", &ColumnNamesPosition::CO2ref},
        {"txt_excel_H2Oref", &ColumnNamesPosition::H2Oref},
        {"txt_excel_energyRef", &ColumnNamesPosition::energyRef},
        {"txt_excel_budgetRef", &ColumnNamesPosition::budgetRef},
    };
    std::wstring titles[std::size(fields)];
    for (size_t i = 0; i < std::size(fields); ++i)
        titles[i] = plugin_.LocalizedText(fields[i].key);
    for (int c = 1; c <= sheet.LastCol(); ++c) {
        const std::wstring header = sheet.AsString(c, headerRow);
        for (size_t i = 0; i < std::size(fields); ++i)
            if (CompareHeader(header, titles[i])) {
                this->*fields[i].column = c;  // the right-most match wins
                break;
            }
    }
    return true;
}

bool Import::CompareHeader(const std::wstring& cell, const std::wstring& title)
{
    return ChangeCase(WithoutWhiteSpace(cell), true) == ChangeCase(WithoutWhiteSpace(title), true);
}
