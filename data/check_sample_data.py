"""Checks the packed sample data with Python's own zip reader: every file of data/<archive>/ is in
<out>/<archive>.zip, *.txt and *.tlk entries are encrypted and open with the password, text
entries hold the GBK form of their UTF-8 source, the loose .ini files are copied as GBK, the chat's
emoticons of data/face/ and the mini-games' movies of data/games/ are copied as loose files to
<out>/face/ and <out>/games/, and every file a model description
names and every mesh the item-mesh table names are in model.zip; that the sample's names and tips
agree with what the windows show; that the scenes are rendered at the rate their frames are
shown; and that the event table knows every event the program raises with arguments."""
import os
import pathlib
import re
import struct
import sys
import zipfile

TEXT = {".txt", ".ini", ".htm", ".tlk", ".emo", ".cfg", ".csv", ".npc"}


def expected(path):
    data = path.read_bytes()
    return data.decode("utf-8").encode("gbk") if path.suffix.lower() in TEXT else data


def read_talk_index(image):
    """The records of "tlk.img": [(file name, condition, [(name, condition, offset, length)])]."""
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, image, pos)
        pos += struct.calcsize(fmt)
        return values[0]

    def text():
        nonlocal pos
        n = take("<H")
        pos += n
        return image[pos - n:pos].decode("gbk")

    files = []
    for _ in range(take("<I")):
        name, condition = text(), text()
        scripts = [(text(), text(), take("<I"), take("<I")) for _ in range(take("<I"))]
        files.append((name, condition, scripts))
    if pos != len(image):
        raise ValueError("bytes after the last record")
    return files


def check_talk_index(src, out):
    """Every talk file of data/tlk/ is indexed in emofiles.zip's "tlk.img" with every one of its
    scripts: each script's range starts right after its "@name" header line in the GBK text and
    stays inside it."""
    folder = src / "tlk"
    if not folder.is_dir():
        return []
    failures = []
    with zipfile.ZipFile(out / "emofiles.zip") as archive:
        files = read_talk_index(archive.read("tlk.img"))
    sources = sorted(p.name for p in folder.glob("*.tlk"))
    if [f[0] for f in files] != sources:
        failures.append(f"tlk.img lists {[f[0] for f in files]}, the folder holds {sources}")
    for name, _, scripts in files:
        text = expected(folder / name)
        # The index reads lines ended by CR LF: a file with bare line feeds would lose its scripts.
        headers = [line for line in text.split(b"\n") if line.startswith(b"@name ")]
        if len(headers) != len(scripts):
            failures.append(f"tlk.img: {name} indexes {len(scripts)} of its {len(headers)} scripts")
        for script, condition, offset, length in scripts:
            header = f"@name param={script} param=regexp={condition}\r\n".encode("gbk")
            if text[offset - len(header):offset] != header or offset + length > len(text):
                failures.append(f"tlk.img: {name}/{script} does not point at its text")
    return failures


def check_model_parts(src, out):
    """Every entry a character description names (skeleton, meshes, materials, animations) is in
    model.zip, where the build packs the files it generates."""
    folder = src / "model"
    if not folder.is_dir():
        return []
    failures = []
    with zipfile.ZipFile(out / "model.zip") as archive:
        names = set(archive.namelist())
        for cfg in sorted(folder.glob("*.cfg")):
            for line in cfg.read_text(encoding="utf-8").splitlines():
                key, _, value = (part.strip() for part in line.partition("="))
                if key in {"skeleton", "mesh", "material", "animation"} and value not in names:
                    failures.append(f"{cfg.name}: {key} {value} is not in model.zip")
    return failures


def check_item_meshes(src, out):
    """Every mesh the item-mesh table of config/ gives a worn item is in model.zip: without it the
    item is counted as worn and never drawn."""
    table = src / "config" / "itemmesh.txt"
    if not table.is_file():
        return []
    failures = []
    with zipfile.ZipFile(out / "model.zip") as archive:
        names = set(archive.namelist())
    for line in table.read_text(encoding="utf-8").splitlines():
        pieces = line.split()
        if not pieces or line.startswith("//") or pieces[0] == "model":
            continue
        for mesh in pieces[1::4]:
            if mesh not in names:
                failures.append(f"itemmesh.txt: item {pieces[0]} wears {mesh}, which is not in model.zip")
    return failures


# The pet's attributes the pages show by element id, as their indexes in the record.
ATTRIBUTE_IDS = {"armor": 4, "strength": 6, "agility": 7, "wisdom": 8, "fitness": 9, "charm": 10}


def check_attribute_names(src):
    """The wish pool and the mirror name each attribute as the pet window does (the "[attr]" names
    of config/ui.txt), so one attribute never goes by two names."""
    names, section = {}, None
    for line in (src / "config" / "ui.txt").read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line
        elif section == "[attr]" and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            names[int(key)] = value
    failures = []
    mirror = (src / "ui" / "mirror.htm").read_text(encoding="utf-8")
    for label, element in re.findall(r'class="attr">([^<]+?) <span id="(\w+)">', mirror):
        if element in ATTRIBUTE_IDS and names.get(ATTRIBUTE_IDS[element]) != label:
            failures.append(f"mirror.htm: {element} is called {label}, the pet window says "
                            f"{names.get(ATTRIBUTE_IDS[element])}")
    pool = (src / "ui" / "wishpool.htm").read_text(encoding="utf-8")
    labels = re.findall(r'<td class="lb">([^<]+)</td>', pool)
    elements = re.findall(r'<td class="val" id="(\w+)">', pool)
    if len(labels) != len(elements) or not labels:
        failures.append("wishpool.htm: the attribute labels and values do not pair up")
    for label, element in zip(labels, elements):
        if element in ATTRIBUTE_IDS and names.get(ATTRIBUTE_IDS[element]) != label:
            failures.append(f"wishpool.htm: {element} is called {label}, the pet window says "
                            f"{names.get(ATTRIBUTE_IDS[element])}")
    return failures


# The work types the pet window's skills tab lists; the work list shows every type that has jobs.
SKILL_TAB_TYPES = {1, 3, 4, 5}


def check_job_names(src):
    """A work type is one life skill: its jobs (the ranks the pet reaches with experience) carry
    one name, so the work list and the pet window's skills tab, which pick different rows of a
    type, name it alike; and only types the skills tab lists have jobs."""
    rows = [line.split(",") for line in (src / "config" / "job.txt").read_text(encoding="utf-8").splitlines()]
    header, rows = rows[0], [row for row in rows[1:] if row and row[0]]
    kind, name = header.index("work_type"), header.index("name")
    names = {}
    for row in rows:
        names.setdefault(int(row[kind]), set()).add(row[name])
    failures = []
    for work_type, found in sorted(names.items()):
        if len(found) != 1:
            failures.append(f"job.txt: work type {work_type} goes by {sorted(found)}")
        if work_type not in SKILL_TAB_TYPES:
            failures.append(f"job.txt: work type {work_type} ({sorted(found)}) is not on the skills tab")
    return failures


def check_close_game_tip(src):
    """The tip of the mini-game window's close button tells the user the way out: the game's own
    "退出游戏" button."""
    for line in (src / "ERRORMSG.ini").read_text(encoding="utf-8").splitlines():
        if line.startswith("IDS_TIP_CLOSEGAME="):
            return [] if "“退出游戏”" in line else [f"ERRORMSG.ini: {line} does not say how to leave"]
    return ["ERRORMSG.ini: no IDS_TIP_CLOSEGAME"]


# The calls that raise a pet event with arguments: an event of a name the event table does not
# know still goes out, without a name.
ARGUMENT_EVENT_CALL = re.compile(r'\b(?:FireEventArgs|FireAttribEvent)\("([^"]*)"')


def check_argument_event_names(src):
    """Every name the program's code raises a pet event with arguments under has a row of eight
    fields in config/evtdefine.txt, so the event keeps its name and its priority."""
    rows = {}
    for line in (src / "config" / "evtdefine.txt").read_text(encoding="utf-8").splitlines():
        pieces = line.split()
        if pieces:
            rows[pieces[0]] = pieces
    raised = {}
    root = src.parent
    for folder, subfolders, files in os.walk(root):
        # The program's own code: no build trees, tests, fuzz targets or benchmarks.
        subfolders[:] = sorted(d for d in subfolders if not d.startswith(".") and
                               d not in {"build", "tests", "fuzz", "bench"})
        for file in sorted(f for f in files if f.endswith(".cpp")):
            path = pathlib.Path(folder) / file
            for name in ARGUMENT_EVENT_CALL.findall(path.read_text(encoding="utf-8", errors="replace")):
                raised.setdefault(name, path.relative_to(root).as_posix())
    failures = []
    if not raised:
        failures.append("no code raises a pet event with arguments: the search for the calls is out of date")
    for name, where in sorted(raised.items()):
        row = rows.get(name)
        if row is None:
            failures.append(f"evtdefine.txt: no row for \"{name}\", which {where} raises with arguments")
        elif len(row) != 8 or not all(re.fullmatch(r"-?\d+", piece) for piece in row[1:]):
            failures.append(f"evtdefine.txt: the row of \"{name}\" is not a name and seven numbers: {row}")
    return failures


# The program shows one pre-rendered frame of a 3D scene per 100 ms tick.
FRAMES_SHOWN_PER_SECOND = 10


def check_scene_frame_rate(src):
    """The scenes are rendered at the rate their frames are shown, so an action plays as long as its
    animation lasts (rendered at 25 frames a second, a two-second turn before a greeting took five)."""
    section = None
    for line in (src / "config" / "config.txt").read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line
        elif section == "[scene]" and line.startswith("fps="):
            fps = int(line.split("=", 1)[1])
            if fps != FRAMES_SHOWN_PER_SECOND:
                return [f"config.txt: [scene] fps={fps}, but {FRAMES_SHOWN_PER_SECOND} frames a second are shown"]
            return []
    return ["config.txt: [scene] has no fps"]


def main(src, out, password_file):
    src, out = pathlib.Path(src), pathlib.Path(out)
    password = pathlib.Path(password_file).read_bytes().rstrip(b"\r\n")
    failures = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir() and p.name != "__pycache__"):
        if folder.name in ("face", "games"):
            for path in sorted(p for p in folder.iterdir() if p.is_file()):
                copy = out / folder.name / path.name
                if not copy.is_file() or copy.read_bytes() != path.read_bytes():
                    failures.append(f"{folder.name}/{path.name}: loose copy missing or different")
            continue
        with zipfile.ZipFile(out / (folder.name + ".zip")) as archive:
            for path in sorted(p for p in folder.rglob("*") if p.is_file()):
                name = path.relative_to(folder).as_posix()
                info = archive.getinfo(name)
                protected = path.suffix.lower() in {".txt", ".tlk"}
                if bool(info.flag_bits & 1) != protected:
                    failures.append(f"{name}: encrypted flag {info.flag_bits & 1}")
                if archive.read(name, pwd=password if protected else None) != expected(path):
                    failures.append(f"{name}: content differs")
    for ini in sorted(src.glob("*.ini")):
        if (out / ini.name).read_bytes() != expected(ini):
            failures.append(f"{ini.name}: copy differs")
    failures += check_talk_index(src, out)
    failures += check_model_parts(src, out)
    failures += check_item_meshes(src, out)
    failures += check_attribute_names(src)
    failures += check_job_names(src)
    failures += check_close_game_tip(src)
    failures += check_scene_frame_rate(src)
    failures += check_argument_event_names(src)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
