"""The walks that karbex-cli records, replayed on each template, land every value in place.

KARBEX_CLI names the built karbex-cli; exits with 77 (skipped) without it.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

import contract
from odf_text import FlatDocument

SKIPPED = 77
EXAMPLE = contract.ROOT / "examples" / "depot.json"
ESCAPES = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}


def unescaped(text):
    out, chars = [], iter(text)
    for char in chars:
        out.append(ESCAPES[next(chars)] if char == "\\" else char)
    return "".join(out)


def recorded_walk(depots):
    """The commands of the three exports for the example depot, with template choice `depots`."""
    with open(EXAMPLE, encoding="utf-8") as stream:
        texts = json.load(stream)
    texts.update(TemplateChoice=str(depots), ApplicationNumber="7", SourceNumber="0042")
    with tempfile.NamedTemporaryFile("w", suffix=".json", encoding="utf-8",
                                     delete=False) as stream:
        json.dump(texts, stream, ensure_ascii=False)
    try:
        run = subprocess.run([CLI, "walk", "--decimal-separator", ",", stream.name],
                             capture_output=True, text=True, encoding="utf-8", timeout=60)
    finally:
        os.unlink(stream.name)
    if run.returncode not in (0, 1):
        raise RuntimeError(f"karbex-cli walk failed ({run.returncode}): {run.stderr}")
    commands = []
    for line in run.stdout.splitlines():
        name, _, argument = line.partition("\t")
        commands.append((name, unescaped(argument) if argument else None))
    return commands


class RecordedWalks(unittest.TestCase):
    def test_recorded_walks_fill_each_template(self):
        for depots in contract.DEPOTS:
            with self.subTest(template=f"avto{depots}"):
                commands = recorded_walk(depots)
                finds = [argument for name, argument in commands if name == "EditFind"]
                searches = contract.ph.APPLICATION_NUMBER_SEARCHES[depots]
                self.assertEqual(finds[:searches], [contract.PR] * searches)
                self.assertEqual(finds[searches:], contract.RESULTS + contract.COVER)

                doc = FlatDocument.load(contract.template_path(depots, "fodt"))
                problems, text = contract.played(doc.paragraphs, commands)
                self.assertEqual(problems, [])
                # One depot fills the first part; the others wait for their depots.
                self.assertEqual(contract.remaining_parts(text),
                                 {p: depots - 1 for p in contract.RESULTS if depots > 1})
                self.assertNotIn(contract.PR, contract.leftovers(text))


CLI = os.environ.get("KARBEX_CLI")

if __name__ == "__main__":
    if not CLI or not os.access(CLI, os.X_OK):
        print("karbex-cli not built: skipped")
        sys.exit(SKIPPED)
    unittest.main()
