// The Qt widget behind a windowed control: it turns Qt's events into window
// messages for the control and nothing else (internal to the stand-in).
#pragma once

#include "platform/vcl/controls.h"

#include <QWidget>

struct ControlProbe;

class ControlWidget : public QWidget {
public:
    ControlWidget(TWinControl* control, QWidget* parent, Qt::WindowFlags flags);
    ~ControlWidget() override;
    TWinControl* control() const { return control_; }
    void detach() { control_ = nullptr; }
    // Set while the control itself moves the widget, so the echo is ignored.
    bool placing = false;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void mouse(QEvent* e);
    // Answers a driver's question for the control or its graphic children.
    void answer(ControlProbe* probe);
    TWinControl* control_;
};

// Virtual-key code of a Qt key event (0 when there is none).
int virtual_key_of(int qt_key, Qt::KeyboardModifiers modifiers, quint32 native_vk);
// The characters a key produces, as Windows sends them in WM_CHAR.
std::wstring key_chars(int vk, Qt::KeyboardModifiers modifiers, const QString& text);
// Runs a handler; an escaping exception goes to the application's handler.
void run_guarded(TObject* sender, const std::function<void()>& body);
