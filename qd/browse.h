// A read-only viewer of line-oriented 8-bit text such as character-mode
// printouts: one line a row in a fixed-pitch font, with the box-drawing
// characters of the old PC character set drawn as real lines and blocks.
// Lines come from the owner, all at once or row by row as they are painted.
#pragma once

#include "platform/vcl/grids.h"
#include "qd/edit_behaviour.h"

#include <functional>
#include <string>
#include <vector>

class QD_browse : public TStringGrid {
public:
    using TGetTextLineEvent = std::function<bool(TObject* sender, int row, std::string& text, void* param)>;
    using TChangeTextEvent = std::function<void(TObject* sender, int row, std::string& text, std::string& graph)>;

    explicit QD_browse(TComponent* owner);
    ~QD_browse() override;

    TGetTextLineEvent GetTextLine;
    TChangeTextEvent ChangeText;
    bool DrawFrames = true;
    bool FullGrahics = true;

    // Lazy loading: rows are asked for as they are painted.
    void prepare(void* param, int fixed_width, int row_count);
    // Eager loading of count lines (count 0 or less: until the owner has no more).
    void fill(void* param, int count);
    void clear();
    void add_line(std::string text, int row);
    TColor color(int index) const { return colors_.value[index]; }
    void set_color(int index, TColor value);
    void set_font(const TFont& font);
    int pen_width() const { return pen_width_; }
    int letter_width() const { return letter_width_; }
    int column_width() const { return col_width_; }
    // Whether the byte is a graphic character of the active set.
    bool is_graphic(unsigned char byte) const;
    void Update() override;

protected:
    virtual void read_line_data(int row);
    virtual void prepare_draw(const TRect& rect);
    virtual void draw_text(const std::wstring& text, const TRect& rect, int column);
    void CreateWnd() override;
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    void set_default_dimentions();
    void set_letters_dimentions();
    void reset_cols_width(const std::wstring& text, int row);
    void reset_rows_height();
    bool check_draw(int column, int row);
    void draw_graphics(const std::wstring& graph, int column, const TRect& rect);
    void draw_glyph(HDC dc, const RECT& cell, unsigned char byte);
    void draw_arm(HDC dc, const RECT& cell, char arm, int type);
    void show_no_data();

    void* param_ = nullptr;
    int fixed_width_ = 0;
    int col_width_ = 0;
    int widest_row_ = 0;
    int letter_width_ = 0;
    int letter_height_ = 0;
    int pen_width_ = 1;
    HBRUSH block_brush_ = nullptr;
    std::vector<bool> loaded_;
    QD_edit_colors colors_;
    int last_row_ = -1;
    int next_col_ = -1;
};
