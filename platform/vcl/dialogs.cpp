/*
 * Runs open and save dialogs on Qt's own file dialog while keeping Win32 habits such as filter
 * strings, 1-based filter indexes and message boxes. Execute takes a choice from an installed
 * answer function or from RunDialog, completes the name through WithExtension and lets Acceptable
 * judge it, going round again until a name passes or the choice is cancelled. The object's fields
 * carry the choice between rounds, so a refused name is preselected when the Qt dialog reopens.
 */
#include "platform/vcl/dialogs.h"

#include "platform/win/activation.h"
#include "platform/win/message_box.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One answer function shared by all dialogs; while it is empty, Execute shows the real dialog.
std::function<bool(TOpenDialog&)>& TestAnswer()
{
    static std::function<bool(TOpenDialog&)> answer;
    return answer;
}

struct FilterItem {
    std::wstring description;
    std::wstring patterns;
};

// "text|*.a|text|*.b;*.c" into its items; a description without patterns is dropped.
std::vector<FilterItem> ParseFilter(const std::wstring& filter)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : filter) {
        if (c == L'|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The text after the last bar counts too, so an empty filter yields one part and therefore no
    // items.
    parts.push_back(part);
    std::vector<FilterItem> items;
    // Testing i + 1 keeps the pair in range: "A|*.a|B" has three parts and gives one item.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        items.push_back({parts[i], parts[i + 1]});
    return items;
}

// Qt's form of one filter item: "text (*.a *.b)".
QString QtFilter(const FilterItem& item)
{
    QString patterns = QString::fromStdWString(item.patterns);
    // Qt separates patterns by spaces, so "*.b; *.c" becomes "*.b *.c" once simplified() has
    // merged the doubled space.
    patterns.replace(';', ' ');
    return QString::fromStdWString(item.description) + " (" + patterns.simplified() + ")";
}

// The extension a filter item gives a bare name: its first pattern "*.ext", if concrete.
std::wstring FilterExtension(const FilterItem& item)
{
    // Without a semicolon find returns npos and substr takes the whole text. "*.htm;*.html" gives
    // "htm", while "*.*" gives nothing.
    std::wstring first = item.patterns.substr(0, item.patterns.find(L';'));
    if (first.size() > 2 && first.compare(0, 2, L"*.") == 0 && first.find_first_of(L"*?", 2) == std::wstring::npos)
        return first.substr(2);
    return {};
}

} // namespace

void TCommonDialog::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCommonDialog::DoClose()
{
    if (OnClose)
        OnClose(this);
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::SetTestAnswer(std::function<bool(TOpenDialog&)> answer) { TestAnswer() = std::move(answer); }

std::wstring TOpenDialog::WithExtension(const std::wstring& name) const
{
    // Whatever follows a dot inside the name counts as its extension, so "report.v2" stays as it
    // is.
    if (name.empty() || fs::path(name).has_extension())
        return name;
    std::vector<FilterItem> items = ParseFilter(FFilter);
    // An index below 1 means the first item; one past the end finds no item and falls through to
    // FDefaultExt.
    int index = FFilterIndex < 1 ? 1 : FFilterIndex;
    std::wstring ext;
    if (index <= static_cast<int>(items.size()))
        ext = FilterExtension(items[static_cast<std::size_t>(index - 1)]);
    if (ext.empty())
        ext = FDefaultExt;
    // The dot is added here, so FDefaultExt must come without one.
    return ext.empty() ? name : name + L"." + ext;
}

// A false result sends Execute back to ask for another name; answering No to the overwrite
// question does this too.
bool TOpenDialog::Acceptable(HWND parent)
{
    // With an error code exists() reports a failed query as false instead of throwing.
    std::error_code ec;
    bool exists = fs::exists(fs::path(FFileName), ec);
    if (IsSaveDialog() && FOptions.Contains(ofOverwritePrompt) && exists) {
        std::wstring text = FFileName + L" already exists.\nDo you want to replace it?";
        std::wstring caption = FTitle.empty() ? L"Save As" : FTitle;
        return MessageBoxW(parent, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    if (!IsSaveDialog() && FOptions.Contains(ofFileMustExist) && !exists) {
        std::wstring text = FFileName + L"\nFile not found.\nCheck the file name and try again.";
        std::wstring caption = FTitle.empty() ? L"Open" : FTitle;
        MessageBoxW(parent, text.c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

// Every cancelling path returns before the fields are written, so a cancelled dialog leaves the
// earlier choice intact.
bool TOpenDialog::RunDialog(HWND parent)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The overwrite question is asked here, the Win32 way, after the choice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The file types read as their descriptions alone, which often name
    // their patterns already; Qt matches on the patterns it is given.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Single-file opening also uses AnyFile, so a missing name gets through to Acceptable, which
    // applies ofFileMustExist.
    if (IsSaveDialog())
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(FOptions.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    if (!FTitle.empty())
        dialog.setWindowTitle(QString::fromStdWString(FTitle));

    std::vector<FilterItem> items = ParseFilter(FFilter);
    QStringList filters;
    for (const FilterItem& item : items)
        filters << QtFilter(item);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        int index = FFilterIndex < 1 || FFilterIndex > filters.size() ? 1 : FFilterIndex;
        dialog.selectNameFilter(filters[index - 1]);
    }
    fs::path current(FFileName);
    // The initial directory wins over the folder in FFileName; selectFile then gets the bare file
    // name, so it doesn't change the folder.
    if (!FInitialDir.empty())
        dialog.setDirectory(QString::fromStdWString(FInitialDir));
    else if (current.has_parent_path())
        dialog.setDirectory(QString::fromStdWString(current.parent_path().wstring()));
    if (!FFileName.empty())
        dialog.selectFile(QString::fromStdWString(current.filename().wstring()));

    QCheckBox* check = nullptr;
    if (!FCheckBoxCaption.empty()) {
        check = new QCheckBox(QString::fromStdWString(FCheckBoxCaption), &dialog);
        check->setObjectName("extraCheckBox");
        check->setChecked(FCheckBoxChecked);
        // The box takes a new row below the existing ones, across all columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount());
    }

    win::ActivationKeeper activation;
    const int shown = dialog.exec();
    // Restored before the result is examined, so accepting and cancelling both pass through here.
    activation.Restore();
    if (shown != QDialog::Accepted)
        return false;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FFiles->Clear();
    for (const QString& f : chosen)
        FFiles->Add(f.toStdWString());
    FFileName = chosen.first().toStdWString();
    if (!filters.isEmpty()) {
        // With the details hidden Qt names the chosen type by its description.
        const QString chosenType = dialog.selectedNameFilter();
        // The first match wins when descriptions repeat, and without a match FFilterIndex keeps
        // its value.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (chosenType == filters[static_cast<int>(i)] ||
                chosenType == QString::fromStdWString(items[i].description).simplified()) {
                FFilterIndex = static_cast<int>(i) + 1;
                break;
            }
    }
    if (check)
        FCheckBoxChecked = check->isChecked();
    return true;
}

bool TOpenDialog::Execute(HWND parent)
{
    DoShow();
    bool ok = false;
    for (;;) {
        ok = TestAnswer() ? TestAnswer()(*this) : RunDialog(parent);
        if (!ok)
            break;
        if (FFilterIndex < 1)
            FFilterIndex = 1;
        // The extension must be added before Acceptable runs, so that the existence check sees the
        // final name: "notes" with "*.txt" is checked as "notes.txt".
        FFileName = WithExtension(FFileName);
        // The list is rebuilt because the name may just have gained an extension.
        if (!FOptions.Contains(ofAllowMultiSelect)) {
            FFiles->Clear();
            FFiles->Add(FFileName);
        }
        if (Acceptable(parent))
            break;
    }
    DoClose();
    return ok;
}
