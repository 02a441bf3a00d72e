#!/usr/bin/python3
"""A respondent answers a project with a question of every built type to the end; the
reference service holds the response with the answers given."""

import json
import os
import re

from driver import (BUTTON, LABEL, LIST, LIST_ITEM, PANEL, SLIDER, TEXT, ScenarioFailure, Session,
                    wait_until)
from flows import answer, set_up_device

AREA = "Emergency Department"
PROJECT = "Every question type"


def single_choice(session, app, question, label):
    # The last answer without a skip, so every following question is shown.
    option = [a for a in question["answers"] if not a["skip_value"]][-1]
    answer(session, app, question["text"], option["text"], label)
    return [{"answer_id": option["id"]}]


def multiple_choice(session, app, question, label):
    options = question["answers"][1:3]
    app.find(PANEL, question["text"])
    for option in options:
        button = app.press(BUTTON, option["text"])
        wait_until(lambda: button.checked, "%r to read as chosen" % option["text"])
    session.check_screen(label)
    app.press(BUTTON, "Next")
    return [{"answer_id": option["id"]} for option in options]


def scale(session, app, question, label):
    answer(session, app, question["text"], "7", label)
    return [{"answer_id": question["answers"][0]["id"], "text": "7"}]


def slider(session, app, question, label):
    # Three steps up from the bottom, as a screen reader's Increase (or the arrow keys) does.
    control = app.find(SLIDER, question["text"])
    for step in range(3):
        control.do("Increase")
    wait_until(lambda: control.value() == 3, "the slider to read 3")
    app.find(LABEL, "3")
    session.check_screen(label)
    app.press(BUTTON, "Next")
    return [{"answer_id": question["answers"][0]["id"], "text": "3"}]


def list_rows(session, app, question, label, count):
    options = question["answers"][1:1 + count]
    app.find(LIST, question["text"])
    for option in options:
        row = app.press(LIST_ITEM, option["text"])
        wait_until(lambda: row.selected, "%r to read as selected" % option["text"])
    session.check_screen(label)
    app.press(BUTTON, "Next")
    return [{"answer_id": option["id"]} for option in options]


def information(session, app, question, label):
    # A page named by its heading, with nothing to answer.
    app.find(PANEL, question["text"])
    session.check_screen(label)
    app.press(BUTTON, "Next")
    return []


def free_text(session, app, question, label, choice=None):
    """Types an answer, picks `choice` where the widget asks more of it, then Next."""
    typed = "Quiet and clean"
    app.find(PANEL, question["text"])
    box = app.find(TEXT, None)
    app.type_into(TEXT, box.name, typed)
    if choice:
        chosen = app.press(BUTTON, choice)
        wait_until(lambda: chosen.checked, "%r to read as chosen" % choice)

    def next_or_done():
        # While the respondent types, a Done (or Skip) button closes the typing layout.
        buttons = {node.name: node for node in app.find_all(BUTTON)}
        if "Next" in buttons:
            return buttons["Next"]
        for name in ("Done", "Skip"):
            if name in buttons:
                buttons[name].do("Press")
        return None
    wait_until(next_or_done, "the Next button after typing")
    session.check_screen(label)
    app.press(BUTTON, "Next")
    return [{"answer_id": question["answers"][0]["id"], "text": typed}]


def picture(session, app, question, label):
    option = question["answers"][1]
    answer(session, app, question["text"], option["text"], label)
    return [{"answer_id": option["id"]}]


def date_time(session, app, question, label, pattern, columns):
    """Turns each column one step on and back through the tree, then Next with the time now."""
    app.find(PANEL, question["text"])
    for name in columns:
        # Qt reports a date column as a filler, whatever role the view gives it.
        column = app.find("filler", name)
        before = column.description
        # One step down and back up; at the bottom of its range, up and back down.
        there, back = "Decrease", "Increase"
        column.do(there)
        try:
            wait_until(lambda: column.description != before, "the %s to turn" % name, timeout=2)
        except ScenarioFailure:
            there, back = back, there
            column.do(there)
            wait_until(lambda: column.description != before, "the %s to turn" % name)
        column.do(back)
        wait_until(lambda: column.description == before, "the %s to read %s again" % (name, before))
    session.check_screen(label)
    app.press(BUTTON, "Next")
    return [{"answer_id": question["answers"][0]["id"], "text": re.compile(pattern)}]


# Question type keyword of the reference fixture -> how a respondent answers it through the
# tree, returning what the upload must then carry for it.
BUILT_TYPES = {
    "information": information,
    "multipleChoice": single_choice,
    "multipleChoiceMulti": multiple_choice,
    "elevenPoint": scale,
    "slider": slider,
    "dropDownList": lambda *args: list_rows(*args, count=1),
    "dropDownListMulti": lambda *args: list_rows(*args, count=2),
    "freeText": free_text,
    "freeTextScore": lambda *args: free_text(*args, choice="Positive"),
    "freeTextConfirm": lambda *args: free_text(*args, choice="Yes"),
    "picture": picture,
    "d": lambda *args: date_time(*args, r"^\d\d-\d\d-\d{4}$", ["Day", "Month", "Year"]),
    "t": lambda *args: date_time(*args, r"^\d\d:\d\d$", ["Hour", "Minute"]),
    "dt": lambda *args: date_time(*args, r"^\d\d-\d\d-\d{4} \d\d:\d\d$",
                                  ["Day", "Month", "Year", "Hour", "Minute"]),
}


def fixture_with_every_type(path):
    """The default fixture plus one project holding the first question of each built type."""
    source = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "devserver",
                          "fixture", "default.json")
    with open(source) as f:
        fixture = json.load(f)
    questions = []
    for keyword in BUILT_TYPES:
        question = next(q for p in fixture["projects"] for q in p["questions"]
                        if q["type"] == keyword)
        questions.append(dict(question, order=len(questions) + 1))
    point = next(p["id"] for p in fixture["points"] if p["name"] == AREA)
    fixture["projects"].append({
        "id": 901, "type": "survey", "name": PROJECT, "title": PROJECT,
        "intro": "One question of each kind.", "end_title": "All done",
        "outro": "Thank you for trying every question.", "status": "Live", "changed": False,
        "points": [point], "orgtags": [], "questions": questions})
    with open(path, "w") as f:
        json.dump(fixture, f)
    return questions, point


with Session("every_type") as session:
    fixture = os.path.join(session.out_dir, "fixture.json")
    questions, point = fixture_with_every_type(fixture)
    server = session.start_server(fixture)
    app = session.start_app(server)
    set_up_device(session, app, AREA, PROJECT)

    app.press(BUTTON, "Start")
    expected = []
    for number, question in enumerate(questions, 1):
        expected += BUILT_TYPES[question["type"]](session, app, question,
                                                  "q%d-%s" % (number, question["type"]))
    app.find(LABEL, "All done")
    session.check_screen("end-page")

    uploads = wait_until(lambda: server.uploads(), "the response at the reference service")
    assert len(uploads) == 1, "%d uploads for one response" % len(uploads)
    form = uploads[0]["form"]
    assert form["projectid"] == "901" and form["pointid"] == str(point), form
    sent = json.loads(form["responses"])
    for want, got in zip(expected, sent):
        for key, value in want.items():
            matches = value.search(got.get(key, "")) if isinstance(value, re.Pattern) \
                else got.get(key) == value
            assert matches, "answer %r sent as %r" % (want, got)
    assert len(sent) == len(expected), "sent %r, expected %r" % (sent, expected)
    app.press(BUTTON, "Finish")
    app.find(BUTTON, "Start")
    session.step("finished")
