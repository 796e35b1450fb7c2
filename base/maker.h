// The maker of the plugin as the plugin information names it.
#pragma once

namespace maker {

constexpr const wchar_t* Name = L"Quendal";
constexpr const wchar_t* FullName = L"Quendal Software s.r.o.";
constexpr const wchar_t* WebSite = L"https://www.quendal.com";
constexpr const wchar_t* Contact = L"plugins@quendal.com";

} // namespace maker
