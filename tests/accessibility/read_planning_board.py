#!/usr/bin/env python3
"""Reads the fleet planning board through AT-SPI, as a screen reader does.

The program runs on its own X server (Xvfb) and its own session and
accessibility buses, over a data folder written here byte by byte from the
record layouts (an independent writer). The script logs in and, with the
keyboard alone (keys sent through the X server, as typed), walks the
launcher with Tab to the line of the day and opens the board with Enter. It
reads the board's table row by row and cell by cell through the AT-SPI Table
interface and compares what it hears with what the files say. With the arrow
keys it goes to today's cell of the first vehicle and opens that agreement
with Enter, checks the editor shows it, closes the editor and checks the
keyboard is back on the line of the day; then it ends the program.

The agreements are dated around the day the test runs, since the program
reads its own clock. Exit codes: 0 read as expected, 1 fault, 77 a needed
tool is missing (ctest skips).
"""

import datetime
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import walk_while_opening as walk  # noqa: E402
from desk_session import focused, press_key, run_reader  # noqa: E402

BOARD_WINDOW = " Fleet planning board"
EDITOR_CLOSE = "Close window."
NUMBER_FIELD = "Rental Agreement No."
# The launcher's tab stops before the line of the day: the three tiles, the
# web strip, the copyright picture and the backup menu.
TABS_TO_DAY_LINE = 6

# Field offsets and capacities of the vehicle and rental agreement record layouts.
AGREEMENT_LENGTH = 4154
AGREEMENT_FIELDS = {
    "Company01": (0, 250), "Number": (1004, 20), "Date": (1025, 10), "Name": (1036, 250),
    "Make": (2141, 50), "Plate": (2243, 50), "OdoIn": (2898, 50),
    "PickUpDate": (4008, 10), "PickUpTime": (4019, 10), "ReturnDate": (4081, 10), "ReturnTime": (4092, 10),
}
VEHICLE_LENGTH = 4852
VEHICLE_FIELDS = {"Type": (0, 50), "Make": (302, 50), "Model": (353, 50), "Plate": (404, 50)}
WEEKDAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")


def record(length, fields, values):
    data = bytearray(b"\x00" * length)
    for name, text in values.items():
        offset, capacity = fields[name]
        raw = text.encode("cp1252")[:capacity]
        data[offset] = len(raw)
        data[offset + 1:offset + 1 + len(raw)] = raw
    return bytes(data)


def day(d):
    return d.strftime("%d/%m/%Y")


def write_desk(folder, today):
    os.makedirs(folder, exist_ok=True)
    fleet = [("Car", "Fiat", "Panda", "GX123ZZ"), ("Van", "Ford", "Transit", "VN456AA"),
             ("Car", "Toyota", "Yaris", "TY100TY")]
    with open(os.path.join(folder, "Vehicle_Fleet.pro"), "wb") as out:
        for t, make, model, plate in fleet:
            out.write(record(VEHICLE_LENGTH, VEHICLE_FIELDS, {"Type": t, "Make": make, "Model": model, "Plate": plate}))
    agreements = [
        {"Number": "1043", "Name": "Rossi", "Plate": "GX 123 ZZ",
         "PickUpDate": day(today - datetime.timedelta(days=2)), "ReturnDate": day(today + datetime.timedelta(days=4))},
        {"Number": "1044", "Name": "Bianchi", "Plate": "vn-456-aa",
         "PickUpDate": day(today - datetime.timedelta(days=3)), "ReturnDate": day(today), "ReturnTime": "18:00"},
    ]
    with open(os.path.join(folder, "%04d.rnt" % today.year), "wb") as out:
        for a in agreements:
            a.update({"Company01": "Rossi Rent", "Date": day(today), "Make": "Fiat"})
            out.write(record(AGREEMENT_LENGTH, AGREEMENT_FIELDS, a))
    # The rows by type, make and model.
    return [
        "GX123ZZ, out until %s, agreement 1043, Rossi" % day(today + datetime.timedelta(days=4)),
        "TY100TY, free",
        "VN456AA, due back today at 18:00, agreement 1044, Bianchi",
    ]


def find_board_table(driver):
    import pyatspi
    deadline = time.monotonic() + walk.STEP_TIMEOUT
    while time.monotonic() < deadline:
        driver.check_alive()
        for top in driver.find_showing_where(lambda acc: acc.name == BOARD_WINDOW):
            tables = []
            stack = [top]
            while stack:
                acc = stack.pop()
                try:
                    if acc.getRole() == pyatspi.ROLE_TABLE:
                        tables.append(acc)
                        continue
                    stack.extend(c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c)
                except Exception:
                    continue
            if tables:
                return tables[0]
        time.sleep(0.1)
    raise walk.Fault("the planning board did not appear")


def focused_cell(driver, table, wanted, what):
    """Waits until the table's cell with the keyboard focus satisfies `wanted`."""
    import pyatspi
    deadline = time.monotonic() + walk.STEP_TIMEOUT
    last = None
    while time.monotonic() < deadline:
        driver.check_alive()
        cells = table.queryTable()
        for r in range(cells.nRows):
            for c in range(cells.nColumns):
                cell = cells.getAccessibleAt(r, c)
                if cell is not None and cell.getState().contains(pyatspi.STATE_FOCUSED):
                    last = cell.name
                    if wanted(cell):
                        return cell
        time.sleep(0.1)
    raise walk.Fault(f"the keyboard is not on {what} (it is on {last!r})")


def read_rows(table):
    """The vehicle cell of every row and the cells of one day, as heard."""
    cells = table.queryTable()
    rows, columns = cells.nRows, cells.nColumns
    vehicles = [cells.getAccessibleAt(r, 0).name for r in range(rows)]
    today_column = None
    for c in range(columns):
        header = cells.getColumnHeader(c)
        if header is not None and header.name.endswith(day(datetime.date.today())):
            today_column = c
    days = [cells.getAccessibleAt(r, today_column).name for r in range(rows)] if today_column else []
    return table.name, rows, columns, vehicles, days


def walk_through(session):
    today = datetime.date.today()
    expected = write_desk(session.data_folder, today)
    driver = session.start()
    program = session.program
    rng = __import__("random").Random(1)
    import pyatspi
    # The keyboard alone: Tab to the line of the day, Enter opens the board.
    focused(driver, lambda a: a.name == "VEHICLE FLEET", "the first tile")
    press_key("Tab", TABS_TO_DAY_LINE)
    focused(driver, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.startswith("Today "),
            "the line of the day")
    press_key("Return")
    table = find_board_table(driver)
    name, rows, columns, vehicles, days = read_rows(table)
    print(f"read the table \"{name}\": {rows} rows, {columns} columns", flush=True)
    for line in vehicles:
        print("  " + line, flush=True)
    for line in days:
        print("  " + line, flush=True)
    if name != "Fleet planning board":
        raise walk.Fault(f"the table is called {name!r}")
    if vehicles != expected:
        raise walk.Fault(f"the rows read {vehicles!r}, expected {expected!r}")
    wanted = f"{WEEKDAYS[today.weekday()]} {day(today)}: agreement 1043, Rossi"
    if len(days) != 3 or not days[0].startswith(wanted) or days[1] != f"{wanted.split(':')[0]}: free":
        raise walk.Fault(f"today's cells read {days!r}")
    # The arrows to today's cell of the first vehicle; Enter opens its
    # agreement in the editor.
    focused_cell(driver, table, lambda a: a.name.startswith("GX123ZZ"), "the first vehicle")
    cells = table.queryTable()
    today_column = next(c for c in range(cells.nColumns)
                        if cells.getColumnHeader(c) is not None
                        and cells.getColumnHeader(c).name.endswith(day(today)))
    press_key("Right", today_column)
    focused_cell(driver, table, lambda a: a.name.startswith(wanted), "today's cell of the first vehicle")
    press_key("Return")
    number = focused(driver, lambda a: a.name == NUMBER_FIELD, "the editor's agreement number")
    shown = number.queryText().getText(0, -1)
    print(f"the editor shows agreement {shown!r}", flush=True)
    if shown != "1043":
        raise walk.Fault(f"the editor shows agreement {shown!r}, not 1043")
    driver.press_one(rng, (EDITOR_CLOSE,), "the editor's Close window button")
    driver.wait_for(walk.LAUNCHER_TILES, "the launcher")
    focused(driver, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name.startswith("Today "),
            "the line of the day, back on the launcher")
    driver.press_one(rng, (walk.EXIT,), "the launcher's Exit")
    rc = program.wait(walk.STEP_TIMEOUT)
    if rc != 0:
        raise walk.Fault(walk.describe_exit(rc))
    return "the board was reached, read and left with the keyboard as the files say"


if __name__ == "__main__":
    sys.exit(run_reader(__doc__, walk_through, "carvello-board-", 6))
