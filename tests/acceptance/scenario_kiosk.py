#!/usr/bin/python3
"""A kiosk left alone: the inactivity warning, the return to the start page, the
screensaver, and a tap that ends it. The app runs again with its clock fast, so the minutes
of waiting pass in seconds."""

import re

from driver import BUTTON, LABEL, LIST_ITEM, PASSWORD, Session, wait_until
from flows import sign_in

AREA = "Emergency Department"
PROJECT = "Quick feedback"
WARNING = re.compile(r"^Are you still there\?")
SCREENSAVER_TEXT = "Tap the screen to give us your feedback"

with Session("kiosk") as session:
    server = session.start_server()
    app = session.start_app(server)
    app.find(PASSWORD, "")
    sign_in(session, app)
    app.find(LABEL, "Select where you'd like this device to be used.")
    kiosk = app.press(BUTTON, "Kiosk")
    wait_until(lambda: kiosk.checked, "Kiosk to read as chosen")
    app.press(LIST_ITEM, AREA)
    app.press(BUTTON, "Lock to selected areas")
    app.press(LIST_ITEM, PROJECT)
    app.press(BUTTON, "Next")
    app.find(BUTTON, "Start")
    app.quit()

    # The set-up kiosk again, its clock ten times fast: 30 s of inactivity, 30 s of warning
    # and the screensaver's 120 s pass in 18 s.
    app = session.start_app(server, clock_speed=10)
    app.press(BUTTON, "Start")
    app.find(LABEL, "Is this your first visit to us?")
    session.check_screen("question")
    # Left alone on a question: first the warning, then back to the start page.
    app.find(LABEL, WARNING, timeout=30)
    session.check_screen("warning")
    app.find(BUTTON, "Start", timeout=30)
    app.absent(LABEL, "Is this your first visit to us?")
    session.check_screen("back-to-start")

    # Left alone on the start page: the screensaver; a tap ends it.
    app.find(LABEL, SCREENSAVER_TEXT, timeout=30)
    session.check_screen("screensaver")
    app.press(BUTTON, "Screensaver")
    app.find(BUTTON, "Start")
    app.absent(LABEL, SCREENSAVER_TEXT)
    session.check_screen("screensaver-ended")
