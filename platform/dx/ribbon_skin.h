// Ribbon skins: painters of the ribbon's and the bar items' faces. Each skin
// class paints plain faces in its own palette, and every drawing call is
// recorded, so that callers can be checked by what they asked the skin to draw.
#pragma once

#include "platform/vcl/geometry.h"
#include "platform/win/gdi.h"

#include <string>
#include <vector>

// One drawing call made on a skin.
struct TdxSkinCall {
    std::string operation;  // "SmallButton", "DropDownArrow", ...
    TRect rect;
    int state = 0;          // the state number; for a separator 1 when horizontal
    bool operator==(const TdxSkinCall&) const = default;
};

// The base of the ribbon skins: a name, a reference count kept by its users,
// the drawing operations and the log of the calls made.
class TdxCustomRibbonSkin {
public:
    virtual ~TdxCustomRibbonSkin() = default;
    TdxCustomRibbonSkin(const TdxCustomRibbonSkin&) = delete;
    TdxCustomRibbonSkin& operator=(const TdxCustomRibbonSkin&) = delete;

    const std::string& Name() const { return name_; }
    void AddReference() { ++references_; }
    void RemoveReference() { --references_; }
    int ReferenceCount() const { return references_; }

    void DrawSmallButton(HDC dc, const TRect& r, int state);
    void DrawLargeButton(HDC dc, const TRect& r, int state);
    void DrawSmallButtonDropButtonMainPart(HDC dc, const TRect& r, int state);
    void DrawSmallButtonDropButtonArrowPart(HDC dc, const TRect& r, int state);
    void DrawLargeButtonDropButtonMainPart(HDC dc, const TRect& r, int state);
    void DrawLargeButtonDropButtonArrowPart(HDC dc, const TRect& r, int state);
    // An item separator line across the rectangle, horizontal or vertical.
    void DrawSeparator(HDC dc, const TRect& r, bool horizontal);
    // A down arrow filling the rectangle.
    void DrawDropDownArrow(HDC dc, const TRect& r, int state);

    // The calls made since the log was cleared; past MaxCalls the older
    // half is dropped.
    const std::vector<TdxSkinCall>& Calls() const { return calls_; }
    static constexpr std::size_t MaxCalls = 4096;
    void ClearCalls() { calls_.clear(); }
    // The calls, one line each: "SmallButton (0,0,40,22) 2".
    std::string CallsText() const;

protected:
    // face: the colour of state 0; each further state is a little darker.
    TdxCustomRibbonSkin(std::string name, COLORREF face, COLORREF line);

private:
    void record(const char* operation, const TRect& r, int state);
    // Records the call and fills the rectangle in the state's colour.
    void face(const char* operation, HDC dc, const TRect& r, int state);
    void fill(HDC dc, const TRect& r, COLORREF color);
    COLORREF state_color(int state) const;

    std::string name_;
    COLORREF face_;
    COLORREF line_;
    int references_ = 0;
    std::vector<TdxSkinCall> calls_;
};

// The blue skin of the 2007 style.
class TdxBlueRibbonSkin : public TdxCustomRibbonSkin {
public:
    TdxBlueRibbonSkin();
};

// The black skin of the 2010 style.
class TdxBlackRibbon2010Skin : public TdxCustomRibbonSkin {
public:
    TdxBlackRibbon2010Skin();
};

// The white skin of the 2013 style.
class TdxWhiteRibbon2013Skin : public TdxCustomRibbonSkin {
public:
    TdxWhiteRibbon2013Skin();
};
