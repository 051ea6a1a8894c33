"""The walks of the export played on a template's main text, with what went wrong.

The template for N depots holds N parts; the k-th results walk into one document fills the k-th
occurrence of each placeholder, so every placeholder stands N times, once per part.
"""

import os
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "templates"))

import placeholders as ph  # noqa: E402
from walk_model import WORD, MainText, fill_commands, placement_problems  # noqa: E402

DEPOTS = sorted(ph.APPLICATION_NUMBER_SEARCHES)
PR = ph.APPLICATION_NUMBER_PLACEHOLDER
RESULTS = [placeholder for placeholder, _ in ph.walk()]
COVER = [placeholder for placeholder, _ in ph.COVER]
# What the cover walk of a depot after the first finds: the enterprise's line is filled.
LATER_COVER = COVER[ph.ENTERPRISE_PLACES:]
TOTALS = list(ph.TOTALS)
APPLICATION_NUMBER = "12"


def template_path(depots, suffix):
    # The .dot files are the build's (KARBEX_TEMPLATES, set by CMake), made from the sources.
    if suffix == "fodt":
        folder = ROOT / "templates" / "src"
    else:
        folder = pathlib.Path(os.environ.get("KARBEX_TEMPLATES",
                                             ROOT / "build" / "share" / "karbex" / "templates"))
    return folder / f"avto{depots}.{suffix}"


def marker(depot, index):
    # Without letters, so that no marker can be taken for a placeholder.
    return f"#{depot}.{index}#"


def results_walk(depot=1, value=marker):
    """The results walk of one depot; value(depot, index) is the text of the index-th entry."""
    return fill_commands((placeholder, value(depot, i)) for i, placeholder in enumerate(RESULTS))


def cover_walk(depot, places=COVER):
    """The cover walk of one depot over the cover places the document still holds."""
    # Without letters, as the markers of the results walk.
    return fill_commands((placeholder, f"#{depot}:{COVER.index(placeholder)}#")
                         for placeholder in places)


def totals_walk():
    return fill_commands((placeholder, f"#t:{i}#") for i, placeholder in enumerate(TOTALS))


def application_number_walk(depots):
    return fill_commands([(PR, APPLICATION_NUMBER)] * ph.APPLICATION_NUMBER_SEARCHES[depots])


def placement(paragraphs, depots):
    text = MainText(paragraphs)
    return (placement_problems(text, RESULTS, depots, inside_words=False)
            + placement_problems(text, [PR], ph.APPLICATION_NUMBER_SEARCHES[depots]))


def played(paragraphs, *walks):
    """The problems of the walks played one after the other on one document."""
    text = MainText(paragraphs)
    for commands in walks:
        text.play(commands)
    return text.problems, text.text


def passed_inserts(paragraphs, walks):
    """The placeholders whose search passed over a value an earlier walk inserted."""
    text = MainText(paragraphs)
    for commands in walks:
        text.play(commands)
    return text.passed_inserts


def leftovers(text):
    """Placeholders still standing as words of their own after the walks."""
    remaining = MainText([text])
    return [p for p in RESULTS + [PR] if remaining.homes(p)]


def remaining_parts(text):
    """For each results placeholder still standing, how many times it stands."""
    remaining = MainText([text])
    return {p: len(remaining.homes(p)) for p in RESULTS if remaining.homes(p)}


def filled_by_place(paragraphs, depots_filled, value=marker, application_number=None):
    """The text expected when the k-th place of each placeholder holds depot k's value, for the
    first depots_filled depots, and every "pr" the application number if one is given."""
    index_of = {p: i for i, p in enumerate(RESULTS)}
    seen = {}
    result = []
    for paragraph in paragraphs:
        paragraph = paragraph.replace("\n", " ")
        pieces, last = [], 0
        for m in WORD.finditer(paragraph):
            word = m.group()
            if word in index_of:
                seen[word] = seen.get(word, 0) + 1
                if seen[word] > depots_filled:
                    continue
                replacement = value(seen[word], index_of[word])
            elif word == PR and application_number is not None:
                replacement = application_number
            else:
                continue
            pieces += [paragraph[last:m.start()], replacement]
            last = m.end()
        result.append("".join(pieces) + paragraph[last:])
    return "\n".join(result)
