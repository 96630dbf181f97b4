/*
 * Turns board data into the words and colours the board shows. Day numbers count days from the
 * epoch set below and are converted through Julian days, while times are minutes since midnight. A
 * fixed table gives each agreement state its fill, ink and wording. Small builders such as
 * momentText and agreementWords feed the sentences for rows, bars, problems and the daily counts
 * that appear in the board model's tooltips and accessible texts.
 */
#include "planning/planningtexts.h"

#include "ui/qtext.h"
#include "ui/widgets/appearance.h"

#include <QStringList>

namespace planning {

namespace {

// Julian day of 1 January 1970, the board's day 0.
constexpr qint64 kEpochJulianDay = 2440588;

// clang-format off
const StateLook kLooks[] = {
    {records::AgreementState::Out,          QColor(0x2E, 0x6D, 0xB4), Qt::white,                "Out now",        "out now"},
    {records::AgreementState::Booked,       QColor(0x8C, 0xC0, 0x84), QColor(0x17, 0x33, 0x14), "Booked",         "booked"},
    {records::AgreementState::DueToday,     QColor(0xF0, 0xA2, 0x2E), QColor(0x3B, 0x25, 0x00), "Due back today", "due back today"},
    {records::AgreementState::NotCheckedIn, QColor(0x8E, 0x44, 0xAD), Qt::white,                "Not checked in", "not checked in"},
    {records::AgreementState::Returned,     QColor(0xC9, 0xCE, 0xD6), QColor(0x30, 0x35, 0x3D), "Returned",       "returned"},
    {records::AgreementState::Ended,        QColor(0xDD, 0xD0, 0xE6), QColor(0x45, 0x30, 0x55), "Ended, never checked in", "ended, never checked in"},
};
// clang-format on

QString plural(std::size_t n, const char *one, const char *many)
{
    // Picks the word by count, so plural(1, "clash", "clashes") gives "1 clash" and a count of 0
    // gives "0 clashes".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QString agreementWords(const records::Board &board, const records::AgreementRef &ref)
{
    const records::PlannedAgreement &a = board.agreement(ref);
    QString text = QStringLiteral("agreement %1").arg(ui::toQt(a.number));
    if (!a.name.empty())
        text += QStringLiteral(", ") + ui::toQt(a.name);
    return text;
}

// "Agreement 1043 (2026, record 3), Rossi, GX123ZZ".
QString agreementTitle(const records::Board &board, const records::AgreementRef &ref)
{
    const records::PlannedAgreement &a = board.agreement(ref);
    QString text = QStringLiteral("Agreement %1 (%2, record %3)")
                       .arg(ui::toQt(a.number), ui::toQt(board.file(ref).year))
                       .arg(a.position);
    if (!a.name.empty())
        text += QStringLiteral(", ") + ui::toQt(a.name);
    if (!a.plate.empty())
        text += QStringLiteral(", ") + ui::toQt(a.plate);
    return text;
}

QString quoted(const std::string &text) { return QStringLiteral("\"%1\"").arg(ui::toQt(text)); }

} // namespace

// Day 0 maps to the epoch's Julian day, and negative day numbers fall before it. dayOf below is
// the inverse.
QDate toDate(records::DayNumber day) { return QDate::fromJulianDay(kEpochJulianDay + day); }

records::DayNumber dayOf(const QDate &date)
{
    return static_cast<records::DayNumber>(date.toJulianDay() - kEpochJulianDay);
}

records::Now nowOf(const QDateTime &moment)
{
    const QTime time = moment.time();
    // Seconds are dropped, so 14:37:59 becomes minute 877.
    return records::Now{dayOf(moment.date()), time.hour() * 60 + time.minute()};
}

QString timeText(int minute)
{
    // Both parts are zero-padded to two digits, so 545 gives "09:05".
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

QString momentText(const records::Moment &moment)
{
    // A moment without a minute prints as a date alone.
    QString text = ui::formatDate(toDate(moment.day));
    if (moment.minute)
        text += QLatin1Char(' ') + timeText(*moment.minute);
    return text;
}

QString weekdayName(records::DayNumber day)
{
    static const char *const kNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // The table starts on Monday, so records::weekday must return 0 to 6 with 0 as Monday.
    return QString::fromLatin1(kNames[records::weekday(day)]);
}

QString dayText(records::DayNumber day) { return weekdayName(day) + QLatin1Char(' ') + ui::formatDate(toDate(day)); }

// Returns the whole table in declaration order.
std::span<const StateLook> stateLooks() { return kLooks; }

// Searches linearly; a state that is not in the table gets the first entry's look.
const StateLook &stateLook(records::AgreementState state)
{
    for (const StateLook &look : kLooks) {
        if (look.state == state)
            return look;
    }
    return kLooks[0];
}

QColor clashFill() { return QColor(0xD3, 0x2F, 0x2F); }
QColor clashInk() { return Qt::white; }
QString clashLegend() { return QStringLiteral("Clash"); }

QString vehicleText(const records::BoardRow &row)
{
    QStringList parts;
    if (!row.type.empty())
        parts << ui::toQt(row.type);
    // Inserts the space only when both make and model are present, so type "Van" with make "Ford"
    // and an empty model gives "Van, Ford". The result is empty when all three fields are empty.
    const QString makeModel = ui::toQt(row.make + (row.make.empty() || row.model.empty() ? "" : " ") + row.model);
    if (!makeModel.isEmpty())
        parts << makeModel;
    return parts.join(QStringLiteral(", "));
}

QString rowName(const records::BoardRow &row)
{
    if (!row.plate.empty())
        return ui::toQt(row.plate);
    const QString vehicle = vehicleText(row);
    return vehicle.isEmpty() ? QStringLiteral("Vehicle without a plate") : vehicle;
}

QString rowSummary(const records::Board &board, const records::BoardRow &row)
{
    QString text = rowName(row);
    const std::size_t current = records::currentBar(board, row);
    if (current == records::kNoIndex) {
        text += QStringLiteral(", free");
    } else {
        const records::BoardBar &bar = board.bars[current];
        const records::Period &period = board.agreement(bar.agreement).period;
        switch (bar.state) {
        case records::AgreementState::DueToday:
            text += QStringLiteral(", due back today");
            if (period.ret.minute)
                text += QStringLiteral(" at ") + timeText(*period.ret.minute);
            break;
        case records::AgreementState::Out:
            text += QStringLiteral(", out until ") + momentText(period.ret);
            break;
        case records::AgreementState::NotCheckedIn:
            text += QStringLiteral(", not checked in since ") + momentText(period.ret);
            break;
        default:
            text += QStringLiteral(", free, booked from ") + momentText(period.pickUp);
            break;
        }
        text += QStringLiteral(", ") + agreementWords(board, bar.agreement);
    }
    QStringList clashing;
    for (std::size_t index : row.bars) {
        if (board.bars[index].clash)
            clashing << ui::toQt(board.agreement(board.bars[index].agreement).number);
    }
    if (!clashing.isEmpty()) {
        const QString last = clashing.takeLast();
        text += QStringLiteral(", clash of agreements ") + clashing.join(QStringLiteral(", ")) + QStringLiteral(" and ")
                + last;
    }
    if (!row.inFleet)
        text += QStringLiteral(", not in the fleet");
    return text;
}

QString barLabel(const records::Board &board, const records::BoardBar &bar)
{
    const records::PlannedAgreement &a = board.agreement(bar.agreement);
    const QString number = ui::toQt(a.number);
    return a.name.empty() ? number : ui::toQt(a.name) + QLatin1Char(' ') + number;
}

QString barText(const records::Board &board, const records::BoardBar &bar)
{
    const records::Period &period = board.agreement(bar.agreement).period;
    QString text = agreementWords(board, bar.agreement) + QStringLiteral(", ") + momentText(period.pickUp)
                   + QStringLiteral(" to ") + momentText(period.ret) + QStringLiteral(", ")
                   + QString::fromUtf8(stateLook(bar.state).phrase);
    if (bar.clash)
        text += QStringLiteral(", clash");
    return text;
}

QString problemText(const records::Board &board, const records::BoardProblem &problem)
{
    using records::ProblemKind;
    switch (problem.kind) {
    case ProblemKind::FleetUnreadable:
        return QStringLiteral("The vehicle fleet could not be read (%1).").arg(ui::toQt(board.fleetError));
    case ProblemKind::YearFileUnreadable: {
        const records::YearFileAgreements &file = *board.agreements->files[problem.file];
        return QStringLiteral("The agreements of %1 could not be read (%2).")
            .arg(ui::toQt(file.year), ui::toQt(file.error));
    }
    case ProblemKind::NoPlate:
        return agreementTitle(board, problem.agreement) + QStringLiteral(": no plate number.");
    case ProblemKind::NotInFleet:
        return QStringLiteral("%1 is not in the vehicle fleet (%2).")
            .arg(rowName(board.rows[problem.row]), plural(problem.count, "agreement", "agreements"));
    case ProblemKind::PlateTwiceInFleet:
        return QStringLiteral("%1 belongs to %2 vehicles of the fleet; its agreements are shown on the first.")
            .arg(rowName(board.rows[problem.row]))
            .arg(problem.count);
    case ProblemKind::TimeUnreadable: {
        const records::PlannedAgreement &a = board.agreement(problem.agreement);
        const bool pickUp = a.pickUpTimeUnreadable;
        return agreementTitle(board, problem.agreement)
               + QStringLiteral(": the %1 time cannot be read (%2); the whole day is taken.")
                     .arg(pickUp ? QStringLiteral("pick-up") : QStringLiteral("return"),
                          quoted(pickUp ? a.pickUpText : a.returnText));
    }
    case ProblemKind::DateIssue:
        break;
    }
    const records::PlannedAgreement &a = board.agreement(problem.agreement);
    QString what;
    switch (a.issue) {
    case records::DateIssue::PickUpMissing:
        what = QStringLiteral("no pick-up date");
        break;
    case records::DateIssue::PickUpUnreadable:
        what = QStringLiteral("the pick-up date cannot be read (%1)").arg(quoted(a.pickUpText));
        break;
    case records::DateIssue::ReturnMissing:
        what = QStringLiteral("no return date");
        break;
    case records::DateIssue::ReturnUnreadable:
        what = QStringLiteral("the return date cannot be read (%1)").arg(quoted(a.returnText));
        break;
    case records::DateIssue::ReturnBeforePickUp:
        what = QStringLiteral("the return (%1) is before the pick-up (%2)")
                   .arg(momentText(a.period.ret), momentText(a.period.pickUp));
        break;
    case records::DateIssue::None:
        break;
    }
    return agreementTitle(board, problem.agreement) + QStringLiteral(": ") + what + QLatin1Char('.');
}

QString countsText(const records::BoardCounts &counts, records::DayNumber today)
{
    QString text = QStringLiteral("Today %1: %2 out \u00B7 %3 due back \u00B7 %4 not checked in \u00B7 %5")
                       .arg(ui::formatDate(toDate(today)), plural(counts.out, "vehicle", "vehicles"))
                       .arg(counts.dueToday)
                       .arg(counts.notCheckedIn)
                       .arg(plural(counts.clashes, "clash", "clashes"));
    if (counts.toCheck > 0)
        text += QStringLiteral(" \u00B7 %1 to check").arg(counts.toCheck);
    return text;
}

} // namespace planning
