// Tool buttons with class-wide painters, image and caption areas, sizing and
// the drop-down part.
#include "qd/custom_button.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/menus.h"

#include <string>
#include <vector>

namespace {

// An image list with one 16 x 16 picture in blue.
TImageList* blue_images(TComponent* owner)
{
    // The owner frees the list along with itself, so a test needs to delete it only when it wants
    // to see how the button reacts.
    auto* list = new TImageList(owner, 16, 16);
    TBitmap picture(16, 16);
    picture.Canvas()->Brush()->SetColor(clBlue);
    picture.Canvas()->FillRect(TRect(0, 0, 16, 16));
    list->Add(&picture, nullptr);
    return list;
}

// Buttons are painted through hooks shared by the whole class, and painted records which hook ran
// and in what order. A test clears it before each repaint to see the calls of that repaint alone.
struct ToolButtons : ControlTest {
    std::vector<std::string> painted;
    void SetUp() override { ControlTest::SetUp(); }
    // The installed painters capture the fixture. Left in place, they would be called by the next
    // test's buttons after this object is gone.
    void TearDown() override
    {
        QD_custom_button::m_draw_normal = nullptr;
        QD_custom_button::m_draw_hover = nullptr;
        QD_custom_button::m_draw_down = nullptr;
        ControlTest::TearDown();
    }
    // Painters that record their state and fill the face in a colour.
    void install_painters()
    {
        // Builds one painter for each state; name and color are captured by value because the
        // returned function outlives this call.
        auto painter = [this](const char* name, TColor color) {
            return [this, name, color](QD_custom_button* b, TCanvas* c) {
                painted.push_back(name);
                c->Brush()->SetColor(color);
                c->FillRect(b->ClientRect());
            };
        };
        QD_custom_button::m_draw_normal = painter("normal", clRed);
        QD_custom_button::m_draw_hover = painter("hover", clLime);
        QD_custom_button::m_draw_down = painter("down", clBlue);
    }
};

TEST_F(ToolButtons, PaintersFollowTheButtonState)
{
    install_painters();
    auto* b = add<QD_custom_button>(10, 10, 60, 22);
    b->SetCaption(L"Run");
    // Called only for the repaint it causes; the pixel it returns is not needed.
    at(0, 0);
    EXPECT_EQ(painted, std::vector<std::string>{"normal"});

    painted.clear();
    b->set_selected(true);
    at(0, 0);
    EXPECT_EQ(painted, std::vector<std::string>{"hover"});

    painted.clear();
    b->set_selected(false);
    b->SetEnabled(false);
    at(0, 0);
    EXPECT_EQ(painted, std::vector<std::string>{"normal"}) << "the normal face covers image and caption";
    // TColor keeps red in its lowest byte, so 0x0000FF is the clRed of the normal painter.
    EXPECT_EQ(at(40, 21), 0x0000FFu);

    painted.clear();
    // The group index comes before SetDown because a VCL speed button in group 0 does not stay
    // down.
    b->SetGroupIndex(1);
    b->SetDown(true);
    at(0, 0);
    EXPECT_EQ(painted, std::vector<std::string>{"normal"}) << "down and disabled keeps the normal face";

    painted.clear();
    b->SetDownWhenDisabled(false);
    at(0, 0);
    EXPECT_EQ(painted, std::vector<std::string>{"normal"});
}

TEST_F(ToolButtons, WithoutPaintersOnlyImageAndCaptionArePainted)
{
    auto* b = add<QD_custom_button>(10, 10, 60, 22);
    TImageList* images = blue_images(form);
    b->setImageList(images);
    b->setImageIndex(0);
    EXPECT_EQ(at(11, 11), 0x00FFFFu) << "the face is the parent's";
    // The picture is centred in both directions: (60 - 16) / 2 = 22 and (22 - 16) / 2 = 3. Pixel
    // 22 is therefore the first blue one and pixel 21 still shows the background.
    EXPECT_EQ(at(10 + 22, 10 + 3), 0xFF0000u) << "without a caption the image is centred on the button";
    EXPECT_EQ(at(10 + 21, 10 + 3), 0x00FFFFu);
    b->SetCaption(L"Go");
    // The square at the left is as wide as the button is high, so the offset becomes (22 - 16) / 2
    // = 3 both ways.
    EXPECT_EQ(at(10 + 3, 10 + 3), 0xFF0000u) << "with a caption the image is centred in the square at the left";
}

TEST_F(ToolButtons, ImageAndCaptionAreas)
{
    auto* b = add<QD_custom_button>(0, 0, 80, 22);
    auto* menu = new TPopupMenu(form);
    TImageList* images = blue_images(form);
    // The drop-down part takes 10 pixels: from the right when horizontal (80 to 70), from the
    // bottom when vertical (22 to 12). With a caption the image gets only the 22-pixel square, and
    // without one it gets all that the menu leaves. The caption starts after the square as soon as
    // there is an image.
    struct Row {
        const char* name;
        bool image, caption, popup, vertical;
        TRect image_rect, caption_rect;
    } rows[] = {
        {"caption only", false, true, false, false, TRect(0, 0, 22, 22), TRect(0, 0, 80, 22)},
        {"image and caption", true, true, false, false, TRect(0, 0, 22, 22), TRect(22, 0, 80, 22)},
        {"image with menu", true, false, true, false, TRect(0, 0, 70, 22), TRect(22, 0, 70, 22)},
        {"vertical menu", true, false, true, true, TRect(0, 0, 80, 12), TRect(22, 0, 80, 12)},
    };
    for (const Row& r : rows) {
        // Every property is set in each pass, also back to nothing, so no row depends on the one
        // before it.
        b->setImageList(r.image ? images : nullptr);
        b->setImageIndex(r.image ? 0 : -1);
        b->SetCaption(r.caption ? L"Go" : L"");
        b->SetPopupMenu(r.popup ? menu : nullptr);
        b->SetVertical(r.vertical);
        EXPECT_EQ(b->getImageRect(), r.image_rect) << r.name;
        EXPECT_EQ(b->getCaptionRect(), r.caption_rect) << r.name;
        EXPECT_EQ(b->hasAnyImage(), r.image) << r.name;
        EXPECT_EQ(b->canDrawCaption(), r.caption) << r.name;
    }
}

TEST_F(ToolButtons, AutoSizeFollowsImageCaptionAndMenu)
{
    auto* b = add<QD_custom_button>(0, 0, 50, 22);
    TImageList* images = blue_images(form);
    b->setImageList(images);
    b->setImageIndex(0);
    b->SetAutoSize(true);
    EXPECT_EQ(b->Width(), 25) << "16 + (6 * 3) / 2";
    b->SetPopupMenu(new TPopupMenu(form));
    b->SetCaption(L"Go");
    // The canvas needs the button's font before measuring, or the expected width would come from
    // another font.
    b->Canvas()->SetFont(*b->Font());
    const int caption = b->Canvas()->TextWidth(L"Go");
    // The 25 pixels of the image part stay and the menu adds 12. Without the image the 25 shrinks
    // to 12, so the button gets 13 pixels narrower.
    EXPECT_EQ(b->Width(), caption + 25 + 12);
    b->setImageIndex(-1);
    EXPECT_EQ(b->Width(), caption + 12 + 12);
    // A separator has a fixed width, although the caption and the menu are still set.
    b->setSeparator(true);
    EXPECT_EQ(b->Width(), 8);
    delete images;
    EXPECT_EQ(b->ImageList(), nullptr) << "a freed image list is let go";
}

TEST_F(ToolButtons, DropDownPartOpensTheMenuWithoutClicking)
{
    auto* b = add<QD_custom_button>(10, 10, 60, 22);
    auto* menu = new TPopupMenu(form);
    b->SetPopupMenu(menu);
    TMenuItem source(nullptr);
    for (const wchar_t* caption : {L"One", L"Two"}) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        item->SetTag(7);
        source.Add(item);
    }
    b->setMenuItem(&source);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };

    // Two rounds show that the menu is rebuilt at each opening: appending would leave four items.
    // The answer is set before the click because the menu opens during it, and x = 55 lies in the
    // last 10 of the button's 60 pixels.
    for (int round = 0; round < 2; ++round) {
        ui_test::answer_popup(L"");
        ui_test::click(b, 55, 10);
        ui_test::process_events();
    }
    EXPECT_EQ(clicks, 0);
    ASSERT_EQ(menu->Items()->Count(), 2) << "copied afresh each time, not appended";
    EXPECT_EQ(menu->Items()->Items(1)->Caption(), L"Two");
    EXPECT_EQ(menu->Items()->Items(1)->Tag(), 7);

    ui_test::click(b, 10, 10);
    EXPECT_EQ(clicks, 1) << "a press outside the drop-down part clicks";

    b->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(55, 5));
    EXPECT_TRUE(b->dropDownHot);
    b->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(b->dropDownHot);
    // The source menu is a local that dies before the button does, so the button must let go of it
    // first.
    b->setMenuItem(nullptr);
}

} // namespace
