// Owner drawing of list items (internal to the stand-in): the owner draws
// one item on a canvas over an off-screen bitmap of the item's size, which
// then goes onto the item's place in the Qt view.
#pragma once

#include "platform/vcl/graphics.h"

#include <functional>

class QPainter;
class QRect;

// Runs draw with canvas on a bitmap of rect's size (the item rectangle is
// (0, 0, width, height)) and paints the bitmap at rect.
void PaintOwnerDrawn(QPainter* painter, const QRect& rect, TCanvas* canvas,
                     const std::function<void(const TRect& itemRect)>& draw);
