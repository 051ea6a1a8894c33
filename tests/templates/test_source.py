"""The flat ODF sources of the five templates keep the contract of both export walks."""

import unittest

import contract
from odf_text import FlatDocument


def source(depots):
    return FlatDocument.load(contract.template_path(depots, "fodt"))


class SourceTemplates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.documents = {n: source(n) for n in contract.DEPOTS}

    def test_each_placeholder_stands_once_as_a_word_of_its_own(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                self.assertEqual(contract.placement(doc.paragraphs, depots), [])

    def test_results_walk_finds_every_placeholder_at_its_place(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                problems, text = contract.played(doc.paragraphs, contract.results_walk())
                self.assertEqual(problems, [])
                self.assertEqual(contract.leftovers(text), [contract.PR])

    def test_application_number_walk_fills_every_place_and_no_other(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                problems, text = contract.played(doc.paragraphs,
                                                 contract.application_number_walk(depots))
                self.assertEqual(problems, [])
                self.assertEqual(contract.leftovers(text), contract.RESULTS)

    def test_walks_run_in_either_order(self):
        for depots, doc in self.documents.items():
            results = contract.results_walk()
            number = contract.application_number_walk(depots)
            for order, walks in (("results first", (results, number)),
                                 ("number first", (number, results))):
                with self.subTest(template=f"avto{depots}", order=order):
                    problems, text = contract.played(doc.paragraphs, *walks)
                    self.assertEqual(problems, [])
                    self.assertEqual(contract.leftovers(text), [])

    def test_nothing_stands_where_the_walks_do_not_search(self):
        for depots, doc in self.documents.items():
            with self.subTest(template=f"avto{depots}"):
                self.assertEqual(doc.unreachable, [])


if __name__ == "__main__":
    unittest.main()
