// The edit button as a person sees and uses it on every library edit: the
// drop-down face drawn over the edit, the edit's text kept out of it, and a
// click on it reaching the button's handler.
#include "qd/combo_edit.h"
#include "qd/multi_edit.h"
#include "qd/number_edit.h"
#include "qd/standard_edit.h"
#include "tests/qd/control_fixture.h"

#include "platform/win/frame_control.h"
#include "platform/win/syscolors.h"

#include <QImage>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace ui_test;

// The classic combo arrow face drawn alone on a bitmap of the button's size.
QImage reference_face(int width, int height)
{
    TBitmap bitmap(width, height);
    RECT r{0, 0, width, height};
    DrawFrameControl(bitmap.Canvas()->Handle(), &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = GetPixel(bitmap.Canvas()->Handle(), x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// Pixels of the rectangle that differ from the reference.
int differing(const QImage& grab, const TRect& at, const QImage& reference)
{
    int n = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            n += grab.pixel(at.Left + x, at.Top + y) != reference.pixel(x, y);
    return n;
}

// Pixels of the rectangle where red clearly dominates (the test's text colour).
int reddish(const QImage& grab, const TRect& r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            QRgb c = grab.pixel(x, y);
            n += qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 60;
        }
    return n;
}

const std::wstring long_text = L"88888888888888888888888888888888888888888888";

struct Kind {
    const char* name;
    std::function<TWinControl*(ControlTest&)> make;
    std::wstring text;
};
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

struct EditButtonFaces : ControlTest, ::testing::WithParamInterface<Kind> {};

template <class Edit>
TWinControl* make_edit(ControlTest& t, int height)
{
    auto* edit = t.add<Edit>(10, 10, 160, height);
    for (int i : {QD_COLOR_NORM_FRGR, QD_COLOR_ACTV_FRGR})
        edit->set_color(i, clRed);
    edit->set_color(QD_COLOR_NORM_BKGR, clWhite);
    edit->set_color(QD_COLOR_ACTV_BKGR, clWhite);
    edit->set_show_button(true);
    return edit;
}

QD_edit_button* button_of(TWinControl* edit)
{
    if (auto* e = dynamic_cast<QD_standard_edit*>(edit))
        return e->Button();
    return dynamic_cast<QD_multi_edit*>(edit)->Button();
}

// A click where a person clicks: on the widget that is under the point.
void click_through(TWinControl* control, int x, int y)
{
    RECT ca = control->client_area();
    QPoint at(x + ca.left, y + ca.top);
    QWidget* window = control->Handle();
    QWidget* under = window->childAt(at);
    QWidget* target = under ? under : window;
    QPoint local = target->mapFrom(window, at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
}

TEST_P(EditButtonFaces, TheFaceIsDrawnOverTheEditAndTheTextStaysOut)
{
    TWinControl* edit = GetParam().make(*this);
    auto* text_edit = dynamic_cast<TCustomEdit*>(edit);
    text_edit->SetText(GetParam().text);
    form->Show();
    edit->SetFocus();
    key(Qt::Key_End);
    process_events();
    QD_edit_button* button = button_of(edit);
    ASSERT_TRUE(button->Visible());
    const QImage image = grab(edit);
    save_png(edit, std::string("edit_button_") + GetParam().name + ".png");
    // The button in window pixels, less what lies under the edit's own border.
    RECT ca = edit->client_area();
    TRect r = button->BoundsRect();
    r.Offset(ca.left, ca.top);
    TRect inside(1, 1, image.width() - 1, image.height() - 1);
    TRect shown(std::max(r.Left, inside.Left), std::max(r.Top, inside.Top), std::min(r.Right, inside.Right),
                std::min(r.Bottom, inside.Bottom));
    ASSERT_GT(shown.Width(), 10);
    QImage face = reference_face(r.Width(), r.Height()).copy(shown.Left - r.Left, shown.Top - r.Top, shown.Width(),
                                                             shown.Height());
    EXPECT_EQ(differing(image, shown, face), 0) << "the button's rectangle shows the arrow face, pixel for pixel";

    // The text ends left of the button, also a short right-aligned text.
    RECT format{};
    edit->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    format.left += ca.left;
    format.right += ca.left;
    ASSERT_LE(format.right, r.Left);
    EXPECT_GT(reddish(image, TRect(format.right - 12, 2, format.right, r.Bottom - 2)), 10)
        << "the text runs up to the end of its rectangle";
    EXPECT_EQ(reddish(image, TRect(format.right, 0, r.Left, r.Bottom)), 0) << "and not beyond it";

    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    text_edit->SetSelStart(0);
    click_through(edit, button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
    process_events();
    EXPECT_EQ(clicks, 1) << "a click on the face reaches the button";
    EXPECT_EQ(text_edit->SelStart(), 0) << "and not the text under it";
}

INSTANTIATE_TEST_SUITE_P(
    AllEdits, EditButtonFaces,
    ::testing::Values(Kind{"line", [](ControlTest& t) { return make_edit<QD_line_edit>(t, 22); }, long_text},
                      Kind{"number", [](ControlTest& t) { return make_edit<QD_number_edit>(t, 22); }, L"12"},
                      Kind{"multi", [](ControlTest& t) { return make_edit<QD_multi_edit>(t, 40); }, long_text},
                      Kind{"combo", [](ControlTest& t) { return make_edit<QD_combo_edit>(t, 22); }, long_text}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

} // namespace
