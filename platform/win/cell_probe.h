// A question a driver of the windows (the host's script) asks a grid's
// window through Qt, since it shares no code with the library the grid
// lives in: where a cell lies. Sent with QCoreApplication::sendEvent; a
// grid's window answers it with the cell's rectangle in widget coordinates.
#pragma once

#include <QEvent>
#include <QRect>

struct CellProbe : QEvent {
    // Fixed, so that every module of the process agrees on it.
    static constexpr QEvent::Type Kind = static_cast<QEvent::Type>(QEvent::User + 0x4C55);
    CellProbe(int col, int row) : QEvent(Kind), col(col), row(row) {}
    int col;
    int row;
    bool answered = false;  // the widget is a grid
    QRect rect;             // empty: the cell is not in view
};
