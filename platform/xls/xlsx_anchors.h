// Pictures of a written workbook anchored by their own size. The workbook
// library anchors a picture to the cells under its two corners, found with
// its own idea of the column widths; a program that measures columns
// otherwise draws the picture larger or smaller. A one-cell anchor with the
// picture's extent keeps its size in every program.
#pragma once

#include <string>

namespace xlsw {

// The drawing part with every two-cell anchor of a picture made a one-cell
// anchor: the same top-left cell and offsets, and the picture's extent.
std::string OneCellAnchors(const std::string& drawing);

// Rewrites the drawing parts of the workbook file at the path in place.
// EFileStreamError when the file cannot be read or written back.
void AnchorPicturesByExtent(const std::string& path);

}  // namespace xlsw
