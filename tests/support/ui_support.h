// Test support for controls: grabbing to images and PNG files, input as a
// person gives it, and answering modal forms and popup menus without blocking.
#pragma once

#include "platform/vcl/forms.h"

#include <QImage>
#include <functional>
#include <string>

namespace ui_test {

// Makes the QApplication when no host or test main made one.
void ensure_application();
// Paints the control into an image; pixels it does not paint stay magenta.
QImage grab(TWinControl* control);
constexpr QRgb untouched = 0xFFFF00FF;
bool save_png(TWinControl* control, const std::string& path);
// The pixel at a point of an image as a COLORREF.
COLORREF pixel(const QImage& image, int x, int y);
// The brightness of a colour, 0 (black) to 255 (white).
int luminance(COLORREF color);
// The brightness of the darkest pixel in a rectangle of the image: the core
// of a text drawn there.
int darkest(const QImage& image, const TRect& rect);

// Mouse input at a point of the control's client area.
void click(TControl* control, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void double_click(TControl* control, int x, int y);
// Wheel turned by delta (120 a notch; touchpads give less) over the control.
void wheel(TControl* control, int delta);
// A key pressed and released on the focused widget (Qt key and modifiers).
void key(int qt_key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});
// Types the text into the focused widget.
void type(const QString& text);
// Lets pending events and posted messages run.
void process_events();

// Runs answer on the next modal form once its loop runs.
void answer_modal(std::function<void(TCustomForm*)> answer);
// Picks the item with that caption in the next popup menu (empty: closes it).
void answer_popup(const std::wstring& caption);
// Presses the button with that text in the next Qt message box and keeps its text.
void answer_message_box(std::wstring* text_out);

} // namespace ui_test
