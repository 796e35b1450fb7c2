// Parts of a written workbook file rewritten in place, for what the workbook
// library cannot write itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace xlsw {

// Rewrites the workbook file at the path: every part whose name `chosen`
// accepts becomes what `rewrite` makes of its bytes; answers the number of
// parts rewritten. The ZIP library writes the new archive beside the file
// and renames it over the file. EFileStreamError "Cannot <what> of "<path>":
// <cause>." when the file cannot be read or written back.
int RewriteParts(const std::string& path, const std::wstring& what, const std::function<bool(std::string_view)>& chosen,
                 const std::function<std::string(const std::string&)>& rewrite);

}  // namespace xlsw
