// The pictures of the report dialog's image lists, drawn at 16 x 16: the
// tools of the columns page, the tools of the preview page and the dialog's
// list with the check-box pictures that every grid of the plugin shows.
#pragma once

class TComponent;
class TCustomImageList;

namespace gui {

// Columns page: 0 add, 1 remove, 2 move up, 3 move down, 4 update colours,
// 5 property, 6 material, 7 classification, 8 volume column.
TCustomImageList* MakeColumnsPictures(TComponent* owner);
// Preview page: 0 refresh, 1 save, 2 options, 3 adjust widths, 4 single
// line, 5 expand all, 6 collapse all, 7 auto select, 8 grid options,
// 9 update model, 10 restore defaults, 11 restore colours.
TCustomImageList* MakePreviewPictures(TComponent* owner);
// The dialog's 13 pictures; 8 unchecked, 9 checked, 10 partly checked.
TCustomImageList* MakeDialogPictures(TComponent* owner);

} // namespace gui
