"""Writes the pictures of the package's sample items (the item/pk_*.png icons of Items.txt: ids
9501-9599 and 111008) into data/ui/item/: 48 x 48 PNG files with straight alpha, each a drawing of
what the item's name says (see item_shapes.py), the same as make_item_pictures.py draws them.

    python3 data/make_package_pictures.py data/ui/item
"""
import csv
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from item_shapes import SIZE, item_icon  # noqa: E402
from make_ui_skins import png  # noqa: E402


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "data/ui/item")
    out.mkdir(parents=True, exist_ok=True)
    with open(HERE / "config" / "Items.txt", encoding="utf-8") as table:
        rows = list(csv.reader(table))[1:]
    for row in rows:
        if len(row) != 25 or not row[3].startswith("item/pk_"):
            continue
        (out / row[3][len("item/"):]).write_bytes(png(SIZE, SIZE, item_icon(int(row[5] or 0), row[1])))


if __name__ == "__main__":
    main()
