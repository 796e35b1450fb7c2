// The clipboard on Qt's.
#include "platform/vcl/clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

// A null clipboard reads as an empty string, the same as one without text.
std::wstring TClipboard::AsText() const
{
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text().toStdWString() : std::wstring();
}

void TClipboard::SetAsText(const std::wstring& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(QString::fromStdWString(text));
}

bool TClipboard::HasFormat(unsigned format) const
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c || !c->mimeData())
        return false;
    // Both text formats give the same answer because Qt keeps a single Unicode text. Other format
    // numbers yield false, even when the clipboard holds data of another kind.
    return (format == CF_TEXT || format == CF_UNICODETEXT) && c->mimeData()->hasText();
}

void TClipboard::Clear()
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->clear();
}
