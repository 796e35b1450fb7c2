// The state of an owner-drawn item, one set shared by menu items, combo
// boxes and list boxes.
#pragma once

#include "platform/vcl/enum_set.h"

enum TOwnerDrawStateItem {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
    odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = EnumSet<TOwnerDrawStateItem>;
