#pragma once

#include "report/reportmodel.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace planning {

class BoardModel;

inline const QString kBoardTemplate = QStringLiteral(":/templates/planning_board.json");

// The board as the window shows it (its period, its type filter, its rows)
// laid on landscape A4 pages: the template's title, legend and day heading
// at the top of every page, one band per vehicle, a bar per agreement. The
// template gives every place, size, font and colour; the rows, days, bars
// and legend entries are copies of its objects. Throws report::ReportError.
report::Report boardReport(const BoardModel &model);

// Prints through the printer choice; cancelling prints nothing. Throws
// report::ReportError.
void printBoard(QWidget *parent, const BoardModel &model);
// Writes the pages to a PDF file. Throws report::ReportError.
void saveBoardPdf(const BoardModel &model, const QString &fileName);

} // namespace planning
