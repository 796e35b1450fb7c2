// libFuzzer target of text layout: DrawTextW, the tagged text drawing and the
// cell text drawing over it, measuring and painting into a small bitmap. The
// first two bytes choose the format, the next two the rectangle; the rest is
// the text (UTF-8). Nothing crashes, and a measured height stays within what
// the line count allows.
#include "platform/win/utf8.h"
#include "qd/draw_html.h"
#include "qd/drawing.h"

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// The format bits the grid and the controls use.
constexpr UINT kFormatBits[] = {DT_CENTER,     DT_RIGHT,       DT_VCENTER,  DT_BOTTOM,       DT_WORDBREAK,
                                DT_SINGLELINE, DT_EXPANDTABS,  DT_NOCLIP,   DT_NOPREFIX,     DT_EDITCONTROL,
                                DT_END_ELLIPSIS, DT_HIDEPREFIX, DT_EXTERNALLEADING, DT_TABSTOP};

UINT format_from(std::uint16_t bits)
{
    UINT format = 0;
    for (std::size_t i = 0; i < std::size(kFormatBits); ++i)
        if (bits & (1u << i))
            format |= kFormatBits[i];
    return format;
}

struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(64, 48, 1, 24, nullptr);
    HFONT font;
    Surface()
    {
        LOGFONTW lf{};
        lf.lfHeight = -11;
        std::wcsncpy(lf.lfFaceName, L"DejaVu Sans", LF_FACESIZE - 1);
        font = CreateFontIndirectW(&lf);
        SelectObject(dc, bitmap);
        SelectObject(dc, font);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Kept to the end of the process: libFuzzer leaves through exit(), after
    // which Qt's own statics are gone.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    return 0;
}

// Fontconfig keeps its caches to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Surface& surface = *new Surface;
    if (size < 4)
        return 0;
    const UINT format = format_from(static_cast<std::uint16_t>(data[0] | data[1] << 8));
    const int width = data[2] % 80;
    const int height = data[3] % 60;
    const std::wstring text = win::FromUtf8(std::string(reinterpret_cast<const char*>(data) + 4, size - 4));
    const int length = static_cast<int>(text.size());

    RECT measured{0, 0, width, height};
    const int h = DrawTextW(surface.dc, text.c_str(), length, &measured, format | DT_CALCRECT);
    TEXTMETRICW tm{};
    GetTextMetricsW(surface.dc, &tm);
    const int most = (length + 1) * (tm.tmHeight + tm.tmExternalLeading);
    if (h != measured.bottom - measured.top || h < 0 || h > most)
        std::abort();
    RECT drawn{2, 2, 2 + width, 2 + height};
    DrawTextW(surface.dc, text.c_str(), length, &drawn, format);

    RECT tagged{0, 0, width, height};
    DrawHTML(surface.dc, text.c_str(), length, &tagged, format | DT_CALCRECT);
    tagged = {1, 1, 1 + width, 1 + height};
    DrawHTML(surface.dc, text.c_str(), length, &tagged, format);

    const std::wstring cell = std::wstring(1, UTF_TEXT_MARK) + text;
    const RECT box{0, 0, width, height};
    draw_cell_text(surface.dc, 4, 0, box, text, format);
    draw_cell_text(surface.dc, 4, 0, box, cell, format | DT_CALCRECT);
    draw_cell_text(surface.dc, 4, 0, box, cell, format);
    return 0;
}
