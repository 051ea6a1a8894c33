"""The committed Word 97 templates, as the office reads them, hold the text of their sources.

Needs soffice; exits with 77 (skipped) without it. The conversion runs once, in a profile of
its own, so that a running office or a user's settings play no part.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

import contract
from odf_text import FlatDocument

SKIPPED = 77
FIRST_START_ENDED = 81


def convert_to_flat(soffice, sources, folder):
    profile = pathlib.Path(folder, "profile").as_uri()
    command = [soffice, f"-env:UserInstallation={profile}", "--headless", "--norestore",
               "--convert-to", "fodt", "--outdir", folder] + [str(s) for s in sources]
    for _ in range(2):
        run = subprocess.run(command, capture_output=True, text=True, timeout=300)
        if run.returncode != FIRST_START_ENDED:
            break
    if run.returncode != 0:
        raise RuntimeError(f"soffice failed ({run.returncode}): {run.stderr}")


class CommittedTemplates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="karbex-templates-")
        convert_to_flat(SOFFICE, [contract.template_path(n, "dot") for n in contract.DEPOTS],
                        cls.folder)
        cls.documents = {n: FlatDocument.load(os.path.join(cls.folder, f"avto{n}.fodt"))
                         for n in contract.DEPOTS}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_main_text_is_that_of_the_source(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                source = FlatDocument.load(contract.template_path(depots, "fodt"))
                self.assertEqual(doc.paragraphs, source.paragraphs)

    def test_both_walks_go_through_every_part(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                self.assertEqual(contract.placement(doc.paragraphs, depots), [])
                walks = [contract.results_walk(d) for d in range(1, depots + 1)]
                problems, text = contract.played(doc.paragraphs,
                                                 contract.application_number_walk(depots),
                                                 *walks)
                self.assertEqual(problems, [])
                self.assertEqual(contract.leftovers(text), [])
                self.assertEqual(text, contract.filled_by_place(
                    doc.paragraphs, depots, application_number=contract.APPLICATION_NUMBER))

    def test_nothing_stands_in_headers_footers_or_frames(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                self.assertEqual(doc.unreachable, [])


SOFFICE = os.environ.get("KARBEX_SOFFICE") or shutil.which("soffice")

if __name__ == "__main__":
    if not SOFFICE:
        print("soffice not found: skipped")
        sys.exit(SKIPPED)
    unittest.main()
