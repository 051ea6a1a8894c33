#!/usr/bin/python3
"""The results walk of karbex through LibreOffice's own Python bridge: the same 1,213 commands
with the same rules as the C++ bridge (model cursor, locked views, hits outside the main text
count as not found), on the document the instance shows. Prints the seconds the walk took.

usage: libreoffice_walk.py PIPE STEPS.tsv [TEXT_OUT]
STEPS.tsv holds one "placeholder<TAB>text" a line; TEXT_OUT receives the main text afterwards.
"""
import sys
import time

import uno  # noqa: F401 (makes the com.sun.star imports work)
from com.sun.star.lang import IllegalArgumentException

from libreoffice_pipe import connect, read_steps


def cursor_at_start(body):
    text = body
    for _ in range(8):
        elements = text.createEnumeration()
        if not elements.hasMoreElements():
            break
        first = elements.nextElement()
        if not first.supportsService("com.sun.star.text.TextTable"):
            break
        text = first.getCellByName(first.getCellNames()[0])
    cursor = text.createTextCursor()
    cursor.gotoStart(False)
    return cursor


def walk(pipe, steps):
    _, doc = connect(pipe)
    doc.lockControllers()
    try:
        controller = doc.getCurrentController()  # AppShow
        if controller is not None:
            window = controller.getFrame().getContainerWindow()
            window.setVisible(True)
            window.toFront()
        body = doc.getText()  # StartOfDocument
        search = doc.createSearchDescriptor()
        selection = cursor_at_start(body)
        if controller is not None:
            controller.getViewCursor().gotoStart(False)
        after_insert = False
        for placeholder, value in steps:
            search.setSearchString(placeholder)  # EditFind
            hit = doc.findNext(selection, search)
            if hit is not None:
                try:
                    body.compareRegionStarts(hit, hit)
                    selection = hit
                    after_insert = False
                except IllegalArgumentException:
                    pass
            if after_insert:  # Insert
                selection.collapseToEnd()
            selection.setString(value if value else " ")
            after_insert = True
        cursor_at_start(body)  # StartOfDocument
        if controller is not None:
            controller.getViewCursor().gotoStart(False)
    finally:
        doc.unlockControllers()
    return doc


def main():
    steps = read_steps(sys.argv[2])
    start = time.perf_counter()
    doc = walk(sys.argv[1], steps)
    elapsed = time.perf_counter() - start
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w", encoding="utf-8") as out:
            out.write(doc.getText().getString())
    print("%.6f" % elapsed)


if __name__ == "__main__":
    main()
