#!/usr/bin/python3
"""A device whose set-up file asks for the demographic questions: after the project's own
questions the respondent passes the sex, age, ethnic group and disability pages. With the
reference service stopped the response is stored with its demographic answers; with it started
again, the next Start uploads it, demographic answers included, and the start page's status
icon turns from offline to online."""

import json
import os
import sqlite3

from driver import BUTTON, LABEL, Session, wait_until
from flows import answer, set_up_device

AREA = "Main Reception"
PROJECT = "Reception kiosk"
# Each demographic page's question, and what the respondent chooses there: a group of
# the ethnic groups opens its own options, and the choice is one of those.
PAGES = [("What is your sex?", ["Female"]),
         ("What is your age?", ["35 - 44"]),
         ("What is your ethnic group?", ["White", "British"]),
         ("Do you consider yourself to have a disability or a long-term health condition?",
          ["No"])]
DEMOGRAPHIC_RECORD = "Female,35 - 44,White British,No"


def ask_for_demographics(storage):
    # As a device provisioned with this set-up file would have it: no screen sets the field.
    path = os.path.join(storage, "Setup.file")
    with open(path) as f:
        setup = json.load(f)
    assert setup["fields"]["surveyDemographics"] == "", "set-up already asks for demographics"
    setup["fields"]["surveyDemographics"] = "yes"
    with open(path, "w") as f:
        json.dump(setup, f)


def stored(storage, query):
    # Read-only: the app's own database file, as it left it.
    database = sqlite3.connect("file:%s?mode=ro" % os.path.join(storage, "pollen.db"), uri=True)
    try:
        return database.execute(query).fetchall()
    finally:
        database.close()


def demographic_pages(session, app):
    """Passes the four pages, each found waiting (nothing chosen, Skip), with the choices of
    PAGES, leaving each with Next."""
    for number, (question, choices) in enumerate(PAGES, 1):
        app.find(LABEL, question)
        app.find(BUTTON, "Skip")
        chosen = [button.name for button in app.find_all(BUTTON) if button.checked]
        assert not chosen, "%r opens with %s chosen" % (question, chosen)
        # A group's own options show only once it is opened.
        shown = [option for option in choices[1:] if app.find_all(BUTTON, option)]
        assert not shown, "%r opens showing %s" % (question, shown)
        for choice in choices:
            button = app.press(BUTTON, choice)
        wait_until(lambda: button.checked, "%r to read as chosen" % choices[-1])
        app.absent(BUTTON, "Skip")
        session.check_screen("demographic%d" % number)
        app.press(BUTTON, "Next")
        app.absent(LABEL, question)


with Session("demographics") as session:
    server = session.start_server()
    app = session.start_app(server)
    storage = os.path.join(session.out_dir, "storage")
    set_up_device(session, app, AREA, PROJECT)
    app.quit()
    ask_for_demographics(storage)

    app = session.start_app(server)
    app.find(BUTTON, "Start")
    server.stop()
    app.press(BUTTON, "Start")
    answer(session, app, "How was your visit today?", "Good", "q1")
    answer(session, app, "Were you seen on time?", "Yes", "q2")
    demographic_pages(session, app)
    app.find(LABEL, "Thank you")

    # The send failed: the response is kept on the device with its demographic answers.
    wait_until(lambda: stored(storage, "SELECT count(*) FROM Response") == [(1,)],
               "the response to be stored")
    demographics = stored(storage, "SELECT gender, age, ethnicity, disability FROM Demographics")
    assert demographics == [tuple(DEMOGRAPHIC_RECORD.split(","))], demographics
    session.check_screen("end-page-stored")
    app.press(BUTTON, "Finish")
    app.find(LABEL, "Offline")
    session.check_screen("start-page-offline")

    # Online again: Start uploads the stored response; Back on the first question shows the
    # start page with the accepted upload's status.
    server.start()
    app.press(BUTTON, "Start")
    uploads = wait_until(server.uploads, "the stored response at the reference service",
                         timeout=30)
    assert len(uploads) == 1, "%d uploads for one response" % len(uploads)
    form = uploads[0]["form"]
    assert form["demographicData"] == DEMOGRAPHIC_RECORD, form
    assert [a["answer_id"] for a in json.loads(form["responses"])] == [12012, 12021], form
    wait_until(lambda: stored(storage, "SELECT count(*) FROM Response") == [(0,)],
               "the uploaded response to be deleted")
    app.find(LABEL, "How was your visit today?")
    app.press(BUTTON, "Back")
    app.find(BUTTON, "Start")
    app.find(LABEL, "Online")
    app.absent(LABEL, "Offline")
    session.check_screen("start-page-online")
