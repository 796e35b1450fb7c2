#!/usr/bin/python3
"""Writes seed inputs for the sheet parts fuzz target into a folder: the
worksheet and shared strings of each test workbook, joined by a NUL.

    sheet_parts_fuzz_seeds.py OUTPUT_FOLDER
"""
import pathlib
import sys
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
WORKBOOKS = [HERE / "workbooks" / "cells_openpyxl.xlsx", HERE / "workbooks" / "cells_libreoffice.xlsx"]


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for book in WORKBOOKS:
        with zipfile.ZipFile(book) as archive:
            names = archive.namelist()
            shared = archive.read("xl/sharedStrings.xml") if "xl/sharedStrings.xml" in names else None
            for name in names:
                if name.startswith("xl/worksheets/") and name.endswith(".xml"):
                    seed = archive.read(name) + (b"\0" + shared if shared is not None else b"")
                    (out / (book.stem + "_" + pathlib.Path(name).stem)).write_bytes(seed)


if __name__ == "__main__":
    main()
