"""Writes the skin of the pet information window into data/ui/skin/: the same rounded pale-blue
panel as the other windows (make_ui_skins.py), wide enough for the four tabs.

    petinfo_bg.png  460 x 440

    python3 data/make_petinfo_pictures.py data/ui/skin
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import panel, png  # noqa: E402


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "petinfo_bg.png").write_bytes(png(460, 440, panel(460, 440)))


if __name__ == "__main__":
    main()
