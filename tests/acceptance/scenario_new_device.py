#!/usr/bin/python3
"""A new device: a wrong password first, then sign-in, two areas locked, an area and a
project chosen, the start page reached."""

import re

from driver import BUTTON, LABEL, LIST_ITEM, PASSWORD, TEXT, Session, ScenarioFailure, wait_until
from flows import WRONG_LOGIN, list_rows, sign_in, wait_rows

with Session("new_device") as session:
    server = session.start_server()
    app = session.start_app(server)
    app.find(PASSWORD, "")
    session.check_screen("sign-in")

    sign_in(session, app, password="not-the-password")
    app.find(LABEL, WRONG_LOGIN)
    # A refused password empties both fields.
    wait_until(lambda: app.find(TEXT, "E-mail address").text() == "", "the e-mail field to empty")
    session.check_screen("wrong-password")

    sign_in(session, app)
    app.find(LABEL, "Select where you'd like this device to be used.")
    wait_until(lambda: len(list_rows(app, "Areas")) > 2, "the areas to load")
    session.check_screen("areas")

    # Several areas may be picked while the device is new.
    app.press(LIST_ITEM, "Ward 7 - Cardiology")
    app.press(LIST_ITEM, "Emergency Department")
    wait_until(lambda: [name for name, chosen in list_rows(app, "Areas") if chosen]
               == ["Emergency Department", "Ward 7 - Cardiology"], "both areas to be selected")
    session.check_screen("two-areas-selected")
    app.press(BUTTON, "Lock to selected areas")

    # Locked to two: the area step offers exactly them, sorted, one to choose.
    app.find(LABEL, "Choose your area.")
    wait_rows(app, "Areas", ["Emergency Department", "Ward 7 - Cardiology"])
    app.absent(BUTTON, "Lock to selected areas")
    session.check_screen("locked-areas")

    app.press(LIST_ITEM, "Emergency Department")
    app.press(BUTTON, "Next")
    app.find(LABEL, "Choose your project.")
    app.press(LIST_ITEM, "Quick feedback")
    session.check_screen("project-chosen")
    app.press(BUTTON, "Next")

    app.find(BUTTON, "Start")
    app.find(LABEL, "Quick feedback")
    app.find(LABEL, "Three quick questions about your visit today.")
    session.check_screen("start-page")
