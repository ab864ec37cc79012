"""Checks the packed sample data with Python's own zip reader: every file of data/<archive>/ is in
<out>/<archive>.zip, *.txt and *.tlk entries are encrypted and open with the password, text
entries hold the GBK form of their UTF-8 source, and the loose .ini files are copied as GBK."""
import pathlib
import sys
import zipfile

TEXT = {".txt", ".ini", ".htm", ".tlk", ".emo", ".cfg", ".csv"}


def expected(path):
    data = path.read_bytes()
    return data.decode("utf-8").encode("gbk") if path.suffix.lower() in TEXT else data


def main(src, out, password_file):
    src, out = pathlib.Path(src), pathlib.Path(out)
    password = pathlib.Path(password_file).read_bytes().rstrip(b"\r\n")
    failures = []
    for folder in sorted(p for p in src.iterdir() if p.is_dir()):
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
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
