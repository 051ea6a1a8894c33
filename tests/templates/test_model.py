"""The checks themselves: each fault a template can have is reported, and only faults are."""

import unittest

from odf_text import FlatDocument
from walk_model import MainText, fill_commands, placement_problems

# name, paragraphs, walk steps, expected problem fragments (empty: the walk must go through)
WALK_CASES = [
    ("in order", ["ist", "Таблица", "a1", "a2"], [("ist", "1"), ("a1", "2"), ("a2", "3")], []),
    ("formula before its placeholder", ["o1", "Выбросы SO2", "o2"], [("o1", "1"), ("o2", "2")],
     ["'o2': found away"]),
    ("upper case found too", ["a1", "Примечание A2", "a2"], [("a1", "1"), ("a2", "2")],
     ["'a2': found away"]),
    ("swapped", ["a2", "a1"], [("a1", "1"), ("a2", "2")], ["'a2': not found"]),
    ("missing", ["a1"], [("a1", "1"), ("a2", "2")], ["'a2': not found"]),
    ("glued to a word", ["xa1"], [("a1", "1")], ["'a1': found away"]),
    ("value holding the next placeholder", ["a1", "a2"], [("a1", "a2"), ("a2", "3")], []),
    ("no find across a paragraph end", ["a", "1", "a1"], [("a1", "1")], []),
]

# Two depots' walks into one document: name, paragraphs, steps of walk k as (placeholder,
# value with {k}), expected text, expected problem fragments, searches passing earlier values.
TWO_WALK_CASES = [
    ("cover rows then parts", ["ist ist", "st0", "a1", "st0", "a1"],
     [("ist", "0{k}"), ("st0", "0{k}"), ("a1", "{k}7")],
     "01 02\n01\n17\n02\n27", [], {"ist", "st0"}),
    ("number holding a later search", ["ist ist", "e8", "e8"],
     [("ist", "0{k}"), ("e8", "1,2E8")], "01 02\n1,21,2E8\ne8", ["'e8': found away"],
     {"ist", "e8"}),
    ("one part for two depots", ["ist", "a1"], [("ist", "0{k}"), ("a1", "{k}")],
     "02201\n1", ["'ist': not found", "'a1': not found"], set()),
]

# name, paragraphs, placeholders, expected count (None: once), expected problem fragments
PLACEMENT_CASES = [
    ("each once", ["ist", "a1 и a2"], ["ist", "a1", "a2"], None, []),
    ("twice", ["a1", "a1"], ["a1"], None, ["'a1': 2 places"]),
    ("only inside a word", ["a1b"], ["a1"], None, ["'a1': 0 places"]),
    ("counted", ["Приложение pr", "Таблица pr.1"], ["pr"], 2, []),
    ("too few", ["Приложение pr"], ["pr"], 2, ["'pr': 1 places"]),
    ("inside a Latin word", ["Приложение pr", "Таблица pr.1", "Sprint"], ["pr"], 2,
     ["'pr': 1 more inside"]),
    ("Cyrillic look-alike", ["Приложение рr"], ["pr"], 1, ["'pr': 0 places"]),
]


class WalkModel(unittest.TestCase):
    def test_walk_reports_each_misplaced_find(self):
        for name, paragraphs, steps, expected in WALK_CASES:
            with self.subTest(name):
                problems = MainText(paragraphs).play(fill_commands(steps))
                self.assertEqual(len(problems), len(expected), problems)
                for problem, fragment in zip(problems, expected):
                    self.assertIn(fragment, problem)

    def test_insert_after_a_failed_find_lands_at_the_insertion_point(self):
        text = MainText(["a1 x", "a3"])
        text.play(fill_commands([("a1", "1"), ("a2", "2"), ("a3", "3")]))
        self.assertEqual(text.text, "12 x\n3")

    def test_second_walk_fills_the_second_part_or_reports_why_not(self):
        for name, paragraphs, steps, expected_text, expected, passing in TWO_WALK_CASES:
            with self.subTest(name):
                text = MainText(paragraphs)
                for depot in (1, 2):
                    text.play(fill_commands((p, v.format(k=depot)) for p, v in steps))
                self.assertEqual(text.text, expected_text)
                self.assertEqual(len(text.problems), len(expected), text.problems)
                for problem, fragment in zip(text.problems, expected):
                    self.assertIn(fragment, problem)
                self.assertEqual(text.passed_inserts, passing)

    def test_placement_reports_missing_doubled_and_stray_places(self):
        for name, paragraphs, placeholders, count, expected in PLACEMENT_CASES:
            with self.subTest(name):
                problems = placement_problems(MainText(paragraphs), placeholders, count)
                self.assertEqual(len(problems), len(expected), problems)
                for problem, fragment in zip(problems, expected):
                    self.assertIn(fragment, problem)


FLAT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0">
<office:master-styles><style:master-page style:name="Standard">{header}</style:master-page>
</office:master-styles>
<office:body><office:text>
<text:p>Приложение <text:span>pr</text:span></text:p>
<table:table><table:table-row>
<table:table-cell table:number-columns-spanned="2"><text:p>Группы</text:p></table:table-cell>
<table:covered-table-cell/></table:table-row>
<table:table-row><table:table-cell><text:p>a1</text:p></table:table-cell>
<table:table-cell><text:p>a2</text:p><text:p>г/с<text:s text:c="2"/>т</text:p></table:table-cell>
</table:table-row></table:table>
<text:p>Итог<text:tab/>d3{frame}</text:p>
<text:tracked-changes><text:changed-region><text:deletion><text:p>a9</text:p></text:deletion>
</text:changed-region></text:tracked-changes>
</office:text></office:body></office:document>"""
FRAME = '<draw:frame><draw:text-box><text:p>a4</text:p></draw:text-box></draw:frame>'


class MainTextOfFlatDocument(unittest.TestCase):
    def test_body_and_cells_in_reading_order(self):
        doc = FlatDocument(FLAT.format(header="", frame=""))
        self.assertEqual(doc.paragraphs,
                         ["Приложение pr", "Группы", "a1", "a2", "г/с  т", "Итог\td3"])
        self.assertEqual(doc.unreachable, [])

    def test_header_and_frame_are_reported(self):
        header = "<style:header><text:p>Приложение pr</text:p></style:header>"
        doc = FlatDocument(FLAT.format(header=header, frame=FRAME))
        self.assertEqual(doc.unreachable, ["frame", "header: 'Приложение pr'"])
        self.assertNotIn("a4", doc.paragraphs)

    def test_page_numbers_in_a_footer_are_welcome_a_placeholder_is_not(self):
        numbers = ('<style:footer><text:p>Лист <text:page-number>3</text:page-number> из '
                   '<text:page-count>9</text:page-count></text:p></style:footer>')
        self.assertEqual(FlatDocument(FLAT.format(header=numbers, frame="")).unreachable, [])
        code = "<style:footer><text:p>Лист d3</text:p></style:footer>"
        self.assertEqual(FlatDocument(FLAT.format(header=code, frame="")).unreachable,
                         ["footer: 'Лист d3'"])


if __name__ == "__main__":
    unittest.main()
