#!/usr/bin/python3
"""The results walk of karbex through LibreOffice's own Python bridge: the same 1,213 commands
with the same rules as the C++ bridge (model cursor, locked views, hits outside the main text
count as not found), on the document the instance shows. Prints the seconds the walk took.

usage: libreoffice_walk.py PIPE STEPS.tsv [TEXT_OUT]
STEPS.tsv holds one "placeholder<TAB>text" a line; TEXT_OUT receives the main text afterwards.
"""
import sys
import time

import uno
from com.sun.star.lang import IllegalArgumentException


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
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    remote = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    desktop = remote.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", remote)
    doc = desktop.getCurrentComponent()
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
    pipe, steps_file = sys.argv[1], sys.argv[2]
    with open(steps_file, encoding="utf-8") as f:
        steps = [line.rstrip("\n").split("\t", 1) for line in f if line.strip("\n")]
    start = time.perf_counter()
    doc = walk(pipe, steps)
    elapsed = time.perf_counter() - start
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w", encoding="utf-8") as out:
            out.write(doc.getText().getString())
    print("%.6f" % elapsed)


if __name__ == "__main__":
    main()
