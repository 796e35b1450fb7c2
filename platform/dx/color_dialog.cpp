/*
 * Runs the colour dialog, either as a modal Qt dialog or through an installed test answer. Execute
 * picks the path and brackets both with DoShow and DoClose. The colour and the custom list change
 * only on acceptance: RunDialog writes them back after OK, while the test path restores copies on
 * Cancel.
 */
#include "platform/dx/color_dialog.h"
#include "platform/win/activation.h"

#include <QColor>
#include <QColorDialog>
#include <QWidget>

#include <cwchar>

namespace {

// One answer shared by all dialogs, created on first use.
std::function<bool(TdxColorDialog&)>& TestAnswer()
{
    static std::function<bool(TdxColorDialog&)> answer;
    return answer;
}

// QRgb has the same 0xAARRGGBB layout, and fromRgba keeps the alpha that QColor's plain QRgb
// constructor ignores.
QColor qcolor(TdxAlphaColor c)
{
    return QColor::fromRgba(c);
}

TdxAlphaColor alpha_color(const QColor& c)
{
    return static_cast<TdxAlphaColor>(c.rgba());
}

} // namespace

TdxColorDialog::TdxColorDialog(TComponent* owner)
    : TCommonDialog(owner), FCustomColors(std::make_unique<TStringList>())
{
}

TdxColorDialog::~TdxColorDialog() = default;

void TdxColorDialog::SetTestAnswer(std::function<bool(TdxColorDialog&)> answer)
{
    TestAnswer() = std::move(answer);
}

std::wstring TdxColorDialog::ColorText(TdxAlphaColor color)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%08X", static_cast<unsigned>(color));
    return text;
}

// Writes color only on success, so a caller's default survives a bad line. Fewer than eight digits
// are accepted as the low ones: "FF" gives 0x000000FF, blue with alpha 0.
bool TdxColorDialog::ParseColorText(const std::wstring& text, TdxAlphaColor& color)
{
    if (text.empty() || text.size() > 8)
        return false;
    TdxAlphaColor value = 0;
    for (wchar_t c : text) {
        int digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else
            return false;
        // At most eight digits of four bits each, so nothing is shifted out of the 32 bits.
        value = value << 4 | static_cast<TdxAlphaColor>(digit);
    }
    color = value;
    return true;
}

bool TdxColorDialog::RunDialog(HWND parent)
{
    QColorDialog dialog(parent);
    dialog.setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    // Qt keeps one set of custom colours for the application: it is set
    // from this dialog's list every time, so that nothing of an earlier
    // dialog (or of a cancelled edit) carries over.
    for (int i = 0; i < CustomColorCount; ++i) {
        TdxAlphaColor c = 0xFFFFFFFF;
        if (i < FCustomColors->Count())
            ParseColorText(FCustomColors->Get(i), c);
        QColorDialog::setCustomColor(i, qcolor(c));
    }
    dialog.setCurrentColor(qcolor(FColor));
    win::ActivationKeeper activation;
    const int shown = dialog.exec();
    activation.Restore();
    if (shown != QDialog::Accepted)
        return false;
    FColor = alpha_color(dialog.currentColor());
    FCustomColors->Clear();
    for (int i = 0; i < CustomColorCount; ++i)
        FCustomColors->Add(ColorText(alpha_color(QColorDialog::customColor(i))));
    return true;
}

bool TdxColorDialog::Execute(HWND parent)
{
    DoShow();
    bool ok;
    if (TestAnswer()) {
        // Copied before the answer runs, because it edits this dialog directly.
        TdxAlphaColor color = FColor;
        TStringList custom;
        custom.Assign(FCustomColors.get());
        ok = TestAnswer()(*this);
        if (!ok) {
            FColor = color;
            FCustomColors->Assign(&custom);
        }
    } else {
        ok = RunDialog(parent);
    }
    DoClose();
    return ok;
}
