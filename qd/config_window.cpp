/*
 * Remembers where windows stood and puts them back. Each placement is a collection item keyed by
 * the window's id: store_window_config finds or adds the item and lets it read the form, and
 * apply_to_form later sets a form from it. The ClassInfo tables publish the fields by name, so
 * component streaming can save and load them.
 */
#include "qd/config_window.h"

#include "platform/vcl/published.h"
#include "platform/win/shell.h"

namespace {

// At least this much of a placed form stays on the desktop.
constexpr int kVisibleMargin = 100;

// Handles one axis. On a desktop from 0 to 1920, a form 800 wide with its edge at -900 is moved to
// -700, leaving 100 pixels in view; an edge at 1900 becomes 1820.
int keep_on_desktop(int edge, int size, int desktop_low, int desktop_high)
{
    if (edge + size - kVisibleMargin < desktop_low)
        return desktop_low - size + kVisibleMargin;
    if (edge + kVisibleMargin > desktop_high)
        return desktop_high - kVisibleMargin;
    return edge;
}

}  // namespace

std::string QD_window_config::apply_to_form(QD_placement_target& form) const
{
    // The size goes first because the position is limited by the width and height the form really
    // has.
    if (Width != QD_UNSET)
        form.set_width(Width);
    if (Height != QD_UNSET)
        form.set_height(Height);
    RECT desktop = form.desktop_rect();
    if (Left != QD_UNSET)
        form.set_left(keep_on_desktop(Left, form.get_width(), desktop.left, desktop.right));
    if (Top != QD_UNSET)
        form.set_top(keep_on_desktop(Top, form.get_height(), desktop.top, desktop.bottom));
    form.set_window_state(WindowState);
    return Data;
}

void QD_window_config::store(const QD_placement_target& form, const std::string& data)
{
    QD_form_placement placement;
    if (!form.get_window_placement(placement))
        return;
    if (placement.show_command == SW_SHOWNORMAL) {
        Left = form.get_left();
        Top = form.get_top();
        Width = form.get_width();
        Height = form.get_height();
    } else {
        // A maximized or minimized form's current bounds are not the ones to return to, so the
        // normal rectangle is used: 100 to 900 gives a width of 800.
        const RECT& r = placement.normal_position;
        Left = r.left;
        Top = r.top;
        Width = r.right - r.left;
        Height = r.bottom - r.top;
    }
    // A minimized window is stored as normal, so it does not come back minimized.
    WindowState = placement.show_command == SW_SHOWMAXIMIZED ? QD_WS_MAXIMIZED : QD_WS_NORMAL;
    Data = data;
}

void QD_window_config::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<QD_window_config*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    Id = other->Id;
    Left = other->Left;
    Top = other->Top;
    Width = other->Width;
    Height = other->Height;
    WindowState = other->WindowState;
    Data = other->Data;
}

const TClassInfo* QD_window_config::ClassInfo() const
{
    // The qualified call to the base ClassInfo bypasses virtual dispatch; a plain call would come
    // back into this function.
    static const TClassInfo info = TClassInfo::Of<QD_window_config>(
        "QD_window_config", this->TCollectionItem::ClassInfo(), [](auto& p) {
            p.AnsiString("Id", &QD_window_config::Id);
            // The edges carry no default, so they are always written.
            p.Integer("Left", &QD_window_config::Left);
            p.Integer("Top", &QD_window_config::Top);
            p.Integer("Width", &QD_window_config::Width);
            p.Integer("Height", &QD_window_config::Height);
            // The names stand in the order of the QD_WS_ numbers 0, 1 and 2.
            p.Enumeration("WindowState", &QD_window_config::WindowState, {"wsNormal", "wsMinimized", "wsMaximized"})
                .Default(QD_WS_NORMAL);
            p.AnsiString("Data", &QD_window_config::Data);
        });
    return &info;
}

QD_windows_config::QD_windows_config() : TCollection(CollectionItemClass<QD_window_config>()) {}

const TClassInfo* QD_windows_config::ClassInfo() const
{
    static const TClassInfo info("QD_windows_config", this->TCollection::ClassInfo());
    return &info;
}

QD_window_config* find_window_config(QD_windows_config* collection, const std::string& id)
{
    if (!collection)
        return nullptr;
    for (int i = 0; i < collection->Count(); ++i)
        if (collection->item(i)->Id == id)
            return collection->item(i);
    return nullptr;
}

void store_window_config(QD_windows_config* collection, const std::string& id, const QD_placement_target& form,
                         const std::string& data)
{
    if (!collection || id.empty())
        return;
    QD_window_config* item = find_window_config(collection, id);
    if (!item) {
        // The cast holds because the collection's constructor names QD_window_config as its item
        // class.
        item = static_cast<QD_window_config*>(collection->Add());
        item->Id = id;
    }
    item->store(form, data);
}
