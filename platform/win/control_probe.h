// A question a driver of the windows (the host's script) asks a control's
// window through Qt, since it shares no code with the library the control
// lives in: is there a control of this name, or a graphic control or a
// part of a control (a page control's tab) with this caption, and what
// does a person see of it. Sent with QCoreApplication::sendEvent to each
// widget of a window; the window of the control answers.
#pragma once

#include <QEvent>
#include <QRect>
#include <QString>

struct ControlProbe : QEvent {
    // Fixed, so that every module of the process agrees on it.
    static constexpr QEvent::Type Kind = static_cast<QEvent::Type>(QEvent::User + 0x4C56);
    // byCaption: the caption without '&' marks, else the control's name.
    ControlProbe(QString wanted, bool byCaption, bool hiddenToo)
        : QEvent(Kind), wanted(std::move(wanted)), byCaption(byCaption), hiddenToo(hiddenToo)
    {
    }
    QString wanted;
    bool byCaption;
    bool hiddenToo;   // a hidden control answers too

    bool answered = false;
    QRect rect;       // where it lies, in the answering widget's coordinates
    QString caption;
    bool enabled = false;
    bool visible = false;
    bool focused = false;
    QString state;    // "down", "up", "checked", "unchecked", "grayed", "selected"; empty for none
};
