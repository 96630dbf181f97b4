#pragma once

#include "records/planning.h"
#include "records/planningboard.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <span>

namespace planning {

// The board's words and colours, written once: the window, its printed page,
// the launcher's line and the agreement editor's questions take them from
// here.

QDate toDate(records::DayNumber day);
records::DayNumber dayOf(const QDate &date);
records::Now nowOf(const QDateTime &moment);

// "hh:mm".
QString timeText(int minute);
// The date in the program's format, and its time when one was written.
QString momentText(const records::Moment &moment);
// "Thu 12/03/2026".
QString dayText(records::DayNumber day);
// "Mon" ... "Sun".
QString weekdayName(records::DayNumber day);

// How each state of an agreement is painted and named in the legend.
struct StateLook {
    records::AgreementState state;
    QColor fill;
    QColor ink; // the label written on the bar
    const char *legend;
    const char *phrase; // in a sentence: "agreement 1043, Rossi, out now"
};
std::span<const StateLook> stateLooks();
const StateLook &stateLook(records::AgreementState state);
// A bar that overlaps another bar of its vehicle.
QColor clashFill();
QColor clashInk();
QString clashLegend();

// "Car, Fiat Panda".
QString vehicleText(const records::BoardRow &row);
// The plate, or the make and model of a vehicle written without one.
QString rowName(const records::BoardRow &row);
// What a screen reader says of a row: "GX123ZZ, out until 14/12/2026,
// agreement 1043, Rossi" (with a clash, and "not in the fleet", after).
QString rowSummary(const records::Board &board, const records::BoardRow &row);
// Written on the bar: "Rossi 1043".
QString barLabel(const records::Board &board, const records::BoardBar &bar);
// A bar in a sentence: "agreement 1043, Rossi, 10/03/2026 to 14/03/2026,
// out now", with "clash" when it clashes.
QString barText(const records::Board &board, const records::BoardBar &bar);
// One line of the list of agreements to check.
QString problemText(const records::Board &board, const records::BoardProblem &problem);
// The launcher's line.
QString countsText(const records::BoardCounts &counts, records::DayNumber today);

} // namespace planning
