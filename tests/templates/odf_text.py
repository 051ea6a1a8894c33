"""The main text of a flat ODF text document: body paragraphs and table cells in reading order.

Also lists what the walks cannot reach and a template must therefore not use for its
placeholders: frames, notes and comments, and headers and footers that hold a Latin letter (page
numbers and Cyrillic text are welcome there).
"""

import re
import xml.etree.ElementTree as ET

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
}


def _tag(prefix, name):
    return f"{{{NS[prefix]}}}{name}"


PARAGRAPHS = {_tag("text", "p"), _tag("text", "h")}
UNREACHABLE = {_tag("draw", "frame"): "frame", _tag("text", "note"): "note",
               _tag("office", "annotation"): "comment"}
# Deleted text of tracked changes is kept in the body but is not part of the text.
SKIPPED = {_tag("text", "tracked-changes")}
HEADERS_FOOTERS = ("header", "header-left", "header-first", "footer", "footer-left",
                   "footer-first")


def _characters(text):
    # Runs of white space in character data count as one blank; text:s writes more.
    return re.sub(r"[ \t\r\n]+", " ", text or "")


def _paragraph_text(element, unreachable):
    parts = [_characters(element.text)]
    for child in element:
        if child.tag in UNREACHABLE:
            unreachable.append(UNREACHABLE[child.tag])
        elif child.tag == _tag("text", "s"):
            parts.append(" " * int(child.get(_tag("text", "c"), "1")))
        elif child.tag == _tag("text", "tab"):
            parts.append("\t")
        elif child.tag == _tag("text", "line-break"):
            parts.append("\n")
        else:
            parts.append(_paragraph_text(child, unreachable))
        parts.append(_characters(child.tail))
    return "".join(parts)


def _collect(element, paragraphs, unreachable):
    for child in element:
        if child.tag in PARAGRAPHS:
            paragraphs.append(_paragraph_text(child, unreachable))
        elif child.tag in UNREACHABLE:
            unreachable.append(UNREACHABLE[child.tag])
        elif child.tag not in SKIPPED:
            _collect(child, paragraphs, unreachable)


class FlatDocument:
    def __init__(self, xml_text):
        root = ET.fromstring(xml_text)
        body = root.find("office:body/office:text", NS)
        if body is None:
            raise ValueError("not a flat ODF text document")
        self.paragraphs = []
        self.unreachable = []
        _collect(body, self.paragraphs, self.unreachable)
        for name in HEADERS_FOOTERS:
            for part in root.iterfind(f"office:master-styles/style:master-page/style:{name}", NS):
                text = "".join(part.itertext()).strip()
                if re.search("[A-Za-z]", text):
                    self.unreachable.append(f"{name}: {text!r}")

    @classmethod
    def load(cls, path):
        with open(path, encoding="utf-8") as stream:
            return cls(stream.read())
