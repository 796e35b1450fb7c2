// Model pictures through the in-process host and its renderer: the series
// of every view mode, the buffer-to-bitmap conversion and PNG encoding.
#include "base/screenshots.h"

#include "base/host_api.h"
#include "tests/support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr std::int32_t PluginId = 3;

// A red slab below the horizon and a blue one above, seen from the front in
// a parallel view: the bottom of every picture is red, the top blue.
const char* const TwoSlabs = R"({"objects": [
  {"id": 10, "entity": "IfcSlab", "color": "#ff0000", "geometry": {"boxes": [[-100, -5, -100, 100, 5, 0]]}},
  {"id": 11, "entity": "IfcSlab", "color": "#0000ff", "geometry": {"boxes": [[-100, -5, 0, 100, 5, 100]]}}]})";

// Binds the plugin side before each test and offers a fixed front view, so pixel positions can be
// worked out from the model's coordinates.
class ScreenShots : public lumora_test::HostFixture {
protected:
    void SetUp() override { BindPluginSide(); }

    // The camera stands at y = -10, before the slabs' front faces at y = -5, and looks along +y.
    // With z up, the slabs' common edge at z = 0 falls on the middle of the picture.
    void LookFromFront()
    {
        host.view.perspective = false;
        host.view.camera.position = {0, -10, 0};
        host.view.camera.direction = {0, 1, 0};
        host.view.camera.up = {0, 0, 1};
    }

    // Blue, green, red of a bitmap pixel.
    static std::string Pixel(TBitmap& bitmap, int x, int y)
    {
        // Pixels take four bytes, so x = 1 starts at byte 4; the fourth byte is not looked at.
        const auto* line = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
        return std::to_string(line[x * 4]) + "," + std::to_string(line[x * 4 + 1]) + "," + std::to_string(line[x * 4 + 2]);
    }
};

TEST_F(ScreenShots, FirstBufferRowIsTheBottomRowInBlueGreenRedOrder)
{
    LoadModelJson(TwoSlabs);
    LookFromFront();
    // One pixel wide and two high gives one pixel for each slab, so a swapped row order or colour
    // order shows up at once.
    std::unique_ptr<TBitmap> bitmap = ScreenShot(PluginId, 1, 2);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), 1);
    EXPECT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(Pixel(*bitmap, 0, 1), "0,0,255") << "bottom row: the buffer's first, red";
    EXPECT_EQ(Pixel(*bitmap, 0, 0), "255,0,0") << "top row: the buffer's second, blue";

    // The PNG holds the same picture.
    std::unique_ptr<TPngImage> png = PngScreenShot(PluginId, 1, 2);
    ASSERT_TRUE(png);
    TBitmap back;
    // Converting back to a bitmap lets the same Pixel helper read the PNG.
    png->AssignTo(back);
    EXPECT_EQ(Pixel(back, 0, 1), "0,0,255");
    EXPECT_EQ(Pixel(back, 0, 0), "255,0,0");
}

TEST_F(ScreenShots, RendererShowsColoursSetByPluginsAndHidesHiddenObjects)
{
    LoadModelJson(TwoSlabs);
    LookFromFront();
    // Object 10 is the lower slab, so the new colour is looked for in the bottom row, y = 3.
    set_object_color(PluginId, 10, 0x0000FF00, 0);  // green, 0x00BBGGRR
    std::unique_ptr<TBitmap> bitmap = ScreenShot(PluginId, 4, 4);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(Pixel(*bitmap, 0, 3), "0,255,0");
    // Object 11 is the upper slab; once hidden, the top row has nothing in front of the
    // background.
    host.SetVisible(11, false);
    bitmap = ScreenShot(PluginId, 4, 4);
    EXPECT_EQ(Pixel(*bitmap, 0, 0), "240,240,240") << "the background shows where the hidden slab was";

    // The same view renders the same pixels.
    std::vector<std::uint8_t> first(8 * 6 * 3), second(8 * 6 * 3);
    // The raw buffer takes three bytes per pixel, 8 * 6 * 3 = 144, unlike the four of the bitmap.
    ASSERT_TRUE(render_screenshot(PluginId, 8, 6, first.data()));
    ASSERT_TRUE(render_screenshot(PluginId, 8, 6, second.data()));
    EXPECT_EQ(first, second);
}

TEST_F(ScreenShots, NoPictureForAnEmptySize)
{
    LoadSampleModel();
    // A zero or negative size gives a null picture.
    EXPECT_FALSE(ScreenShot(PluginId, 0, 10));
    EXPECT_FALSE(ScreenShot(PluginId, 10, -1));
    host.log.Clear();
    // Left and right are both 10, so the view is 0 wide although it is 290 high.
    host.view.rect = {10, 10, 10, 300};
    EXPECT_TRUE(PngScreenShots(PluginId, ScreenShotFacades).empty());
    EXPECT_EQ(host.log.Count("set_direction_camera"), 5u) << "the camera series still runs";
    EXPECT_EQ(host.log.Count("render_screenshot"), 0u);
}

TEST_F(ScreenShots, UpVectorOfStraightViews)
{
    // When looking straight up or down, the z axis is parallel to the view and cannot serve as up,
    // so y takes over. The 1.5 shows that the direction need not have unit length, and the last
    // case that a slight tilt is enough to keep z.
    EXPECT_EQ(UpVector({0, 0, -1}).y, 1.0);
    EXPECT_EQ(UpVector({0, 0, 1.5}).y, 1.0);
    EXPECT_EQ(UpVector({0.1, 0, -0.99}).z, 1.0);
}

// The number of pictures expected from a view mode, and how often the host is called for it.
struct SeriesCase {
    std::int32_t mode;
    std::size_t pictures, commands, cameras, invalidates;
};

TEST_F(ScreenShots, SeriesOfEveryMode)
{
    // The isometric and facade series set one camera more than they take pictures. The unknown
    // modes 7 and -1 must yield no pictures and leave these host calls unused.
    const SeriesCase cases[] = {
        {ScreenShotCurrent, 1, 0, 0, 0},
        {ScreenShotDefault, 1, 5, 0, 0},
        {ScreenShotIsometric, 2, 3, 3, 3},
        {ScreenShotFacades, 4, 3, 5, 5},
        {ScreenShotOblique, 2, 9, 0, 0},
        {7, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0},
    };
    LoadSampleModel();
    host.view.rect = {0, 0, 80, 60};
    for (const SeriesCase& c : cases) {
        // Cleared for each mode, so the counts do not add up over the loop.
        host.log.Clear();
        PngImages pictures = PngScreenShots(PluginId, c.mode);
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(pictures.size(), c.pictures);
        EXPECT_EQ(host.log.Count("item_command"), c.commands);
        EXPECT_EQ(host.log.Count("set_direction_camera"), c.cameras);
        EXPECT_EQ(host.log.Count("invalidate"), c.invalidates);
        // Width and height are packed into one number, 80060, so a single comparison checks both.
        for (const auto& picture : pictures)
            EXPECT_EQ(picture->Width() * 1000 + picture->Height(), 80 * 1000 + 60);
    }
}

TEST_F(ScreenShots, IsometricCamerasLookDownWithTheZAxisUpAndTheViewComesBack)
{
    LoadSampleModel();
    host.view.rect = {0, 0, 40, 30};
    // A copy, because the series moves the host's camera while it runs.
    const viewer::Camera before = host.view.camera;
    PngScreenShots(PluginId, ScreenShotIsometric);
    // About 0.577, the size of each component of a unit vector along a cube's diagonal. Arg turns
    // it into the text form used in the call log.
    const std::string s = teskar::Arg(std::sqrt(3.0) / 3.0);
    const std::vector<std::string> cameras = CallTexts("set_direction_camera");
    ASSERT_EQ(cameras.size(), 3u);
    // The two pictures look down from opposite corners: x and y change sign between them, z stays
    // negative.
    EXPECT_NE(cameras[0].find("(0 0 0), (-" + s + " -" + s + " -" + s + "), (0 0 1)"), std::string::npos) << cameras[0];
    EXPECT_NE(cameras[1].find("(0 0 0), (" + s + " " + s + " -" + s + "), (0 0 1)"), std::string::npos) << cameras[1];
    // Two cameras were for pictures; after the third call the view must be back where it started.
    EXPECT_EQ(host.view.camera.direction.x, before.direction.x);
    EXPECT_EQ(host.view.camera.position.z, before.position.z);
    // Just the calls up to the first picture are compared. Framing has to come after the camera is
    // set, and the redraw before rendering.
    const std::vector<std::string> order = CallNames();
    // Each camera: set, frame the model, redraw, then the picture.
    const std::vector<std::string> expected = {"item_command", "item_command", "item_command", "get_direction_camera",
                                               "set_direction_camera", "get_all_objects_id", "zoom_to", "invalidate",
                                               "render_screenshot"};
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin() + 1, order.begin() + 1 + expected.size()), expected)
        << "the view rectangle is read first";
}

}  // namespace
