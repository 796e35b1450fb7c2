// Stored window placements: one collection item per window, found by the
// window's id (its form name).
#pragma once

#include "platform/vcl/classes.h"
#include "platform/win/types.h"

#include <climits>
#include <string>

// Window states as the forms know them.
constexpr int QD_WS_NORMAL = 0;
constexpr int QD_WS_MINIMIZED = 1;
constexpr int QD_WS_MAXIMIZED = 2;

// A window's placement as the system keeps it.
struct QD_form_placement {
    int show_command = 0;       // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, ...
    RECT normal_position{};     // the rectangle of the window when shown normally
};

// What placing a window needs of a form; the form stand-in implements it.
class QD_placement_target {
public:
    virtual ~QD_placement_target() = default;
    virtual int get_left() const = 0;
    virtual int get_top() const = 0;
    virtual int get_width() const = 0;
    virtual int get_height() const = 0;
    virtual void set_left(int value) = 0;
    virtual void set_top(int value) = 0;
    virtual void set_width(int value) = 0;
    virtual void set_height(int value) = 0;
    virtual void set_window_state(int state) = 0;
    // The bounding rectangle of all monitors.
    virtual RECT desktop_rect() const = 0;
    // False when the window's placement cannot be read.
    virtual bool get_window_placement(QD_form_placement& placement) const = 0;
};

// The value of Left, Top, Width and Height that means "not stored".
constexpr int QD_UNSET = INT_MIN;

class QD_window_config : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;

    std::string Id;  // the key of the window (its form's name)
    int Left = QD_UNSET;
    int Top = QD_UNSET;
    int Width = QD_UNSET;
    int Height = QD_UNSET;
    int WindowState = QD_WS_NORMAL;
    std::string Data;  // a free text of the caller, stored with the placement

    // Sets the form's size and position where stored, keeping at least 100
    // pixels of it on the desktop, then its window state; the item's Data.
    std::string apply_to_form(QD_placement_target& form) const;
    // Takes the form's placement (its normal rectangle when it is maximized
    // or minimized) and the given data; nothing when the placement cannot
    // be read.
    void store(const QD_placement_target& form, const std::string& data);

    void Assign(TPersistent* source) override;
    const TClassInfo* ClassInfo() const override;
};

class QD_windows_config : public TCollection {
public:
    QD_windows_config();
    QD_window_config* item(int index) const { return static_cast<QD_window_config*>(Items(index)); }
    const TClassInfo* ClassInfo() const override;
};

// The first item whose Id equals the id exactly, or null.
QD_window_config* find_window_config(QD_windows_config* collection, const std::string& id);
// Nothing for an empty id; otherwise stores the form's placement in the item
// of that id, added when there is none.
void store_window_config(QD_windows_config* collection, const std::string& id, const QD_placement_target& form,
                         const std::string& data);
