// The file bytes of a PNG picture, as the workbook takes pictures.
#pragma once

#include "platform/vcl/pngimage.h"

#include <string>

namespace xlsw {

// The picture encoded as a PNG file; empty for an empty picture.
std::string PngData(const TPngImage& picture);

}  // namespace xlsw
