// A form as the stored window placements see it: its bounds, its window
// state and its normal rectangle while maximized or minimized.
#pragma once

#include "platform/vcl/forms.h"
#include "qd/config_window.h"

class FormPlacement : public QD_placement_target {
public:
    explicit FormPlacement(TCustomForm* form) : form_(form) {}
    int get_left() const override { return form_->Left(); }
    int get_top() const override { return form_->Top(); }
    int get_width() const override { return form_->Width(); }
    int get_height() const override { return form_->Height(); }
    void set_left(int value) override { form_->SetLeft(value); }
    void set_top(int value) override { form_->SetTop(value); }
    void set_width(int value) override { form_->SetWidth(value); }
    void set_height(int value) override { form_->SetHeight(value); }
    void set_window_state(int state) override;
    RECT desktop_rect() const override;
    bool get_window_placement(QD_form_placement& placement) const override;

private:
    TCustomForm* form_;
};
