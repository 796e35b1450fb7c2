/*
 * Shows the host's model as a cached picture and turns mouse input into camera moves, selection
 * changes and menu actions. A press starts a gesture, and the moves after it decide whether it is
 * a drag or, on release, a click. The handlers change state held by the host, then call Refresh,
 * which only marks the cache stale. Render rebuilds the picture and the map of object ids
 * together, at the next paint or as soon as ObjectAt or PointOf needs them, so a pick matches what
 * is drawn.
 */
#include "platform/host/model_view.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/host/host.h"
#include "platform/host/renderer.h"

namespace teskar {

namespace {

using V = viewer::Vector3d;

// The factor scales b first, so -1.0 turns this into a subtraction: Add(p, middle, -1.0) is the
// offset from the middle to p.
V Add(V a, V b, double f = 1.0) { return {a.x + b.x * f, a.y + b.y * f, a.z + b.z * f}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector becomes straight down instead of being divided by its length of 0.
V Unit(V v)
{
    double length = std::sqrt(Dot(v, v));
    return length > 0 ? V{v.x / length, v.y / length, v.z / length} : V{0, 0, -1};
}

// The middle of the model's geometry (the orbit's centre).
V ModelMiddle(const Host& host)
{
    const Model* model = host.ModelOrNull();
    V low{}, high{};
    bool any = false;
    // The first point sets both corners, so the zeros they start with cannot stretch the box
    // towards the origin.
    auto take = [&](const V& p) {
        low = any ? V{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)} : p;
        high = any ? V{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)} : p;
        any = true;
    };
    for (const Object& o : model ? model->Objects() : std::vector<Object>{}) {
        for (const Box& b : o.boxes) {
            take(b.min);
            take(b.max);
        }
        for (const Triangle& t : o.triangles) {
            take(t.a);
            take(t.b);
            take(t.c);
        }
    }
    // Without geometry both corners are still zero and the origin is the middle. Hidden objects
    // count too, so hiding something does not shift the orbit's centre.
    return {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
}

// A press and release closer than this is a click, not a drag.
constexpr int ClickSlack = 3;

} // namespace

ModelView::ModelView(Host& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName("teskar-model-view");
    setMinimumSize(200, 150);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ModelView::Refresh()
{
    stale_ = true;
    update();
}

void ModelView::Render() const
{
    // The cache depends on this flag and the size alone, so a change to the host's camera, colours
    // or selection shows only after Refresh or a resize.
    if (!stale_ && picture_.size() == size())
        return;
    stale_ = false;
    int w = std::max(1, width()), h = std::max(1, height());
    // Rows are packed at three bytes a pixel with no padding. QImage would otherwise expect rows
    // aligned to four bytes, so the row length is passed along: a width of 201 gives 603, not 604.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 3);
    RenderOptions options;
    options.highlightSelection = true;
    options.objects = &objects_;
    RenderView(host_, w, h, pixels.data(), options);
    // The renderer writes the bottom row first.
    picture_ = QImage(pixels.data(), w, h, w * 3, QImage::Format_RGB888).mirrored();
}

void ModelView::paintEvent(QPaintEvent*)
{
    Render();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void ModelView::resizeEvent(QResizeEvent* event)
{
    host_.view.rect = {0, 0, width(), height()};
    stale_ = true;
    QWidget::resizeEvent(event);
}

std::uint64_t ModelView::ObjectAt(QPoint point) const
{
    Render();
    int w = picture_.width(), h = picture_.height();
    if (point.x() < 0 || point.y() < 0 || point.x() >= w || point.y() >= h)
        return 0;
    // The id map starts at the bottom row while widget points count from the top: in a view 100
    // high, y = 0 reads row 99.
    return objects_[static_cast<std::size_t>(h - 1 - point.y()) * w + point.x()];
}

bool ModelView::PointOf(std::uint64_t id, QPoint& point) const
{
    Render();
    int w = picture_.width(), h = picture_.height();
    // The middle of the object's pixels, or the pixel of it nearest there.
    long long sx = 0, sy = 0, count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (objects_[static_cast<std::size_t>(h - 1 - y) * w + x] == id) {
                sx += x;
                sy += y;
                ++count;
            }
    if (count == 0)
        return false;
    // The mean can fall outside the object, for instance when it is L-shaped or partly covered, so
    // a second pass looks for the object's own pixel closest to it.
    QPoint middle(static_cast<int>(sx / count), static_cast<int>(sy / count));
    long long best = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (objects_[static_cast<std::size_t>(h - 1 - y) * w + x] == id) {
                long long d = 1LL * (x - middle.x()) * (x - middle.x()) + 1LL * (y - middle.y()) * (y - middle.y());
                // On equal distances the first pixel in reading order stays, which keeps the
                // answer the same for the same picture.
                if (best < 0 || d < best) {
                    best = d;
                    point = QPoint(x, y);
                }
            }
    return true;
}

void ModelView::mousePressEvent(QMouseEvent* event)
{
    pressed_ = last_ = event->position().toPoint();
    button_ = event->button();
    dragged_ = false;
}

void ModelView::mouseMoveEvent(QMouseEvent* event)
{
    if (button_ == Qt::NoButton)
        return;
    QPoint at = event->position().toPoint();
    // Once set, the flag lasts until the next press, so returning to the start does not turn a
    // drag into a click. After a press at (100, 100), (102, 101) is 3 away and still a click,
    // while (103, 101) is 4 away and starts the drag.
    if ((at - pressed_).manhattanLength() > ClickSlack)
        dragged_ = true;
    if (!dragged_)
        return;
    QPoint delta = at - last_;
    last_ = at;
    if (button_ == Qt::MiddleButton || (button_ == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)))
        Pan(delta);
    else if (button_ == Qt::LeftButton)
        Orbit(delta);
}

void ModelView::mouseReleaseEvent(QMouseEvent* event)
{
    Qt::MouseButton button = button_;
    button_ = Qt::NoButton;
    // A right drag moves nothing but still ends here, so no menu opens after it.
    if (dragged_ || event->button() != button)
        return;
    QPoint at = event->position().toPoint();
    if (button == Qt::LeftButton)
        Click(at, event->modifiers() & Qt::ControlModifier);
    else if (button == Qt::RightButton)
        OpenMenu(at);
}

void ModelView::wheelEvent(QWheelEvent* event)
{
    // One usual wheel notch reports 120: turning it forward gives 0.9 and moves closer, turning it
    // back gives about 1.11.
    Zoom(std::pow(0.9, event->angleDelta().y() / 120.0));
}

void ModelView::Click(QPoint point, bool add)
{
    std::uint64_t id = ObjectAt(point);
    std::vector<std::uint64_t> selection;
    // With Ctrl, an empty spot has id 0, which is not added, so a near miss does not lose the
    // selection.
    if (add) {
        selection = host_.display.selected;
        auto found = std::find(selection.begin(), selection.end(), id);
        if (found != selection.end())
            selection.erase(found);
        else if (id)
            selection.push_back(id);
    } else if (id) {
        selection = {id};
    }
    host_.SetSelection(selection);
    if (id)
        host_.SetCurrent(id);
    Refresh();
}

void ModelView::OpenMenu(QPoint point)
{
    // A right click on an object outside the selection selects it first.
    std::uint64_t id = ObjectAt(point);
    const auto& selected = host_.display.selected;
    if (id && std::find(selected.begin(), selected.end(), id) == selected.end()) {
        host_.SetSelection({id});
        host_.SetCurrent(id);
        Refresh();
    }
    // The pointer is a QPointer, so it is already null if the last menu deleted itself on closing,
    // and deleting null does nothing.
    delete menu_;
    menu_ = new QMenu(this);
    menu_->setObjectName("teskar-context-menu");
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    // The popup does not block, so the actions run later and read the selection as it is when they
    // are chosen.
    menu_->addAction("Zoom to selection", this, [this] {
        if (!host_.display.selected.empty())
            host_.ZoomTo(host_.display.selected.back());
        Refresh();
    });
    menu_->addAction("Hide selection", this, [this] {
        for (std::uint64_t object : host_.display.selected)
            host_.SetVisible(object, false);
        Refresh();
    });
    menu_->addAction("Show all", this, [this] {
        host_.SetVisible(AllObjectsId, true);
        Refresh();
    });
    std::vector<std::int32_t> buttons = host_.OpenContextMenu();
    if (!buttons.empty())
        menu_->addSeparator();
    for (std::int32_t button : buttons) {
        auto found = std::find_if(host_.ribbon.buttons.begin(), host_.ribbon.buttons.end(),
                                  [button](const RibbonButton& b) { return b.id == button; });
        // Ids without a matching ribbon button are left out, since the text, hint and picture come
        // from that button.
        if (found == host_.ribbon.buttons.end())
            continue;
        QString picture = QString::fromStdWString(found->smallImage.empty() ? found->image : found->smallImage);
        QAction* action = menu_->addAction(QIcon(picture), QString::fromStdWString(found->text));
        action->setToolTip(QString::fromStdWString(found->hint));
        connect(action, &QAction::triggered, this, [this, button] { host_.ClickButton(button); });
    }
    menu_->popup(mapToGlobal(point));
}

// Turns the view direction, then puts the camera back along it at the old distance, at least 1.
// The camera therefore ends up aimed at the model's middle, whatever earlier panning did. A drag
// of 100 pixels turns it by 1 radian.
void ModelView::Orbit(QPoint delta)
{
    viewer::Camera& camera = host_.view.camera;
    V middle = ModelMiddle(host_);
    V offset = Add(camera.position, middle, -1.0);
    double distance = std::sqrt(Dot(offset, offset));
    V direction = Unit(camera.direction);
    // Turn about the vertical, then tilt, keeping clear of straight up or down.
    double yaw = -delta.x() * 0.01, pitch = -delta.y() * 0.01;
    double c = std::cos(yaw), s = std::sin(yaw);
    direction = {direction.x * c - direction.y * s, direction.x * s + direction.y * c, direction.z};
    // The inner clamp keeps rounding from pushing the value outside what asin accepts. The outer
    // one stops at about 83 degrees, so the direction does not line up with the vertical up vector
    // set below.
    double tilt = std::clamp(std::asin(std::clamp(direction.z, -1.0, 1.0)) + pitch, -1.45, 1.45);
    double flat = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (flat > 0)
        direction = {direction.x / flat * std::cos(tilt), direction.y / flat * std::cos(tilt), std::sin(tilt)};
    camera.direction = direction;
    camera.up = {0, 0, 1};
    camera.position = Add(middle, direction, -std::max(distance, 1.0));
    Refresh();
}

void ModelView::Pan(QPoint delta)
{
    viewer::Camera& camera = host_.view.camera;
    V direction = Unit(camera.direction);
    V right = Unit(Cross(direction, camera.up));
    V up = Cross(right, direction);
    V offset = Add(camera.position, ModelMiddle(host_), -1.0);
    // The step grows with the distance, so a drag over the full height moves the camera by its
    // distance from the middle. The camera goes against the mouse, which makes the model follow
    // it.
    double step = std::sqrt(Dot(offset, offset)) / std::max(1, height());
    camera.position = Add(Add(camera.position, right, -delta.x() * step), up, delta.y() * step);
    Refresh();
}

void ModelView::Zoom(double factor)
{
    viewer::Camera& camera = host_.view.camera;
    V middle = ModelMiddle(host_);
    V offset = Add(camera.position, middle, -1.0);
    // Only the position changes, along the line through the middle: a factor of 0.9 brings a
    // distance of 20 to 18. The parallel view zooms too, because the renderer takes its scale from
    // this distance.
    camera.position = {middle.x + offset.x * factor, middle.y + offset.y * factor, middle.z + offset.z * factor};
    Refresh();
}

} // namespace teskar
