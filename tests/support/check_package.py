#!/usr/bin/env python3
"""Checks an office package (.ods, .xlsx, .odt, .docx) as an archive: every member reads back
with its checksum, every XML part parses, and an OpenDocument's "mimetype" comes first, stored
uncompressed. Prints each problem on a line of its own; exit status 1 when there was one.

usage: check_package.py FILE [MEMBER...]   (MEMBER: a part that must be there)
"""
import sys
import zipfile
import xml.parsers.expat


def problems(path, required):
    try:
        archive = zipfile.ZipFile(path)
    except (OSError, zipfile.BadZipFile) as error:
        return [f"not a zip archive: {error}"]
    found = []
    with archive:
        names = archive.namelist()
        if len(names) != len(set(names)):
            found.append("a member name appears twice")
        for name in required:
            if name not in names:
                found.append(f"{name}: missing")
        if "mimetype" in names:
            first = archive.infolist()[0]
            if first.filename != "mimetype" or first.compress_type != zipfile.ZIP_STORED:
                found.append("mimetype: not the first member, stored")
        for info in archive.infolist():
            try:
                data = archive.read(info)
            except (zipfile.BadZipFile, OSError, EOFError) as error:
                found.append(f"{info.filename}: does not read back: {error}")
                continue
            if info.filename.endswith((".xml", ".rels")):
                parser = xml.parsers.expat.ParserCreate()
                try:
                    parser.Parse(data, True)
                except xml.parsers.expat.ExpatError as error:
                    found.append(f"{info.filename}: not well-formed XML: {error}")
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = problems(sys.argv[1], sys.argv[2:])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
