// A device context: GDI's drawing state on top of a QPainter (internal to the
// platform stand-ins). A DC paints into a bitmap selected into it, into a
// painter lent by a window being painted, or nowhere (measuring only).
#pragma once

#include "platform/win/gdi_objects.h"

#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <optional>
#include <vector>

class QWidget;

namespace win {

class DeviceContext {
public:
    // A memory DC (no bitmap yet: draws nothing until one is selected).
    DeviceContext();
    // A DC on a painter that the caller owns: device (0, 0) lies at origin of
    // the painter's device, and nothing outside clip (painter coordinates) is touched.
    DeviceContext(QPainter* painter, QPoint origin, const QRegion& clip, QWidget* window = nullptr);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    struct State {
        HPEN pen = nullptr;
        HBRUSH brush = nullptr;
        HFONT font = nullptr;
        COLORREF text_color = 0;
        COLORREF bk_color = 0xFFFFFF;
        int bk_mode = OPAQUE;
        int rop2 = R2_COPYPEN;
        UINT text_align = TA_LEFT | TA_TOP;
        COLORREF dc_brush_color = 0xFFFFFF;
        COLORREF dc_pen_color = 0;
        POINT position;
        POINT window_org;
        POINT viewport_org;
        POINT brush_org;
        std::optional<QRegion> clip; // device coordinates
    };

    State& state() { return state_; }
    QWidget* window() const { return window_; }
    bool memory() const { return memory_; }
    Bitmap* bitmap() const { return bitmap_; }

    HGDIOBJ select(HGDIOBJ object);
    int save();
    bool restore(int level);

    // Logical to device coordinates and back.
    QPoint to_device(QPoint p) const;
    QRect to_device(const QRect& r) const;
    QPoint to_logical(QPoint p) const;
    // The area that may be drawn, in device coordinates (surface, lent clip, DC clip).
    QRegion visible_region() const;

    // The painter, set up for drawing in logical coordinates with the DC's
    // clip; null when the DC has nothing to draw on.
    QPainter* begin();
    // Ends the painter on a selected bitmap (before the bitmap changes).
    void release_surface();
    // Forgets a lent painter (its paint has ended): the DC measures only.
    void detach_painter();

    const QFont& qfont() const;
    QPen qpen() const;
    Pen* pen() const { return as<Pen>(state_.pen, GdiObject::Kind::Pen); }
    Brush* brush() const { return as<Brush>(state_.brush, GdiObject::Kind::Brush); }
    // Fills a logical rectangle with a brush (solid, hatched, pattern) in the
    // DC's mode; with a shape, only the part of the rectangle inside it.
    void fill(const QRect& r, HBRUSH brush, const QPainterPath* shape = nullptr);
    // Plots the pixels of a one-pixel run list (logical) with the pen colour and mix mode.
    void composition_for_rop2();

private:
    void adopt(HGDIOBJ object);
    void drop(HGDIOBJ object);

    State state_;
    std::vector<State> saved_;
    // Per kind, the last object handed back by select after its deletion.
    HGDIOBJ handed_back_[3] = {nullptr, nullptr, nullptr};
    QPainter* painter_ = nullptr;
    QPainter own_painter_;
    QPoint origin_;
    std::optional<QRegion> lent_clip_;
    QWidget* window_ = nullptr;
    bool memory_ = false;
    Bitmap* bitmap_ = nullptr;
};

// The widget painting now, with its painter (set by the window bridge).
void set_window_painter(QWidget* window, QPainter* painter, QPoint client_origin, const QRegion& clip);
void clear_window_painter(QWidget* window);

} // namespace win
