// The look and feel of the library's controls: native drawing or a named skin.
#pragma once

#include <string>

// Skin names of the look and feel and of the bar manager.
namespace dx_skin {
inline const std::wstring Office2007Blue = L"Office2007Blue";
inline const std::wstring Office2010Black = L"Office2010Black";
inline const std::wstring Office2013DarkGray = L"Office2013DarkGray";
inline const std::wstring Office2013LightGray = L"Office2013LightGray";
inline const std::wstring Office2013White = L"Office2013White";
}

// Whether a control draws natively or with a skin, and which skin.
class TcxLookAndFeel {
public:
    bool NativeStyle() const { return native_style_; }
    void SetNativeStyle(bool value) { native_style_ = value; }
    const std::wstring& SkinName() const { return skin_name_; }
    void SetSkinName(const std::wstring& name) { skin_name_ = name; }

private:
    bool native_style_ = true;
    std::wstring skin_name_;
};
