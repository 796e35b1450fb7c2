#!/usr/bin/python3
"""Prints what a report workbook holds, read with openpyxl, one fact a line.

sheet <index> <name>
summaryBelow <sheet> <value>
merge <sheet> <range>
width <sheet> <column letter> <width>
row <sheet> <row> <outline level>
height <sheet> <row> <height in points>
cell <sheet> <row> <col> <type> <fill> <font colour> <bold> <borders> <link> | <value>
style <sheet> <row> <col> <vertical> <horizontal> <wrap> <size> <charset> <italic> <underline> <strike> | <font name>
image <sheet> <row> <col> <width> <height>

Rows and columns count from 0. Colours are RRGGBB or "-" when unset;
borders are left/top/right/bottom as style:colour.
"""
import sys

import openpyxl


def colour(c):
    if c is None or c.type != "rgb" or c.rgb is None:
        return "-"
    return str(c.rgb)[-6:]


def side(s):
    if s is None or s.style is None:
        return "none"
    return "%s:%s" % (s.style, colour(s.color))


def main(path):
    book = openpyxl.load_workbook(path)
    out = []
    for index, ws in enumerate(book.worksheets):
        out.append("sheet %d %s" % (index, ws.title))
        below = ws.sheet_properties.outlinePr.summaryBelow if ws.sheet_properties.outlinePr else None
        out.append("summaryBelow %d %s" % (index, below))
        for merged in sorted(str(r) for r in ws.merged_cells.ranges):
            out.append("merge %d %s" % (index, merged))
        for letter, dim in sorted(ws.column_dimensions.items()):
            if dim.width:
                out.append("width %d %s %.2f" % (index, letter, dim.width))
        for number, dim in sorted(ws.row_dimensions.items()):
            if dim.outlineLevel:
                out.append("row %d %d %d" % (index, number - 1, dim.outlineLevel))
            if dim.ht is not None:
                out.append("height %d %d %g" % (index, number - 1, dim.ht))
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                fill = colour(cell.fill.fgColor) if cell.fill.fill_type == "solid" else "-"
                font = colour(cell.font.color) if cell.font.color is not None else "-"
                borders = "/".join(side(s) for s in (cell.border.left, cell.border.top, cell.border.right, cell.border.bottom))
                link = cell.hyperlink.target if cell.hyperlink is not None else "-"
                out.append("cell %d %d %d %s %s %s %d %s %s | %s" % (
                    index, cell.row - 1, cell.column - 1, cell.data_type, fill, font, bool(cell.font.b), borders,
                    link, "" if cell.value is None else cell.value))
                a, f = cell.alignment, cell.font
                out.append("style %d %d %d %s %s %d %g %s %d %s %d | %s" % (
                    index, cell.row - 1, cell.column - 1, a.vertical or "-", a.horizontal or "-", bool(a.wrap_text),
                    f.sz or 0, "-" if f.charset is None else f.charset, bool(f.i), f.u or "-", bool(f.strike),
                    f.name or "-"))
        for image in ws._images:
            anchor = image.anchor._from
            out.append("image %d %d %d %d %d" % (index, anchor.row, anchor.col, image.width, image.height))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
