// The speed button: a flat-capable tool button without a window of its own,
// with a glyph and a caption, down states in groups, and the mouse-in
// state that flat buttons show.
#pragma once

#include "platform/vcl/controls.h"

#include <memory>

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    // Stays pressed; buttons of one GroupIndex (not 0) are down one at a time.
    bool Down() const { return down_; }
    void SetDown(bool value);
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int value) { group_index_ = value; }
    bool AllowAllUp() const { return allow_all_up_; }
    void SetAllowAllUp(bool value) { allow_all_up_ = value; }
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* value);
    int NumGlyphs() const { return num_glyphs_; }
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // The mouse is over the button.
    bool MouseInControl() const { return FMouseInControl; }
    void Click() override;
    std::wstring face_state() const override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;

    TButtonState FState = bsUp;
    bool FMouseInControl = false;

private:
    void release_others();
    bool flat_ = false;
    bool down_ = false;
    int group_index_ = 0;
    bool allow_all_up_ = false;
    std::unique_ptr<TBitmap> glyph_;
    int num_glyphs_ = 1;
    TButtonLayout layout_ = blGlyphLeft;
    int spacing_ = 4;
    int margin_ = -1;
    bool transparent_ = true;
    bool dragging_ = false;
};
