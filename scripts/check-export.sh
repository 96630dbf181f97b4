#!/usr/bin/env bash
# Opens the spreadsheet exports of the three databases in LibreOffice Calc and
# checks that every cell reads back as the record holds it. Not part of
# scripts/test.sh: LibreOffice is large, so it is installed here on demand.
#
# Record files are written by this script's own writer (Python, following
# the byte layout), exported with build/src/records/carvello_exportfile (the
# export windows' code without the windows), converted to CSV by Calc running
# headless and compared cell by cell.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v soffice >/dev/null 2>&1; then
  echo "Installing LibreOffice Calc (once)..."
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libreoffice-calc
fi

# Always brought up to date: a tool left from before a change of the writer
# would check the old file.
scripts/build.sh --target carvello_exportfile
tool=build/src/records/carvello_exportfile

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$tool" "$work" <<'PY'
import csv, subprocess, sys, os

tool, work = sys.argv[1], sys.argv[2]

# Every cell must come back exactly as stored, including the texts that a
# spreadsheet program reads as something else unless the cell is marked as
# text: leading zeros, dates, formulas, numbers, truth values, percentages.
SAMPLES = [
    "Rossi Anna",
    "Citt\u00e0 di Castello, M\u00fcnchen, \u00c5re",
    "a<b&c",
    "\u20ac 1.250,00 \u2013 \u201cfull\u201d cover",
    "tags <b>bold</b> & \"quotes\"",
    "O'Brien; comma, semicolon",
    "007",
    "0012345",
    "00220",
    "0541 123456",
    "+39 0541 123456",
    "01/12/2024",
    "2024-12-01",
    "3/4",
    "=SUM(1)",
    "=A1+1",
    "1e5",
    "12,50",
    "1250.00",
    "-5",
    "50%",
    "TRUE",
    "'quoted",
]

def layout(db):
    out = subprocess.run([tool, db, "--layout"], check=True, capture_output=True, text=True).stdout
    fields, exported = [], []
    for line in out.splitlines():
        a, b = line.split(" ", 1)
        if a == "export":
            exported.append(b)
        else:
            fields.append((a, int(b)))
    return fields, exported

def record(fields, values):
    out = b""
    for name, cap in fields:
        v = values.get(name, "").encode("cp1252")[:cap]
        out += bytes([len(v)]) + v + b" " * (cap - len(v))
    return out

failures = 0
for db, export_name in (("clients", "Clients_Database.xls"), ("fleet", "Vehicle_Fleet.xls"),
                        ("agreements", "Rental_Agreements.xls")):
    fields, exported = layout(db)
    caps = dict(fields)
    rows = []
    # Each sample lands in every column once.
    for n in range(len(SAMPLES)):
        values = {}
        for k, name in enumerate(exported):
            text = SAMPLES[(n + k) % len(SAMPLES)]
            values[name] = text.encode("cp1252")[:caps[name]].decode("cp1252")
        rows.append(values)
    records_path = os.path.join(work, db + ".rec")
    with open(records_path, "wb") as f:
        f.write(b"".join(record(fields, r) for r in rows))
    xls = os.path.join(work, export_name)
    subprocess.run([tool, db, records_path, xls], check=True)
    # Field separator 44 (comma), text delimiter 34 ("), character set 76
    # (UTF-8), first line 1.
    # A profile of its own: a LibreOffice already running for the user would
    # take the conversion over, or hold the profile locked.
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                    "--headless", "--calc", "--infilter=HTML (StarCalc)",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", work, xls],
                   check=True, capture_output=True)
    csv_path = os.path.splitext(xls)[0] + ".csv"
    with open(csv_path, encoding="utf-8", newline="") as f:
        table = list(csv.reader(f))
    if len(table) != 1 + len(rows):
        print(f"{db}: {len(table)} rows read back, {1 + len(rows)} written")
        failures += 1
        continue
    for r, values in enumerate(rows, start=1):
        for k, name in enumerate(exported):
            want = values[name].strip()
            got = table[r][k] if k < len(table[r]) else ""
            if got == want:
                continue
            print(f"{db}: row {r}, {name}: wrote {want!r}, read {got!r}")
            failures += 1
    print(f"{db}: {len(rows)} records, {len(exported)} columns read back by Calc")

if failures:
    print(f"{failures} cells differ")
    sys.exit(1)
print("every cell reads back as stored")
PY
