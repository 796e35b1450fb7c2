// The renderer projects every triangle through the camera (perspective or
// parallel), fills it with one shade of the object's colour taken from the
// angle between its face and the view direction, and keeps the nearest
// surface per pixel. It uses only doubles and fixed rules, so the same view
// gives the same pixels on every run.
#include "platform/host/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace teskar {

namespace {

using V = viewer::Vector3d;

V Sub(const V& a, const V& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const V& a, const V& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(const V& a, const V& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Zero stays zero here, and the callers test for that to detect parallel axes and triangles
// without area.
V Unit(const V& v)
{
    const double length = std::sqrt(Dot(v, v));
    return length > 0 ? V{v.x / length, v.y / length, v.z / length} : V{0, 0, 0};
}

// Half the vertical field of view of the perspective camera.
constexpr double HalfAngle = 0.3926990816987241;  // 22.5 degrees
// Perspective divides by depth, so a point at this depth or nearer, or behind the eye, is refused.
constexpr double NearPlane = 1e-3;

struct Projected {
    double x = 0, y = 0;  // pixels, y up from the bottom row
    double depth = 0;     // distance along the view direction
};

// Holds one picture while it is drawn. Construct it with the camera already set, call SetObject
// before that object's faces, Draw them in any order, and finish with CopyTo.
class Rasterizer {
public:
    Rasterizer(const Host& host, std::int32_t width, std::int32_t height, std::vector<std::uint64_t>* objects)
        : width_(width), height_(height), depth_(static_cast<std::size_t>(width) * height, std::numeric_limits<double>::infinity()),
          color_(static_cast<std::size_t>(width) * height, ViewBackground), objects_(objects)
    {
        // Id 0 marks pixels that no object covers. The map gets one entry per pixel in the same
        // order as the colours.
        if (objects_)
            objects_->assign(color_.size(), 0);
        const viewer::Camera& camera = host.view.camera;
        eye_ = camera.position;
        forward_ = Unit(camera.direction);
        right_ = Unit(Cross(forward_, camera.up));
        // Looking along the up vector leaves no sideways direction, so another axis stands in: Z
        // unless the view is nearly vertical, then Y.
        if (Dot(right_, right_) == 0)
            right_ = Unit(Cross(forward_, std::abs(forward_.z) < 0.9 ? V{0, 0, 1} : V{0, 1, 0}));
        up_ = Cross(right_, forward_);
        perspective_ = host.view.perspective;
        // Pixels per unit at depth 1: a height of 600 gives 300 / tan(22.5 degrees), about 724.
        focal_ = (height_ / 2.0) / std::tan(HalfAngle);
        // Chosen so that the model's middle appears at the size perspective would give it at that
        // distance: with height 600 and distance 10, about 72.4 pixels per unit. The eye must be
        // set before this, as ModelDistance reads it.
        if (!perspective_)
            parallelScale_ = (height_ / 2.0) / std::max(1e-9, ModelDistance(host) * std::tan(HalfAngle));
    }

    // The object whose faces come next.
    void SetObject(std::uint64_t id) { object_ = id; }

    void Draw(const viewer::Vector3d& a, const viewer::Vector3d& b, const viewer::Vector3d& c, std::uint32_t color)
    {
        const V normal = Unit(Cross(Sub(b, a), Sub(c, a)));
        // Corners on one line, or coinciding, give no normal and cover no pixels.
        if (Dot(normal, normal) == 0)
            return;
        // Two-sided light from the viewer, with an ambient part.
        const double light = 0.35 + 0.65 * std::abs(Dot(normal, forward_));
        const std::uint32_t shaded = Shade(color, light);
        Projected p[3];
        // There is no clipping: one refused corner drops the whole triangle.
        if (!Project(a, p[0]) || !Project(b, p[1]) || !Project(c, p[2]))
            return;
        Fill(p, shaded);
    }

    // Writes red, green, blue for each pixel, bottom row first and without row padding, so the
    // buffer must hold width * height * 3 bytes.
    void CopyTo(std::uint8_t* pixels) const
    {
        for (std::size_t i = 0; i < color_.size(); ++i) {
            pixels[i * 3] = static_cast<std::uint8_t>(color_[i] & 0xFF);
            pixels[i * 3 + 1] = static_cast<std::uint8_t>((color_[i] >> 8) & 0xFF);
            pixels[i * 3 + 2] = static_cast<std::uint8_t>((color_[i] >> 16) & 0xFF);
        }
    }

private:
    static std::uint32_t Shade(std::uint32_t color, double light)
    {
        std::uint32_t out = 0;
        // Each channel is scaled and rounded on its own so that none spills into its neighbour:
        // 180 at light 0.35 becomes 63.
        for (int shift = 0; shift < 24; shift += 8) {
            const double channel = static_cast<double>((color >> shift) & 0xFF) * light;
            out |= static_cast<std::uint32_t>(std::lround(std::clamp(channel, 0.0, 255.0))) << shift;
        }
        return out;
    }

    // The distance from the eye to the middle of the model, for the scale of
    // the parallel view.
    double ModelDistance(const Host& host) const
    {
        const Model* model = host.ModelOrNull();
        if (!model)
            return 1.0;
        V low{}, high{};
        bool any = false;
        auto take = [&](const V& v) {
            if (!any) {
                low = high = v;
                any = true;
            }
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        };
        // Hidden objects are measured as well, so hiding one does not change the scale of the
        // parallel view.
        for (const Object& object : model->Objects()) {
            for (const Box& box : object.boxes) {
                take(box.min);
                take(box.max);
            }
            for (const Triangle& t : object.triangles) {
                take(t.a);
                take(t.b);
                take(t.c);
            }
        }
        if (!any)
            return 1.0;
        const V middle{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
        // The lower limit of 1 keeps the scale from growing without bound as the eye nears the
        // middle.
        return std::max(1.0, std::sqrt(Dot(Sub(middle, eye_), Sub(middle, eye_))));
    }

    bool Project(const V& point, Projected& out) const
    {
        const V v = Sub(point, eye_);
        out.depth = Dot(v, forward_);
        const double x = Dot(v, right_), y = Dot(v, up_);
        // The parallel view accepts every point, even behind the eye, where the depth is negative
        // and still compares correctly.
        if (perspective_) {
            if (out.depth <= NearPlane)
                return false;
            out.x = width_ / 2.0 + x * focal_ / out.depth;
            out.y = height_ / 2.0 + y * focal_ / out.depth;
        } else {
            out.x = width_ / 2.0 + x * parallelScale_;
            out.y = height_ / 2.0 + y * parallelScale_;
        }
        return true;
    }

    // Fills the pixels whose centres lie inside the triangle (top-left rule
    // not needed: shared edges draw the same colour of one face or are
    // settled by depth).
    void Fill(const Projected (&p)[3], std::uint32_t color)
    {
        // Twice the signed area. Its sign depends on the winding, and dividing by it below makes
        // the weights positive inside the triangle either way.
        const double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(area) < 1e-12)
            return;
        // The bounding box is cut to the picture, so the loops stay within the buffers and run
        // zero times for a triangle wholly outside.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; ++y) {
            const double cy = y + 0.5;
            for (int x = x0; x <= x1; ++x) {
                const double cx = x + 0.5;
                // Each weight is the share of the triangle opposite its corner: 1 at that corner,
                // 0 on the far edge. The three sum to 1, and a negative one means the pixel's
                // centre lies outside.
                const double w0 = ((p[1].x - cx) * (p[2].y - cy) - (p[2].x - cx) * (p[1].y - cy)) / area;
                const double w1 = ((p[2].x - cx) * (p[0].y - cy) - (p[0].x - cx) * (p[2].y - cy)) / area;
                const double w2 = 1.0 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                // In perspective, 1 / depth is what changes evenly across the screen. Halfway
                // between depths 1 and 3 the surface is at 1 / (0.5 + 0.1667) = 1.5, not 2.
                double depth;
                if (perspective_)
                    depth = 1.0 / (w0 / p[0].depth + w1 / p[1].depth + w2 / p[2].depth);
                else
                    depth = w0 * p[0].depth + w1 * p[1].depth + w2 * p[2].depth;
                const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
                // At equal depth the surface drawn first stays. Depth, colour and id change
                // together, so the id map names the object whose colour shows.
                if (depth < depth_[at]) {
                    depth_[at] = depth;
                    color_[at] = color;
                    if (objects_)
                        (*objects_)[at] = object_;
                }
            }
        }
    }

    std::int32_t width_, height_;
    // Infinity until something is drawn there, so the first surface to reach a pixel passes the
    // depth test.
    std::vector<double> depth_;
    std::vector<std::uint32_t> color_;  // 0x00BBGGRR, bottom row first
    std::vector<std::uint64_t>* objects_;
    std::uint64_t object_ = 0;
    V eye_, forward_, right_, up_;
    bool perspective_ = true;
    double focal_ = 1.0;
    double parallelScale_ = 1.0;
};

// The colour an object shows: the one set by a plugin, else its own, else grey.
std::uint32_t ShownColor(const Host& host, const Object& object)
{
    // An entry counts even if its colour is 0, so black can be set this way, whereas 0 as the
    // object's own colour means none.
    auto set = host.display.colors.find(object.id);
    if (set != host.display.colors.end())
        return set->second & 0xFFFFFF;
    return object.color ? object.color & 0xFFFFFF : 0x00B4B4B4;
}

// The half-and-half mix of two colours.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b)
{
    // Channels are averaged apart so that no carry crosses over, and halves are dropped: 180 and
    // 255 give 217.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return out;
}

// Corners 0 to 3 go round the low z side and 4 to 7 lie above them in the same order. Each face
// lists its corners along its outline, so the split from first to third corner gives two triangles
// that cover it.
void DrawBox(Rasterizer& r, const Box& box, std::uint32_t color)
{
    const V& l = box.min;
    const V& h = box.max;
    const V c[8] = {{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z},
                    {l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}};
    static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    for (const auto& f : faces) {
        r.Draw(c[f[0]], c[f[1]], c[f[2]], color);
        r.Draw(c[f[0]], c[f[2]], c[f[3]], color);
    }
}

} // namespace

// Returns false, with pixels and the id map untouched, for an empty size or a null buffer. Without
// a model it succeeds and gives plain background.
bool RenderView(const Host& host, std::int32_t width, std::int32_t height, std::uint8_t* pixels, const RenderOptions& options)
{
    if (width <= 0 || height <= 0 || !pixels)
        return false;
    Rasterizer r(host, width, height, options.objects);
    std::set<std::uint64_t> selected;
    if (options.highlightSelection)
        selected.insert(host.display.selected.begin(), host.display.selected.end());
    if (const Model* model = host.ModelOrNull()) {
        for (const Object& object : model->Objects()) {
            // A skipped object covers nothing, so what lies behind it shows and can be picked.
            if (host.display.hidden.count(object.id))
                continue;
            std::uint32_t color = ShownColor(host, object);
            if (selected.count(object.id))
                color = Mix(color, SelectionHighlight);
            r.SetObject(object.id);
            for (const Box& box : object.boxes)
                DrawBox(r, box, color);
            for (const Triangle& t : object.triangles)
                r.Draw(t.a, t.b, t.c, color);
        }
    }
    r.CopyTo(pixels);
    return true;
}

} // namespace teskar
