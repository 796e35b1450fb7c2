// The host window's model view: the renderer's picture of the model in the
// view state's colours with the selection highlighted. Dragging with the
// left button orbits, with the middle button (or Shift and the left) pans,
// the wheel zooms. A click selects the object under the mouse (Ctrl adds or
// removes it, an empty spot clears the selection); a right click opens the
// context menu with the host's items and the plugins' context buttons.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace teskar {

class Host;

class ModelView : public QWidget {
public:
    ModelView(Host& host, QWidget* parent);

    // The object drawn at a point of the view, 0 for none.
    std::uint64_t ObjectAt(QPoint point) const;
    // A point of the view where the object shows, as near its middle as
    // the picture allows; false when it does not show.
    bool PointOf(std::uint64_t id, QPoint& point) const;
    // The context menu while it is open.
    QMenu* ContextMenu() const { return menu_; }
    // Renders again at the next paint.
    void Refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Render() const;
    void Click(QPoint point, bool add);
    void OpenMenu(QPoint point);
    void Orbit(QPoint delta);
    void Pan(QPoint delta);
    void Zoom(double factor);

    Host& host_;
    mutable QImage picture_;
    mutable std::vector<std::uint64_t> objects_;  // bottom row first, as rendered
    mutable bool stale_ = true;
    QPoint pressed_, last_;
    Qt::MouseButton button_ = Qt::NoButton;
    bool dragged_ = false;
    QPointer<QMenu> menu_;
};

} // namespace teskar
