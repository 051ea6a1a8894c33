#!/usr/bin/python3
"""The floor of the results walk inside LibreOffice: the least a walk in the instance can do,
one search and one insert a step from a Basic routine in a single call, with no check of where
the hit lies and no handling of refusals. Prints the seconds the call took.

usage: libreoffice_floor.py PIPE STEPS.tsv
"""
import os
import sys
import time

from libreoffice_pipe import connect, read_steps

BASIC = """Function Floor(oDoc As Object, aFind As Variant, aText As Variant) As Long
	Dim oSearch As Object, oSel As Object, oHit As Variant, i As Long
	oSearch = oDoc.createSearchDescriptor()
	oSel = oDoc.getText().createTextCursor()
	For i = 0 To UBound(aFind)
		oSearch.setSearchString(aFind(i))
		oHit = oDoc.findNext(oSel, oSearch)
		If Not IsNull(oHit) Then oSel = oHit
		oSel.setString(aText(i))
	Next i
	Floor = i
End Function
"""


def main():
    steps = read_steps(sys.argv[2])
    remote, doc = connect(sys.argv[1])
    libraries = remote.ServiceManager.createInstanceWithContext(
        "com.sun.star.script.ApplicationScriptLibraryContainer", remote)
    name = "KarbexFloor%d" % os.getpid()
    libraries.createLibrary(name).insertByName("Floor", BASIC)
    try:
        factory = remote.getValueByName(
            "/singletons/com.sun.star.script.provider.theMasterScriptProviderFactory")
        script = factory.createScriptProvider("").getScript(
            "vnd.sun.star.script:%s.Floor.Floor?language=Basic&location=application" % name)
        find = tuple(p for p, _ in steps)
        text = tuple(v if v else " " for _, v in steps)
        doc.lockControllers()
        try:
            start = time.perf_counter()
            done, _, _ = script.invoke((doc, find, text),
                                       (), ())
            elapsed = time.perf_counter() - start
        finally:
            doc.unlockControllers()
    finally:
        libraries.removeLibrary(name)
    if done != len(steps):
        sys.exit("the floor walk did %s of %d steps" % (done, len(steps)))
    print("%.6f" % elapsed, flush=True)


if __name__ == "__main__":
    main()
    # The interpreter's teardown next to the bridge's threads now and then crashes.
    os._exit(0)
