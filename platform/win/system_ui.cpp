/*
 * Supplies the stock icons, their drawing and the non-client metrics from fixed values and the
 * palette of GetSysColor. LoadIconW paints an icon the first time its id is asked for and hands
 * out the same bitmap from then on, which DrawIcon copies into a device context.
 * SystemParametersInfoW fills in fixed sizes and one font for all the text fields.
 */
#include "platform/win/system_ui.h"

#include "platform/win/gdi_objects.h"
#include "platform/win/syscolors.h"

#include <QPainter>
#include <QPainterPath>
#include <cwchar>
#include <map>
#include <memory>

namespace {

// A 32 x 32 picture: a disc or a triangle with a sign on the button face.
std::unique_ptr<win::Bitmap> make_icon(int id)
{
    auto icon = std::make_unique<win::Bitmap>();
    icon->image = QImage(32, 32, QImage::Format_RGB32);
    // The face colour is read when the icon is made, so a later SetSysColors does not change an
    // icon already loaded.
    icon->image.fill(win::qcolor(GetSysColor(COLOR_BTNFACE)));
    QPainter p(&icon->image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are filled without an outline; the pen set after the switch is for the sign alone.
    p.setPen(Qt::NoPen);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    QString sign;
    switch (id) {
    case 32513: p.setBrush(QColor(0xD0, 0x20, 0x20)); p.drawEllipse(1, 1, 30, 30); sign = QStringLiteral("\u00D7"); break;
    case 32514: p.setBrush(QColor(0x20, 0x60, 0xC0)); p.drawEllipse(1, 1, 30, 30); sign = QStringLiteral("?"); break;
    case 32515: {
        QPainterPath triangle;
        triangle.moveTo(16, 1);
        triangle.lineTo(31, 30);
        triangle.lineTo(1, 30);
        triangle.closeSubpath();
        p.setBrush(QColor(0xF0, 0xC0, 0x20));
        p.drawPath(triangle);
        sign = QStringLiteral("!");
        break;
    }
    case 32516: p.setBrush(QColor(0x20, 0x60, 0xC0)); p.drawEllipse(1, 1, 30, 30); sign = QStringLiteral("i"); break;
    // Id 32512 comes here and gets a plain white box with no sign.
    default: p.setBrush(Qt::white); p.drawRect(2, 4, 28, 24); break;
    }
    p.setPen(id == 32515 ? Qt::black : Qt::white);
    p.drawText(QRect(0, 2, 32, 30), Qt::AlignCenter, sign);
    return icon;
}

} // namespace

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    // The name carries a number in pointer form and is not read as text.
    const auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    if (instance || id < 32512 || id > 32516)
        return nullptr;
    // The system's own icons: made once, kept for the process.
    static std::map<int, std::unique_ptr<win::Bitmap>> icons;
    // The map keeps ownership of the bitmap, so a caller must not delete the handle it gets.
    std::unique_ptr<win::Bitmap>& icon = icons[id];
    if (!icon)
        icon = make_icon(id);
    return icon.get();
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    // An icon is a bitmap here; a handle of another kind is refused before anything is drawn.
    if (!dc || !win::as<win::Bitmap>(icon, win::GdiObject::Kind::Bitmap))
        return FALSE;
    HDC source = CreateCompatibleDC(dc);
    SelectObject(source, icon);
    // Copies the whole 32 x 32 square, background included, so nothing of the target shows through
    // around the shape.
    BitBlt(dc, x, y, 32, 32, source, 0, 0, SRCCOPY);
    DeleteDC(source);
    return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT /*param*/, void* data, UINT /*win_ini*/)
{
    if (action != SPI_GETNONCLIENTMETRICS || !data)
        return FALSE;
    auto* metrics = static_cast<NONCLIENTMETRICSW*>(data);
    // The caller must set cbSize before the call; on a different size nothing is written.
    if (metrics->cbSize != sizeof(NONCLIENTMETRICSW))
        return FALSE;
    LOGFONTW font;
    // By the Windows convention a negative height measures the characters, not the whole cell.
    font.lfHeight = -11;
    std::wcscpy(font.lfFaceName, L"Tahoma");
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = metrics->iScrollHeight = 17;
    metrics->iCaptionWidth = metrics->iCaptionHeight = 22;
    metrics->iSmCaptionWidth = metrics->iSmCaptionHeight = 22;
    metrics->iMenuWidth = metrics->iMenuHeight = 19;
    metrics->lfCaptionFont = metrics->lfSmCaptionFont = metrics->lfMenuFont = font;
    metrics->lfStatusFont = metrics->lfMessageFont = font;
    metrics->iPaddedBorderWidth = 0;
    return TRUE;
}
