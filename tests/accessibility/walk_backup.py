#!/usr/bin/env python3
"""Makes a backup and restores it with the keyboard, hearing every window as a
screen reader does.

The desk (its own X server, window manager and buses, see desk_session.py)
starts over a data folder written byte by byte from the record layouts, with a
backup folder already chosen in the settings. From the launcher the script
presses Ctrl+B and reads the message that names the backup made; the zip must
be there. It then spoils the fleet file behind the program's back, walks to
the Backup button with Tab, opens its menu with Space, goes down to
Restore... and chooses the zip in the file window. It reads the question,
which must say what the backup holds, answers Yes, reads the message that the
restore is done and lets the program end. The fleet file must be back as it
was, and the spoilt one kept in the folder set aside.

Exit codes: 0 as expected, 1 fault, 77 a needed tool is missing (ctest skips).
"""

import datetime
import glob
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import walk_while_opening as walk  # noqa: E402
import read_planning_board as board  # noqa: E402
from desk_session import focused, press_in, press_key, run_reader, window_saying  # noqa: E402

# The launcher's tab stops before the Backup button: the three tiles, the web
# strip and the copyright picture.
TABS_TO_BACKUP = 5


def walk_through(session):
    import pyatspi
    board.write_desk(session.data_folder, datetime.date.today())
    backups = os.path.join(session.workdir, "backups")
    os.makedirs(backups)
    with open(os.path.join(session.data_folder, "Drivora_Settings.ini"), "wb") as out:
        out.write(b"[Backup]\r\nFolder=" + backups.encode() + b"\r\n")
    fleet = os.path.join(session.data_folder, "Vehicle_Fleet.pro")
    with open(fleet, "rb") as f:
        fleet_bytes = f.read()
    driver = session.start()

    # Ctrl+B from the launcher: the backup of now, and the message naming it.
    focused(driver, lambda a: a.name == "VEHICLE FLEET", "the first tile")
    press_key("b", control=True)
    top, heard = window_saying(driver, "The backup was saved as:", "the message of the backup made")
    print("heard: " + " | ".join(heard), flush=True)
    zips = glob.glob(os.path.join(backups, "*.zip"))
    if len(zips) != 1 or not any(os.path.basename(zips[0]) in h for h in heard):
        raise walk.Fault(f"the backup folder holds {zips!r}, the message said {heard!r}")
    press_in(driver, top, "OK", "the message's OK")

    # Spoilt behind the program's back: one vehicle left.
    with open(fleet, "r+b") as f:
        f.truncate(len(fleet_bytes) // 3)

    # Tab to the Backup button, Space opens its menu, Down twice is Restore...
    focused(driver, lambda a: a.name == "VEHICLE FLEET", "the first tile, back on the launcher")
    press_key("Tab", TABS_TO_BACKUP)
    focused(driver, lambda a: a.name == "Backup and restore", "the Backup button")
    press_key("Space")
    time.sleep(0.5)
    press_key("Down", 2)
    press_key("Return")
    name_field = focused(driver, lambda a: a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
                         and a.getState().contains(pyatspi.STATE_EDITABLE),
                         "the file name of the window choosing the backup")
    name_field.queryEditableText().setTextContents(zips[0])
    press_key("Return")
    top, heard = window_saying(driver, "Restore the backup of", "the question before the restore")
    print("heard: " + " | ".join(heard), flush=True)
    said = " ".join(heard)
    for wanted in ("3 vehicles, 0 photos", "2 rental agreements of %d" % datetime.date.today().year,
                   "kept in a folder beside them"):
        if wanted not in said:
            raise walk.Fault(f"the question does not say {wanted!r}: {said!r}")
    press_in(driver, top, "Yes", "the question's Yes")
    top, heard = window_saying(driver, "The backup was restored.", "the message of the restore done")
    print("heard: " + " | ".join(heard), flush=True)
    press_in(driver, top, "OK", "the message's OK")
    rc = session.program.wait(walk.STEP_TIMEOUT)
    if rc != 0:
        raise walk.Fault(walk.describe_exit(rc))

    with open(fleet, "rb") as f:
        if f.read() != fleet_bytes:
            raise walk.Fault("the fleet file is not back as it was")
    aside = glob.glob(os.path.join(os.path.dirname(session.data_folder), "Drivora-before-restore-*"))
    if len(aside) != 1 or os.path.getsize(os.path.join(aside[0], "Vehicle_Fleet.pro")) != len(fleet_bytes) // 3:
        raise walk.Fault(f"the data set aside are not the spoilt ones: {aside!r}")
    return "backed up, restored and heard as expected"


if __name__ == "__main__":
    sys.exit(run_reader(__doc__, walk_through, "carvello-backup-", 8))
