"""The walk model against LibreOffice itself: both walks played with the office's own search.

Each find is the office's case-insensitive search from the end of the last insertion; the
filled document must read exactly as the walk model predicts. The model is what the other
template checks trust, so this holds it to the office's behaviour. The templates of one and of
two parts show every rule (a part filled after another, the application number between); the
exports into every template and part are checked by the C++ tests, whose walk runs inside the
office and takes a fraction of the time this replay over the pipe does.
Needs soffice and the Python UNO bridge; exits with 77 (skipped) without them.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import contract
from odf_text import FlatDocument

SKIPPED = 77

try:
    import uno
    from com.sun.star.beans import PropertyValue
    from com.sun.star.connection import NoConnectException
except ImportError:
    uno = None


def properties(**values):
    result = []
    for name, value in values.items():
        prop = PropertyValue()
        prop.Name, prop.Value = name, value
        result.append(prop)
    return tuple(result)


class Office:
    """A headless soffice of our own, reached through a named pipe."""

    def __init__(self, soffice, folder):
        pipe = f"karbex_templates_{os.getpid()}"
        profile = uno.systemPathToFileUrl(os.path.join(folder, "profile"))
        self.process = subprocess.Popen(
            [soffice, f"-env:UserInstallation={profile}", "--headless", "--invisible",
             "--norestore", "--nologo", f"--accept=pipe,name={pipe};urp;"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        context = uno.getComponentContext()
        resolver = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", context)
        deadline = time.monotonic() + 120
        while True:
            try:
                remote = resolver.resolve(
                    f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except NoConnectException:
                # A brand-new profile ends the first start; start once more.
                if self.process.poll() is not None:
                    self.process = subprocess.Popen(self.process.args,
                                                    stdout=subprocess.DEVNULL,
                                                    stderr=subprocess.DEVNULL)
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.5)
        self.desktop = remote.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", remote)

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:  # the office may drop the connection while it quits
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def play(document, commands):
    """StartOfDocument, EditFind and Insert as the export sends them, on the office's text."""
    text = document.getText()
    point = selection = text.getStart()
    for name, argument in commands:
        if name == "StartOfDocument":
            point = selection = text.getStart()
        elif name == "EditFind":
            search = document.createSearchDescriptor()
            search.SearchString = argument
            search.SearchCaseSensitive = False
            found = document.findNext(point, search)
            if found is not None:
                selection = found
        elif name == "Insert":
            selection.setString(argument)
            point = selection = selection.getEnd()


class WalksInTheOffice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="karbex-uno-")
        cls.office = Office(SOFFICE, cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.office.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def filled(self, depots, walks):
        url = uno.systemPathToFileUrl(str(contract.template_path(depots, "dot")))
        document = self.office.desktop.loadComponentFromURL(
            url, "_blank", 0, properties(Hidden=True, AsTemplate=True))
        try:
            for commands in walks:
                play(document, commands)
            out = os.path.join(self.folder, f"filled{depots}.fodt")
            document.storeToURL(uno.systemPathToFileUrl(out),
                                properties(FilterName="OpenDocument Text Flat XML"))
        finally:
            document.close(True)
        return out

    def test_filled_document_reads_as_the_model_predicts(self):
        for depots in (1, 2):
            walks = []
            for d in range(1, depots + 1):
                places = contract.COVER if d == 1 else contract.LATER_COVER
                walks += [contract.results_walk(d), contract.cover_walk(d, places)]
            walks.insert(2, contract.application_number_walk(depots))
            with self.subTest(template=f"avto{depots}"):
                source = FlatDocument.load(contract.template_path(depots, "fodt"))
                problems, expected = contract.played(source.paragraphs, *walks)
                self.assertEqual(problems, [])
                filled = FlatDocument.load(self.filled(depots, walks)).paragraphs
                self.assertEqual(filled, expected.split("\n"))


SOFFICE = os.environ.get("KARBEX_SOFFICE") or shutil.which("soffice")

if __name__ == "__main__":
    if uno is None or not SOFFICE:
        print("soffice or the Python UNO bridge missing: skipped")
        sys.exit(SKIPPED)
    unittest.main()
