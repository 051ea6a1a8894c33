"""The flat ODF sources of the five templates keep the contract of both export walks, per part."""

import re
import unittest

import contract
from odf_text import FlatDocument

# Texts of the shapes the number rules, the dialog and the pages give, mixed over the entries.
VALUE_SHAPES = ("1,2E-5", "0,000504", "1234,567", "1,2345679E8", "5E-5", "1,5e15", "-5,0E-1",
                "0", "12", "0001", "Городские перевозки", "Сельские перевозки", "м.куб", "л",
                " ", "2,5E+3", "1.5E8")


def realistic(depot, index):
    return VALUE_SHAPES[(index * 7 + depot) % len(VALUE_SHAPES)]


def source(depots):
    return FlatDocument.load(contract.template_path(depots, "fodt"))


class SourceTemplates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.documents = {n: source(n) for n in contract.DEPOTS}

    def test_each_placeholder_stands_once_per_part(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                self.assertEqual(contract.placement(doc.paragraphs, depots), [])

    def test_kth_results_walk_fills_the_kth_part(self):
        for depots, doc in self.documents.items():
            walks = []
            for depot in range(1, depots + 1):
                walks.append(contract.results_walk(depot))
                with self.subTest(template=f"avto{depots}", walks=depot):
                    problems, text = contract.played(doc.paragraphs, *walks)
                    self.assertEqual(problems, [])
                    self.assertEqual(text, contract.filled_by_place(doc.paragraphs, depot))
                    left = {p: depots - depot for p in contract.RESULTS if depot < depots}
                    self.assertEqual(contract.remaining_parts(text), left)

    def test_no_ist_is_left_for_a_walk_after_the_last_part(self):
        # The export refuses a walk that finds no "ist"; before the last part there is one.
        for depots, doc in self.documents.items():
            text = "\n".join(doc.paragraphs)
            for depot in range(1, depots + 1):
                self.assertIn("ist", text.lower(), f"avto{depots} before walk {depot}")
                _, text = contract.played(text.split("\n"), contract.results_walk(depot))
            self.assertNotIn("ist", text.lower(), f"avto{depots}")

    def test_application_number_walk_fills_every_place_and_no_other(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                problems, text = contract.played(doc.paragraphs,
                                                 contract.application_number_walk(depots))
                self.assertEqual(problems, [])
                self.assertEqual(contract.leftovers(text), contract.RESULTS)

    def test_application_number_walk_runs_before_between_or_after_the_parts(self):
        for depots, doc in self.documents.items():
            results = [contract.results_walk(d) for d in range(1, depots + 1)]
            number = contract.application_number_walk(depots)
            expected = contract.filled_by_place(doc.paragraphs, depots,
                                                application_number=contract.APPLICATION_NUMBER)
            for at in sorted({0, depots // 2, depots}):
                with self.subTest(template=f"avto{depots}", after_walks=at):
                    problems, text = contract.played(doc.paragraphs, *results[:at], number,
                                                     *results[at:])
                    self.assertEqual(problems, [])
                    self.assertEqual(text, expected)

    def test_values_of_earlier_depots_cannot_be_taken_for_placeholders(self):
        # Only the searches that pass over an earlier depot's part could find a value there;
        # each must hold a letter that no number text has (numbers carry only "E").
        for depots, doc in self.documents.items():
            walks = [contract.results_walk(d, realistic) for d in range(1, depots + 1)]
            with self.subTest(template=f"avto{depots}"):
                passing = contract.passed_inserts(doc.paragraphs, walks)
                self.assertLessEqual(passing, {"ist", "st0"})
                for placeholder in passing:
                    self.assertRegex(placeholder, re.compile("[a-df-z]", re.IGNORECASE))
                problems, text = contract.played(doc.paragraphs, *walks)
                self.assertEqual(problems, [])
                self.assertEqual(text, contract.filled_by_place(doc.paragraphs, depots,
                                                                realistic))

    def test_kth_cover_walk_fills_the_kth_row_whenever_it_runs(self):
        # The enterprise's line goes to the first depot; later walks no longer hold it.
        for depots, doc in self.documents.items():
            for number_first in (False, True):
                walks = [contract.application_number_walk(depots)] if number_first else []
                for depot in range(1, depots + 1):
                    places = contract.COVER if depot == 1 else contract.LATER_COVER
                    walks += [contract.results_walk(depot), contract.cover_walk(depot, places)]
                if not number_first:
                    walks.append(contract.application_number_walk(depots))
                walks.append(contract.totals_walk())
                with self.subTest(template=f"avto{depots}", number_first=number_first):
                    problems, text = contract.played(doc.paragraphs, *walks)
                    self.assertEqual(problems, [])
                    self.assertEqual(contract.leftovers(text), [])
                    remaining = contract.MainText([text])
                    self.assertEqual([p for p in contract.COVER + contract.TOTALS
                                      if remaining.homes(p)], [])
                    # The enterprise's line, the rows of the cover, then each part's places.
                    cells = re.findall(r"#\d+:\d+#", text)
                    row, part = len(contract.ph.COVER_ROW), len(contract.ph.PART_PLACES)
                    first = contract.ph.ENTERPRISE_PLACES
                    expected = ([f"#1:{i}#" for i in range(first)]
                                + [f"#{d}:{i}#" for d in range(1, depots + 1)
                                   for i in range(first, first + row)]
                                + [f"#{d}:{i}#" for d in range(1, depots + 1)
                                   for i in range(first + row, first + row + part)])
                    self.assertEqual(cells, expected)
                    self.assertIn("Предприятие: #1:0#, ИНН: #1:1#", text)
                    self.assertIn(f"Гараж № {depots} #{depots}:{first + row}#", text)
                    # The totals after the last part, in their order.
                    self.assertEqual(re.findall(r"#t:\d+#", text),
                                     [f"#t:{i}#" for i in range(len(contract.TOTALS))])
                    self.assertGreater(text.index("#t:0#"),
                                       text.index(f"#{depots}:{first + row + part - 1}#"))

    def test_nothing_stands_where_the_walks_do_not_search(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                self.assertEqual(doc.unreachable, [])


if __name__ == "__main__":
    unittest.main()
