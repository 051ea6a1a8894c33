"""The two walks of the export played on a template's main text, with what went wrong."""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "templates"))

import placeholders as ph  # noqa: E402
from walk_model import MainText, fill_commands, placement_problems  # noqa: E402

DEPOTS = sorted(ph.APPLICATION_NUMBER_SEARCHES)
PR = ph.APPLICATION_NUMBER_PLACEHOLDER
RESULTS = [placeholder for placeholder, _ in ph.walk()]
APPLICATION_NUMBER = "12"


def template_path(depots, suffix):
    folder = ROOT / "templates" / ("src" if suffix == "fodt" else "")
    return folder / f"avto{depots}.{suffix}"


def results_walk():
    # Markers without letters, so that no marker can be taken for a placeholder.
    return fill_commands((placeholder, f"#{i}#") for i, placeholder in enumerate(RESULTS))


def application_number_walk(depots):
    return fill_commands([(PR, APPLICATION_NUMBER)] * ph.APPLICATION_NUMBER_SEARCHES[depots])


def placement(paragraphs, depots):
    text = MainText(paragraphs)
    return (placement_problems(text, RESULTS)
            + placement_problems(text, [PR], ph.APPLICATION_NUMBER_SEARCHES[depots]))


def played(paragraphs, *walks):
    """The problems of the walks played one after the other on one document."""
    text = MainText(paragraphs)
    for commands in walks:
        text.play(commands)
    return text.problems, text.text


def leftovers(text):
    """Placeholders still standing as words of their own after the walks."""
    remaining = MainText([text])
    return [p for p in RESULTS + [PR] if remaining.homes(p)]
