"""Steps several scenarios share: signing a new device in and setting it up."""

import re

from driver import BUTTON, LABEL, LIST, LIST_ITEM, PASSWORD, TEXT, ScenarioFailure, wait_until

DEMO_EMAIL = "demo@pollen.example"
DEMO_PASSWORD = "pollen-demo"
WRONG_LOGIN = "Your email or password is incorrect. Please try again."


def sign_in(session, app, email=DEMO_EMAIL, password=DEMO_PASSWORD):
    app.type_into(TEXT, "E-mail address", email)
    app.type_into(PASSWORD, "", password)
    app.press(BUTTON, "Sign in")


def list_rows(app, list_name):
    """The names of the rows of the named list, in order, and which are selected."""
    listing = app.find(LIST, list_name, enabled=False)
    return [(row.name, row.selected) for row in listing.children() if row.role == LIST_ITEM]


def wait_rows(app, list_name, expected):
    wait_until(lambda: [name for name, _ in list_rows(app, list_name)] == expected,
               "the list %r to offer %r (it offers %r)"
               % (list_name, expected, [name for name, _ in _safe_rows(app, list_name)]))


def _safe_rows(app, list_name):
    try:
        return list_rows(app, list_name)
    except Exception:
        return []


def set_up_device(session, app, area, project):
    """Signs a new device in, locks it to one area and chooses a project: the start page."""
    app.find(PASSWORD, "")
    sign_in(session, app)
    app.find(LABEL, "Select where you'd like this device to be used.")
    app.press(LIST_ITEM, area)
    app.press(BUTTON, "Lock to selected areas")
    # One locked area: the project step follows, titled with the area's name.
    app.find(LABEL, area)
    app.find(LABEL, "Choose your project:")
    app.press(LIST_ITEM, project)
    app.press(BUTTON, "Next")
    app.find(BUTTON, "Start")
    session.step("start-page")


def answer(session, app, question, choice, label):
    """On the question shown: picks the answer button, checks it reads as chosen, Next."""
    app.find(LABEL, question)
    chosen = app.press(BUTTON, choice)
    wait_until(lambda: chosen.checked, "%r to read as chosen" % choice)
    session.check_screen(label)
    app.press(BUTTON, "Next")


def answer_quick_feedback(session, app, prefix, first_visit=False):
    """One response to the demo's single-choice project, from Start to the end page."""
    app.press(BUTTON, "Start")
    if first_visit:
        # This answer skips the question about earlier visits.
        answer(session, app, "Is this your first visit to us?", "Yes, it is my first visit",
               prefix + "-q1")
    else:
        answer(session, app, "Is this your first visit to us?", "No, I have been before",
               prefix + "-q1")
        answer(session, app, "How many times have you visited in the last year?",
               "Two or three times", prefix + "-q2")
    answer(session, app, "Overall, how was your experience of our service today?", "Good",
           prefix + "-q3")
    app.find(LABEL, "Thank you")
    app.find(BUTTON, "Finish")
