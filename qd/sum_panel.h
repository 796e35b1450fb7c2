// A small caption panel for a total: a gradient face in the selection
// colours of a colour set, 3D bevels in its border colours, the caption in
// its own font, and a width that follows the caption.
#pragma once

#include "platform/vcl/extctrls.h"
#include "qd/colors.h"

#include <string>

class QD_sum_panel : public TCustomPanel {
public:
    explicit QD_sum_panel(TComponent* owner);

    void set_caption(const std::wstring& caption);
    QD_Colors* Colors() { return &colors_; }
    void set_colors(QD_Colors* colors);
    void set_font(const TFont& font);
    int MinWidth() const { return min_width_; }
    void SetMinWidth(int width) { min_width_ = width; }
    bool HilightBackground() const { return hilight_background_; }
    void SetHilightBackground(bool value) { hilight_background_ = value; }
    int UpdateCount() const { return update_count_; }

    void update_width();
    void BeginUpdate() { ++update_count_; }
    void EndUpdate();
    // The height the caption needs.
    int GetPanelTextSize();

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;

private:
    UINT text_format() const;
    void draw_bevel(TRect& rect, TPanelBevel bevel);

    QD_Colors colors_;
    int min_width_ = 0;
    bool hilight_background_ = true;
    int update_count_ = 0;
};
