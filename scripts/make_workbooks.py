#!/usr/bin/python3
"""Writes the project's sample database workbook and the workbook fixtures
of the tests. Run with the system Python (it needs python3-openpyxl):

    /usr/bin/python3 scripts/make_workbooks.py

Outputs (committed; rerun after changing this script):
  samples/lumora_database.xlsx                   sample database (openpyxl)
  tests/data/workbooks/database_libreoffice.xlsx
                                                 the same database, written
                                                 the way LibreOffice Calc
                                                 writes a workbook
  tests/platform/xls/workbooks/cells_openpyxl.xlsx
  tests/platform/xls/workbooks/cells_libreoffice.xlsx
                                                 reader fixtures
LibreOffice is not installed for the tests; its style is written by hand:
shared strings with xml:space="preserve", relative relationship targets,
numbers such as 1E-007, formulas with cached values, the first sheet not
stored as sheet1.xml.
"""
import datetime
import os
import zipfile

import openpyxl

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# English titles of the ten database columns (lang.en keys txt_excel_*).
TITLES = ["Element IFC", "Class Lumora", "BCCA", "Uniclass", "Unit of ref.",
          "Description", "CO2 ref.", "H2O ref.", "Energy ref.", "Budget ref."]

# Row 1 is a caption, row 2 the titles, data from row 3. A line without BCCA
# code is a section heading; a blank element repeats the element above.
DATABASE = [
    ["Lumora classification database", None, None, None, None,
     "CO2 in t, H2O in m3, energy in MJ, budget in EUR per unit of reference"],
    TITLES,
    ["Walls"],
    ["IfcWall", "Exterior wall", "21.10.10", "EF_25_10_25", "m2",
     "Clay brick cavity wall, 300 mm, mineral wool", 0.095, 0.42, 820, 165],
    [None, "Interior wall", "21.20.10", "EF_25_30_30", "m2",
     "Gypsum board partition on metal studs, 100 mm", 0.021, 0.06, 195, 52.5],
    [None, "Concrete wall", "21.10.20", "EF_25_10_30", "m3",
     "Reinforced concrete wall C30/37", 0.32, 1.65, 2150, 310],
    ["Slabs"],
    ["IfcSlab", "Floor slab", "23.10.10", "EF_30_20_25", "m3",
     "Reinforced concrete floor slab C25/30", 0.305, 1.55, 2050, 285],
    [None, "Roof slab", "27.10.10", "EF_30_10_30", "m2",
     "Timber roof deck with insulation, 250 mm", 0.042, 0.18, 480, 118],
    [None, "Ground slab", "23.10.20", "EF_30_20_10", "m2",
     "Ground bearing slab 200 mm on hardcore", 0.071, 0.33, 610, 96],
    ["Doors"],
    ["IfcDoor", "Interior door", "31.20.10", "Pr_30_59_24_36", "u",
     "Timber flush door 826 x 2040 mm", 0.038, 0.45, 620, 285],
    [None, "Exterior door", "31.10.10", "Pr_30_59_24_29", "u",
     "Insulated steel entrance door", 0.115, 1.2, 1650, 1250],
    ["Windows"],
    ["IfcWindow", "Window glazing", "31.30.10", "Pr_30_59_98_95", "m2",
     "Triple glazing unit, argon filled", 0.055, 0.3, 960, 420],
    [None, "Window frame", "31.30.20", "Pr_30_59_98_30", "m",
     "Aluminium frame profile, thermally broken", 0.012, 0.08, 290, 78.5],
    [None, "Window sill", "31.30.30", "Pr_30_59_98_80", "m",
     "Precast concrete sill 150 mm", 0.009, 0.05, 85, 42],
]


def col_name(index):
    name = ""
    index += 1
    while index:
        index, rem = divmod(index - 1, 26)
        name = chr(65 + rem) + name
    return name


def lo_number(value):
    """A number the way LibreOffice writes it into a sheet."""
    if value == int(value) and abs(value) < 1e15:
        return str(int(value))
    if abs(value) < 1e-4 or abs(value) >= 1e15:
        mantissa, exponent = ("%.15E" % value).split("E")
        mantissa = mantissa.rstrip("0").rstrip(".")
        sign = "-" if exponent.startswith("-") else ""
        return "%sE%s%03d" % (mantissa, sign, abs(int(exponent)))
    return repr(value)


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;").replace('"', "&quot;"))


NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
NS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
ROW_ATTRS = ('customFormat="false" ht="12.8" hidden="false" customHeight="false" '
             'outlineLevel="0" collapsed="false"')


def lo_package(sheets, strings, extra_workbook_rels=""):
    """The parts of a LibreOffice-style package. sheets: list of
    (name, part file, sheet xml). The first sheet listed gets rId3 and is
    stored under its own part file name."""
    parts = {}
    overrides = "".join(
        '<Override PartName="/xl/worksheets/%s" ContentType="application/'
        'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % f
        for _, f, _ in sheets)
    parts["[Content_Types].xml"] = HEAD + (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
        '%s</Types>' % overrides)
    parts["_rels/.rels"] = HEAD + (
        '<Relationships xmlns="%s">'
        '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/>'
        '<Relationship Id="rId2" Type="%s/extended-properties" Target="docProps/app.xml"/>'
        '</Relationships>' % (NS_PKG, NS_REL, NS_REL))
    parts["docProps/app.xml"] = HEAD + (
        '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
        '<Application>LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2</Application>'
        '</Properties>')
    rels = ['<Relationship Id="rId1" Type="%s/styles" Target="styles.xml"/>' % NS_REL]
    sheet_entries = []
    for i, (name, part, _) in enumerate(sheets):
        rid = "rId%d" % (i + 3)
        rels.append('<Relationship Id="%s" Type="%s/worksheet" Target="worksheets/%s"/>'
                    % (rid, NS_REL, part))
        sheet_entries.append('<sheet name="%s" sheetId="%d" state="visible" r:id="%s"/>'
                             % (esc(name), i + 1, rid))
    rels.append('<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
                % NS_REL)
    parts["xl/_rels/workbook.xml.rels"] = HEAD + (
        '<Relationships xmlns="%s">%s%s</Relationships>'
        % (NS_PKG, "".join(rels), extra_workbook_rels))
    parts["xl/workbook.xml"] = HEAD + (
        '<workbook xmlns="%s" xmlns:r="%s"><fileVersion appName="Calc"/>'
        '<workbookPr backupFile="false" showObjects="all" date1904="false"/>'
        '<workbookProtection/><bookViews><workbookView showHorizontalScroll="true" '
        'showVerticalScroll="true" showSheetTabs="true" xWindow="0" yWindow="0" '
        'windowWidth="16384" windowHeight="8192" tabRatio="500" firstSheet="0" '
        'activeTab="0"/></bookViews><sheets>%s</sheets>'
        '<calcPr iterateCount="100" refMode="A1" iterate="false" iterateDelta="0.001"/>'
        '</workbook>' % (NS_MAIN, NS_REL, "".join(sheet_entries)))
    parts["xl/styles.xml"] = HEAD + (
        '<styleSheet xmlns="%s"><numFmts count="1"><numFmt numFmtId="164" '
        'formatCode="General"/></numFmts><fonts count="1"><font><sz val="10"/>'
        '<name val="Arial"/><family val="2"/></font></fonts><fills count="1"><fill>'
        '<patternFill patternType="none"/></fill></fills><borders count="1"><border '
        'diagonalUp="false" diagonalDown="false"><left/><right/><top/><bottom/>'
        '<diagonal/></border></borders><cellXfs count="2"><xf numFmtId="164" fontId="0" '
        'fillId="0" borderId="0"/><xf numFmtId="14" fontId="0" fillId="0" borderId="0" '
        'applyNumberFormat="true"/></cellXfs></styleSheet>' % NS_MAIN)
    items = "".join('<si>%s</si>' % s for s in strings)
    parts["xl/sharedStrings.xml"] = HEAD + (
        '<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
        % (NS_MAIN, len(strings), len(strings), items))
    for _, part, xml in sheets:
        parts["xl/worksheets/" + part] = xml
    return parts


def lo_sheet(rows_xml, dimension):
    return HEAD + (
        '<worksheet xmlns="%s" xmlns:r="%s"><sheetPr filterMode="false"><pageSetUpPr '
        'fitToPage="false"/></sheetPr><dimension ref="%s"/><sheetViews><sheetView '
        'showFormulas="false" showGridLines="true" tabSelected="true" workbookViewId="0">'
        '<selection pane="topLeft" activeCell="A1" sqref="A1"/></sheetView></sheetViews>'
        '<sheetFormatPr defaultColWidth="11.53515625" defaultRowHeight="12.8"/>'
        '<cols><col min="1" max="1024" width="11.53" style="0" customWidth="false" '
        'collapsed="false" hidden="false" outlineLevel="0"/></cols>'
        '<sheetData>%s</sheetData><printOptions headings="false" gridLines="false"/>'
        '<pageMargins left="0.7875" right="0.7875" top="1.05277777777778" '
        'bottom="1.05277777777778" header="0.7875" footer="0.7875"/></worksheet>'
        % (NS_MAIN, NS_REL, dimension, rows_xml))


def write_package(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in ["[Content_Types].xml", "_rels/.rels"]:
            z.writestr(name, parts[name])
        for name, data in parts.items():
            if name not in ("[Content_Types].xml", "_rels/.rels"):
                z.writestr(name, data)


def lo_grid(grid):
    """Sheet xml and shared strings of a grid of values, LibreOffice style."""
    strings = []
    index = {}
    rows = []
    width = 1
    for r, row in enumerate(grid):
        cells = []
        for c, value in enumerate(row):
            if value is None:
                continue
            width = max(width, c + 1)
            ref = "%s%d" % (col_name(c), r + 1)
            if isinstance(value, str):
                if value not in index:
                    index[value] = len(strings)
                    strings.append('<t xml:space="preserve">%s</t>' % esc(value))
                cells.append('<c r="%s" s="0" t="s"><v>%d</v></c>' % (ref, index[value]))
            else:
                cells.append('<c r="%s" s="0" t="n"><v>%s</v></c>' % (ref, lo_number(value)))
        rows.append('<row r="%d" %s>%s</row>' % (r + 1, ROW_ATTRS, "".join(cells)))
    dimension = "A1:%s%d" % (col_name(width - 1), len(grid))
    return lo_sheet("".join(rows), dimension), strings


def make_database():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Database"
    for row in DATABASE:
        ws.append(row)
    ws.column_dimensions["A"].width = 14
    ws.column_dimensions["F"].width = 44
    wb.save(os.path.join(ROOT, "samples", "lumora_database.xlsx"))

    sheet, strings = lo_grid(DATABASE)
    parts = lo_package([("Database", "sheet1.xml", sheet)], strings)
    write_package(os.path.join(ROOT, "tests", "plugin", "data", "workbooks",
                               "database_libreoffice.xlsx"), parts)


def make_reader_fixtures():
    # openpyxl: inline strings, absolute targets, dates as styled serials,
    # a formula without cached value, a sparse layout, two sheets.
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Cells"
    ws["A1"] = "text"
    ws["C1"] = 12.5
    ws["D1"] = -3
    ws["B3"] = True
    ws["C3"] = False
    ws["A4"] = datetime.date(2024, 3, 1)
    ws["B4"] = datetime.datetime(1900, 1, 1, 12, 0)
    ws["A5"] = "=C1*2"
    ws["E6"] = "  padded  "
    ws["F6"] = "3,25"
    ws["AA10"] = "far"
    other = wb.create_sheet("Other")
    other["A1"] = "second sheet"
    wb.save(os.path.join(ROOT, "tests", "platform", "xls", "workbooks", "cells_openpyxl.xlsx"))

    # LibreOffice style, the first sheet listed is stored as sheet2.xml and
    # the second as sheet1.xml.
    strings = [
        '<t xml:space="preserve">text</t>',
        '<t xml:space="preserve">  padded  </t>',
        '<r><rPr><b val="true"/><sz val="10"/><rFont val="Arial"/></rPr>'
        '<t xml:space="preserve">rich </t></r><r><rPr><sz val="10"/>'
        '<rFont val="Arial"/></rPr><t xml:space="preserve">text</t></r>',
        '<t xml:space="preserve">line_x000D_break</t>',
        '<t xml:space="preserve">second sheet</t>',
        '<t xml:space="preserve"> </t>',
    ]
    cells = (
        '<row r="1" %s><c r="A1" s="0" t="s"><v>0</v></c><c r="C1" s="0" t="n"><v>12.5</v></c>'
        '<c r="D1" s="0" t="n"><v>-3</v></c></row>'
        '<row r="2" %s><c r="A2" s="0" t="n"><v>1E-007</v></c><c r="B2" s="0" t="n"><v>2.5E+020</v></c>'
        '<c r="C2" s="0" t="s"><v>2</v></c><c r="D2" s="0" t="s"><v>5</v></c></row>'
        '<row r="3" %s><c r="B3" s="0" t="b"><v>1</v></c><c r="C3" s="0" t="b"><v>0</v></c>'
        '<c r="D3" s="0" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>'
        '<row r="4" %s><c r="A4" s="1" t="n"><v>45352</v></c><c r="B4" s="1" t="n"><v>1.5</v></c></row>'
        '<row r="5" %s><c r="A5" s="0" t="n"><f>C1*2</f><v>25</v></c>'
        '<c r="B5" s="0" t="str"><f>A1&amp;"!"</f><v>text!</v></c><c r="C5" s="0" t="s"><v>3</v></c></row>'
        '<row r="6" %s><c r="E6" s="0" t="s"><v>1</v></c><c r="F6" s="0" t="inlineStr"><is><t>3,25</t></is></c></row>'
        '<row r="10" %s><c r="AA10" s="0" t="inlineStr"><is><t>far</t></is></c></row>'
        % ((ROW_ATTRS,) * 7))
    first = lo_sheet(cells, "A1:AA10")
    second = lo_sheet('<row r="1" %s><c r="A1" s="0" t="s"><v>4</v></c></row>' % ROW_ATTRS, "A1:A1")
    parts = lo_package([("Cells", "sheet2.xml", first), ("Other", "sheet1.xml", second)], strings)
    write_package(os.path.join(ROOT, "tests", "platform", "xls", "workbooks",
                               "cells_libreoffice.xlsx"), parts)


if __name__ == "__main__":
    make_database()
    make_reader_fixtures()
