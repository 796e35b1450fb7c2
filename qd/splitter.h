// The library's splitter bar: the platform's draggable bar with its own
// face in one of four styles and two border colours.
#pragma once

#include "platform/vcl/extctrls.h"

#include <memory>

enum TBevelType { bvtLowered, bvtRaised, bvtStripes, bvtDots };

class QD_splitter : public TSplitter {
public:
    explicit QD_splitter(TComponent* owner);
    ~QD_splitter() override;

    TColor ColorBorderLo() const { return border_lo_; }
    void setColorBorderLo(TColor color);
    TColor ColorBorderHi() const { return border_hi_; }
    void setColorBorderHi(TColor color);
    TBevelType BevelType() const { return bevel_type_; }
    void setBevelType(TBevelType type);
    int DotCount() const { return dot_count_; }
    void setDotCount(int count);
    // Rebuilds the stripes pattern when that style is on, and repaints.
    void update();
    void Loaded() override;
    // The 4 x 4 tile of the stripes style.
    TBitmap* pattern() const { return pattern_.get(); }

protected:
    void Paint() override;
    void drawBeveled();
    void drawStripes();
    void drawDots();
    void drawDesignerOutline();
    void drawFrameRect(const TRect& rect, TColor color);
    void createStripesPattern();

private:
    bool vertical() const { return Align() == alLeft || Align() == alRight; }
    TColor border_lo_ = clBtnShadow;
    TColor border_hi_ = clBtnHighlight;
    TBevelType bevel_type_ = bvtLowered;
    int dot_count_ = 5;
    std::unique_ptr<TBitmap> pattern_;
};
