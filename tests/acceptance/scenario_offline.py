#!/usr/bin/python3
"""Offline: with the reference service stopped, three responses are finished and stored;
with it started again, the next Start uploads all three, oldest first, and none is left."""

import os
import sqlite3

from driver import BUTTON, LABEL, Session, wait_until
from flows import answer_quick_feedback, set_up_device


def stored_responses(storage):
    # Read-only: the app's own database file, as it left it.
    database = sqlite3.connect("file:%s?mode=ro" % os.path.join(storage, "pollen.db"), uri=True)
    try:
        return database.execute("SELECT count(*) FROM Response").fetchone()[0]
    finally:
        database.close()


with Session("offline") as session:
    server = session.start_server()
    app = session.start_app(server)
    storage = os.path.join(session.out_dir, "storage")
    set_up_device(session, app, "Emergency Department", "Quick feedback")

    server.stop()
    for number in (1, 2, 3):
        answer_quick_feedback(session, app, "offline%d" % number)
        # The send failed: the response is kept on the device.
        wait_until(lambda: stored_responses(storage) == number,
                   "%d stored response(s)" % number)
        session.check_screen("offline%d-stored" % number)
        app.press(BUTTON, "Finish")
        app.find(BUTTON, "Start")
        app.find(LABEL, "Offline")

    server.start()
    app.press(BUTTON, "Start")
    session.step("online-again")
    uploads = wait_until(lambda: len(server.uploads()) == 3 and server.uploads(),
                         "three uploads at the reference service", timeout=30)
    starts = [upload["form"]["start"] for upload in uploads]
    assert starts == sorted(starts), "uploaded out of order: %s" % starts
    assert len({upload["form"]["uuid"] for upload in uploads}) == 3, "a response went twice"
    wait_until(lambda: stored_responses(storage) == 0, "the stored responses to be deleted")
    session.step("all-uploaded")
