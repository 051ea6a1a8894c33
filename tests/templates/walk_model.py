"""A model of the word processor's main text as the export walks see it.

The paragraphs of the body and of the table cells, in reading order, form the text; a search
never crosses a paragraph end (a line break counts as one). StartOfDocument, EditFind and
Insert act on it as in the word processor: EditFind selects the next case-insensitive
occurrence after the insertion point and leaves the selection alone when there is none; Insert
replaces the selection and puts the insertion point after the new text.

A placeholder's home is its occurrence as a word of its own (no letter or digit on either side)
in the template. Every find is checked against the homes, so a find that lands inside another
word, on a later placeholder or on an inserted value is reported.
"""

import re

PARAGRAPH_END = "\n"


# A run of Latin letters and digits: a placeholder stands as one such run of its own.
WORD = re.compile("[0-9A-Za-z]+")


class MainText:
    def __init__(self, paragraphs):
        self.original = [p.replace(PARAGRAPH_END, " ") for p in paragraphs]
        self.paragraphs = list(self.original)
        self.folded = [self._fold(p) for p in self.original]
        # For each character, its offset in the template's paragraph, or -1 for inserted text.
        self.origin = [list(range(len(p))) for p in self.original]
        self.point = (0, 0)
        self.selection = (0, 0, 0)  # paragraph, start, end
        self.problems = []
        # Placeholders whose search passed over text an earlier insert put there.
        self.passed_inserts = set()
        self._homes = {}

    @staticmethod
    def _fold(text):
        folded = text.lower()
        if len(folded) != len(text):
            raise ValueError("case folding changed the length of the text")
        return folded

    @property
    def text(self):
        return PARAGRAPH_END.join(self.paragraphs)

    def homes(self, needle):
        """(paragraph, offset) in the template where needle stands as a word of its own."""
        if not self._homes:
            for index, paragraph in enumerate(self.original):
                for m in WORD.finditer(paragraph):
                    self._homes.setdefault(m.group(), []).append((index, m.start()))
        if not WORD.fullmatch(needle):
            raise ValueError(f"a placeholder is made of Latin letters and digits: {needle!r}")
        return self._homes.get(needle, [])

    def count(self, needle):
        """Case-insensitive occurrences anywhere in the template, inside words too."""
        return PARAGRAPH_END.join(self.original).lower().count(needle.lower())

    def play(self, commands):
        for name, argument in commands:
            if name == "StartOfDocument":
                self.point = (0, 0)
                self.selection = (0, 0, 0)
            elif name == "EditFind":
                self._find(argument)
            elif name == "Insert":
                self._insert(argument)
        return self.problems

    def _find(self, needle):
        folded_needle = needle.lower()
        index, start = self.point
        while index < len(self.folded):
            at = self.folded[index].find(folded_needle, start)
            if at >= 0:
                break
            index, start = index + 1, 0
        else:
            self.problems.append(f"{needle!r}: not found after paragraph {self.point[0]}: "
                                 f"{self.paragraphs[self.point[0]]!r}")
            return
        if self._inserted_between(self.point, (index, at)):
            self.passed_inserts.add(needle)
        end = at + len(needle)
        span = self.origin[index][at:end]
        first = span[0]
        if span != list(range(first, first + len(needle))) or (index, first) not in self.homes(
                needle):
            self.problems.append(f"{needle!r}: found away from its own place, in "
                                 f"{self.paragraphs[index]!r}")
        self.selection = (index, at, end)

    def _inserted_between(self, start, stop):
        for index in range(start[0], stop[0] + 1):
            origin = self.origin[index]
            first = start[1] if index == start[0] else 0
            last = stop[1] if index == stop[0] else len(origin)
            if -1 in origin[first:last]:
                return True
        return False

    def _insert(self, value):
        index, start, end = self.selection
        value = value.replace(PARAGRAPH_END, " ")
        paragraph = self.paragraphs[index]
        self.paragraphs[index] = paragraph[:start] + value + paragraph[end:]
        self.folded[index] = self._fold(self.paragraphs[index])
        self.origin[index][start:end] = [-1] * len(value)
        self.point = (index, start + len(value))
        self.selection = (index, self.point[1], self.point[1])


def fill_commands(steps):
    """The walk of the exports: StartOfDocument, a find and an insert per step, StartOfDocument."""
    commands = [("StartOfDocument", None)]
    for placeholder, value in steps:
        commands += [("EditFind", placeholder), ("Insert", value)]
    return commands + [("StartOfDocument", None)]


def placement_problems(main_text, placeholders, expected_count=None, inside_words=None):
    """Each placeholder must have expected_count homes (one by default); inside_words (the
    default for a counted one) also refuses any occurrence inside another word."""
    problems = []
    if inside_words is None:
        inside_words = expected_count is not None
    for placeholder in sorted(set(placeholders)):
        homes = len(main_text.homes(placeholder))
        wanted = 1 if expected_count is None else expected_count
        if homes != wanted:
            problems.append(f"{placeholder!r}: {homes} places of its own, {wanted} wanted")
        if not inside_words:
            continue
        inside = main_text.count(placeholder) - homes
        if inside:
            problems.append(f"{placeholder!r}: {inside} more inside other words")
    return problems
