#!/usr/bin/python3
"""Draws the plugin's ribbon pictures into plugin/lumora_data/.

Each picture is drawn four times larger on a transparent canvas and scaled
down, so edges are smooth: import (a workbook with an arrow into it),
measure (a ruler), report (a page with a bar chart), each at 32 and 16
pixels, and Lumora_16 (a green leaf), the attribution button's picture.
Run it with /usr/bin/python3 (it needs PIL) after changing a drawing.
"""
import os
import sys

from PIL import Image, ImageDraw

SCALE = 4
GREEN = (46, 139, 87, 255)
DARK_GREEN = (26, 94, 55, 255)
LIGHT = (250, 250, 250, 255)
GREY = (90, 90, 90, 255)
BLUE = (41, 98, 178, 255)
YELLOW = (238, 190, 48, 255)
ORANGE = (230, 126, 34, 255)


def canvas(size):
    image = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image), size * SCALE / 32.0


def finish(image, size):
    return image.resize((size, size), Image.LANCZOS)


def box(u, x0, y0, x1, y1):
    return [x0 * u, y0 * u, x1 * u, y1 * u]


def import_picture(size):
    image, d, u = canvas(size)
    # A workbook: white sheet with green header and grid lines.
    d.rectangle(box(u, 9, 3, 29, 27), fill=LIGHT, outline=DARK_GREEN, width=max(1, int(1.5 * u)))
    d.rectangle(box(u, 9, 3, 29, 9), fill=GREEN)
    for y in (14, 19, 24):
        d.line(box(u, 10, y, 28, y), fill=GREEN, width=max(1, int(u)))
    d.line(box(u, 18, 9, 18, 26), fill=GREEN, width=max(1, int(u)))
    # An arrow coming in from the left.
    d.rectangle(box(u, 2, 16, 12, 21), fill=BLUE)
    d.polygon([(11 * u, 11 * u), (19 * u, 18.5 * u), (11 * u, 26 * u)], fill=BLUE)
    return finish(image, size)


def measure_picture(size):
    image, d, u = canvas(size)
    # A ruler lying diagonally, with ticks.
    ruler = [(1 * u, 21 * u), (21 * u, 1 * u), (31 * u, 11 * u), (11 * u, 31 * u)]
    d.polygon(ruler, fill=YELLOW, outline=GREY)
    d.line(ruler + [ruler[0]], fill=GREY, width=max(1, int(1.2 * u)))
    for i in range(1, 9):
        t = i / 9.0
        x = 1 + t * 20
        y = 21 - t * 20
        length = 7 if i % 2 == 0 else 4
        d.line([(x * u, y * u), ((x + length * 0.7) * u, (y + length * 0.7) * u)], fill=GREY,
               width=max(1, int(1.2 * u)))
    return finish(image, size)


def report_picture(size):
    image, d, u = canvas(size)
    # A page with a folded corner and a bar chart.
    d.polygon([(6 * u, 2 * u), (21 * u, 2 * u), (27 * u, 8 * u), (27 * u, 30 * u), (6 * u, 30 * u)], fill=LIGHT,
              outline=GREY)
    d.line([(6 * u, 2 * u), (21 * u, 2 * u), (27 * u, 8 * u), (27 * u, 30 * u), (6 * u, 30 * u), (6 * u, 2 * u)],
           fill=GREY, width=max(1, int(1.5 * u)))
    d.polygon([(21 * u, 2 * u), (21 * u, 8 * u), (27 * u, 8 * u)], fill=(200, 200, 200, 255))
    for x, top, colour in ((9, 19, BLUE), (14, 13, GREEN), (19, 16, ORANGE)):
        d.rectangle(box(u, x, top, x + 4, 26), fill=colour)
    d.line(box(u, 8, 27, 25, 27), fill=GREY, width=max(1, int(u)))
    return finish(image, size)


def leaf_picture(size):
    image, d, u = canvas(size)
    # A leaf: a pointed oval with its middle vein, laid diagonally.
    n = image.width
    leaf = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ld = ImageDraw.Draw(leaf)
    ld.chord(box(u, 1, -3, 31, 25), 30, 150, fill=GREEN, outline=DARK_GREEN, width=max(1, int(1.5 * u)))
    ld.chord(box(u, 1, 7, 31, 35), 210, 330, fill=GREEN, outline=DARK_GREEN, width=max(1, int(1.5 * u)))
    ld.line(box(u, 3, 16, 29, 16), fill=LIGHT, width=max(1, int(2 * u)))
    leaf = leaf.rotate(45, resample=Image.BICUBIC)
    image.alpha_composite(leaf)
    # The stalk.
    d.line([(2 * u, 30 * u), (7 * u, 25 * u)], fill=DARK_GREEN, width=max(1, int(2.5 * u)))
    return finish(image, size)


def main(folder):
    pictures = {
        "import_32.png": import_picture(32), "import_16.png": import_picture(16),
        "measure_32.png": measure_picture(32), "measure_16.png": measure_picture(16),
        "report_32.png": report_picture(32), "report_16.png": report_picture(16),
        "Lumora_16.png": leaf_picture(16),
    }
    for name, image in pictures.items():
        image.save(os.path.join(folder, name), optimize=True)


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "plugin", "lumora_data"))
