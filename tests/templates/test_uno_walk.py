"""Both walks run in LibreOffice itself on a new document from each committed template.

Each find is the office's own case-insensitive search from the end of the last insertion; the
filled document must read exactly as the walk model predicts. Needs soffice and the Python UNO
bridge; exits with 77 (skipped) without them.
"""

import collections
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


# The longest text each kind of field can show: the matrices of the five-column tables take the
# general form with 15 digits, the other numbers at most 13 characters.
WIDE = "-7,07368421052632E-100"
LONGEST = (("GroupFuel", WIDE), ("SpecificEmission", WIDE), ("TechFactor", WIDE),
           ("Emission", WIDE), ("FuelUnit", "м.куб"), ("SourceNumber", "0001"),
           ("TransportKind", "Сельские перевозки"), ("", "1,2345679E100"))
FIELDS = [field for _, field in contract.ph.walk()]


def longest(depot, index):
    return next(text for prefix, text in LONGEST if FIELDS[index].startswith(prefix))


class WalksInTheOffice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="karbex-uno-")
        cls.office = Office(SOFFICE, cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.office.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def filled(self, depots, walks, filter_name="OpenDocument Text Flat XML", suffix="fodt"):
        url = uno.systemPathToFileUrl(str(contract.template_path(depots, "dot")))
        document = self.office.desktop.loadComponentFromURL(
            url, "_blank", 0, properties(Hidden=True, AsTemplate=True))
        try:
            for commands in walks:
                play(document, commands)
            out = os.path.join(self.folder, f"filled{depots}.{suffix}")
            document.storeToURL(uno.systemPathToFileUrl(out), properties(FilterName=filter_name))
        finally:
            document.close(True)
        return out

    def test_long_numbers_stand_on_one_line(self):
        if not shutil.which("pdftotext"):
            self.skipTest("pdftotext (poppler-utils) missing")
        # Every part is laid out by the same code; the second shows it repeats the first.
        for depots in (2,):
            walks = [contract.results_walk(d, longest) for d in range(1, depots + 1)]
            with self.subTest(template=f"avto{depots}"):
                pdf = self.filled(depots, walks, "writer_pdf_Export", "pdf")
                run = subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"],
                                     capture_output=True, text=True, check=True, timeout=120)
                words = collections.Counter(run.stdout.split())
                inserted = collections.Counter(longest(1, i) for i in range(len(FIELDS)))
                for text in (WIDE, "1,2345679E100"):
                    # A number broken across lines reads as two words.
                    self.assertEqual(words[text], inserted[text] * depots, text)

    def test_filled_document_reads_as_the_model_predicts(self):
        for depots in contract.DEPOTS:
            walks = [contract.results_walk(d) for d in range(1, depots + 1)]
            walks.insert(1, contract.application_number_walk(depots))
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
