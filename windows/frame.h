// The form base of every plugin form and frame: a form without owner, with
// the virtual hook through which the plugin's design reaches it.
#pragma once

#include "platform/vcl/forms.h"

namespace vcl {

class Frame : public TForm {
public:
    Frame();
    ~Frame() override;

    // Applies the plugin's design (skins and host colours); nothing here.
    virtual void ApplyDesign() {}
};

} // namespace vcl
