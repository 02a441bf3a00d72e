#!/usr/bin/python3
"""Staff: five taps on the start page's title reveal the exit, the settings open, a
synchronisation runs, the survey comes back; a second start opens straight on it."""

import re

from driver import BUTTON, LABEL, LIST_ITEM, PASSWORD, Session, wait_until
from flows import list_rows, set_up_device

AREA = "Emergency Department"
PROJECT = "Quick feedback"

with Session("staff") as session:
    server = session.start_server()
    app = session.start_app(server)
    set_up_device(session, app, AREA, PROJECT)

    # The way back to the settings is hidden from the public until the fifth tap.
    app.absent(BUTTON, "Settings", timeout=1)
    for tap in range(4):
        app.press(BUTTON, PROJECT)
    session.step("four-taps")
    app.absent(BUTTON, "Settings", timeout=1)
    app.press(BUTTON, PROJECT)
    app.press(BUTTON, "Settings")

    app.find(LABEL, "Choose the area and the project to return to the survey.")
    app.find(LABEL, AREA)
    session.check_screen("settings")

    # Five taps on the wizard's title bar offer the reset; Cancel puts it away again.
    for tap in range(5):
        app.press(BUTTON, "Device set-up")
    app.find(BUTTON, "Reset device")
    app.find(LABEL, re.compile(r"ID: 501$"))
    session.check_screen("reset-offered")
    app.press(BUTTON, "Cancel")
    app.absent(BUTTON, "Reset device")

    points_requests = server.requests("GET /api/v1/points")
    app.press(BUTTON, "Synchronise")
    wait_until(lambda: server.requests("GET /api/v1/points") > points_requests,
               "the synchronisation to fetch the areas")
    app.absent(BUTTON, "Synchronising with the server. Please wait...")
    # The synchronisation brings the wizard back to the project step of the locked area.
    wait_until(lambda: any(name == PROJECT for name, _ in list_rows(app, "Projects")),
               "the projects to reload")
    session.check_screen("synchronised")

    app.press(LIST_ITEM, PROJECT)
    app.press(BUTTON, "Next")
    app.find(BUTTON, "Start")
    session.check_screen("back-to-survey")

    app.quit()
    app = session.start_app(server)
    app.find(BUTTON, "Start")
    app.find(LABEL, PROJECT)
    assert not app.find_all(PASSWORD), "the sign-in screen showed on a set-up device"
    session.check_screen("second-start")
