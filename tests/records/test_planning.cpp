/*
 * Tests for the rental planning cover free-text dates and times, day-number calendar arithmetic,
 * plate keys, agreement periods and their overlaps, and states at given moments. They also cover
 * the planning board read from the fleet file and year files, the agreement index, and the
 * warnings before saving. Helpers build day numbers, moments with an optional minute, and records
 * in the stored layout. Board tests write files into a temporary data folder and read the board at
 * a fixed Now, so states and counts do not depend on the clock.
 */
#include "records/datafolder.h"
#include "records/layout.h"
#include "records/planning.h"
#include "records/planningboard.h"
#include "records/planningfiles.h"
#include "records/recordfile.h"
#include "support/planningdata.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTest>

#include <map>

using namespace records;

namespace {

// Day 0 is 1 January 1970, as calendar() checks, and days before it are negative.
DayNumber day(int d, int m, int y) { return dayNumber({y, m, d}); }

// The minute counts from midnight: at(12, 3, 2026, 9, 30) gives minute 570 of that day.
Now at(int d, int m, int y, int hours, int minutes) { return Now{day(d, m, y), hours * 60 + minutes}; }

// A negative hour leaves the moment without a time, meaning the whole day. moment(3, 3, 2026, 10)
// sets minute 600.
Moment moment(int d, int m, int y, int hours = -1, int minutes = 0)
{
    Moment out{day(d, m, y), std::nullopt};
    if (hours >= 0)
        out.minute = hours * 60 + minutes;
    return out;
}

using testing::rentalRecord;
using testing::vehicleRecord;

// Name defaults to Rossi. A non-empty odometer-in marks the agreement as returned, which the board
// and warning tests rely on.
QByteArray rental(const QByteArray &number, const QByteArray &plate, const QByteArray &pickUp, const QByteArray &ret,
                  const QByteArray &name = "Rossi", const QByteArray &odoIn = "")
{
    return rentalRecord(number, plate, pickUp, ret, name, odoIn);
}

QByteArray vehicle(const QByteArray &type, const QByteArray &make, const QByteArray &model, const QByteArray &plate)
{
    return vehicleRecord(type, make, model, plate);
}

const QString kFleet = QStringLiteral("Vehicle_Fleet.pro");

// Each call uses a fresh AgreementIndex, so nothing read for an earlier board is reused.
Board boardOf(const testing::TempDataFolder &data, const Now &now)
{
    AgreementIndex index;
    return readBoard(data.path(kFleet), dataFolderPath(), index, now);
}

} // namespace

// Registered so that Period and Now can serve as columns of the data tables.
Q_DECLARE_METATYPE(records::Period)
Q_DECLARE_METATYPE(records::Now)

class TestPlanning final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lock wait holds for every RecordFile in the run, and damagedAndLockedYearFiles meets a
    // held lock under this short wait.
    void initTestCase() { RecordFile::setLockWait(std::chrono::milliseconds(100)); }

    void dateTexts_data();
    void dateTexts();
    void timeTexts_data();
    void timeTexts();
    void calendar();
    void plateSpellings_data();
    void plateSpellings();
    void plateSoughtInTheRecords_data();
    void plateSoughtInTheRecords();
    void periodsReadFromTheirFields_data();
    void periodsReadFromTheirFields();
    void overlapCases_data();
    void overlapCases();
    void statesAtFixedMoments_data();
    void statesAtFixedMoments();

    void boardRowsBarsAndProblems();
    void clashAcrossYearFilesAndNotWithReturned();
    void returnedCarBookedAgainTheSameDay();
    void handOverDaysShareTheirCell();
    void damagedAndLockedYearFiles();
    void countsOfTheDay();
    void freeFromTo();
    void indexReadsOnlyChangedFiles();
    void warningsAtSave_data();
    void warningsAtSave();
    void warningsLeaveTheAgreementBeingOverwrittenAlone();
};

void TestPlanning::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");       // 0 missing, 1 unreadable, 2 read
    QTest::addColumn<QString>("expected"); // d/m/yyyy [minute]

    // Statuses are stored as integers so the table can compare them with the enum's three values.
    const int missing = int(TextReading::Missing), bad = int(TextReading::Unreadable), read = int(TextReading::Read);
    // clang-format off
    QTest::newRow("slash")                  << "12/03/2026"       << read << "12/3/2026";
    QTest::newRow("dot")                    << "12.03.2026"       << read << "12/3/2026";
    QTest::newRow("dash")                   << "12-03-2026"       << read << "12/3/2026";
    // A single blank also separates the parts. Blanks around another separator, further down, make
    // the date unreadable.
    QTest::newRow("blank")                  << "12 03 2026"       << read << "12/3/2026";
    QTest::newRow("comma")                  << "12,03,2026"       << read << "12/3/2026";
    QTest::newRow("backslash")              << "12\\03\\2026"     << read << "12/3/2026";
    QTest::newRow("underscore")             << "12_03_2026"       << read << "12/3/2026";
    QTest::newRow("single digits")          << "1/3/2026"         << read << "1/3/2026";
    QTest::newRow("single day")             << "5.11.2026"        << read << "5/11/2026";
    QTest::newRow("blanks around")          << "  12/03/2026 \t"  << read << "12/3/2026";
    // A time after the date and a blank is kept as minutes since midnight: 09:30 gives 9 × 60 + 30
    // = 570.
    QTest::newRow("time after date")        << "12/03/2026 09:30" << read << "12/3/2026 570";
    QTest::newRow("short hour after date")  << "12/03/2026  9:05" << read << "12/3/2026 545";
    QTest::newRow("leap day")               << "29/02/2024"       << read << "29/2/2024";
    QTest::newRow("last of december")       << "31/12/2026"       << read << "31/12/2026";
    QTest::newRow("empty")                  << ""                 << missing << "";
    QTest::newRow("only blanks")            << "   "              << missing << "";
    QTest::newRow("31 february")            << "31/02/2026"       << bad << "";
    QTest::newRow("29 february, no leap")   << "29/02/2026"       << bad << "";
    QTest::newRow("month 13")               << "12/13/2026"       << bad << "";
    QTest::newRow("day 0")                  << "00/03/2026"       << bad << "";
    // The year must have four digits, and 0999, although it has four digits, is unreadable too.
    QTest::newRow("two-digit year")         << "12/03/26"         << bad << "";
    QTest::newRow("three-digit year")       << "12/03/026"        << bad << "";
    QTest::newRow("five-digit year")        << "12/03/20261"      << bad << "";
    QTest::newRow("year 0999")              << "12/03/0999"       << bad << "";
    QTest::newRow("three-digit day")        << "112/03/2026"      << bad << "";
    // All three parts must share one separator.
    QTest::newRow("mixed separators")       << "12/03-2026"       << bad << "";
    QTest::newRow("two separators")         << "12//03//2026"     << bad << "";
    QTest::newRow("blanks around slashes")  << "12 / 03 / 2026"   << bad << "";
    QTest::newRow("letters")                << "twelfth march"    << bad << "";
    QTest::newRow("month in letters")       << "12/Mar/2026"      << bad << "";
    QTest::newRow("letter separators")      << "12a03a2026"       << bad << "";
    QTest::newRow("year first")             << "2026-03-12"       << bad << "";
    QTest::newRow("no year")                << "12/03"            << bad << "";
    QTest::newRow("trailing word")          << "12/03/2026 x"     << bad << "";
    // The time must follow the date after blanks. If it is glued on or out of range, the whole
    // date becomes unreadable rather than the time being dropped.
    QTest::newRow("glued time")             << "12/03/2026T09:30" << bad << "";
    QTest::newRow("bad time after date")    << "12/03/2026 25:00" << bad << "";
    QTest::newRow("trailing separator")     << "12/03/2026/"      << bad << "";
    QTest::newRow("non-ASCII separator")    << "12\u00B703\u00B72026" << bad << "";
    // clang-format on
}

void TestPlanning::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, expected);
    const DateReading r = readDate(text.toStdString());
    QCOMPARE(int(r.status), status);
    // Only a read date has a day to check, so missing and unreadable texts stop after the status.
    if (r.status != TextReading::Read)
        return;
    const CivilDate c = civilDate(r.day);
    QString got = QStringLiteral("%1/%2/%3").arg(c.day).arg(c.month).arg(c.year);
    // The minute is appended only when the date text carried a readable time.
    if (r.time.status == TextReading::Read)
        got += QStringLiteral(" %1").arg(r.time.minute);
    QCOMPARE(got, expected);
}

void TestPlanning::timeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("minute");
    const int missing = int(TextReading::Missing), bad = int(TextReading::Unreadable), read = int(TextReading::Read);
    // clang-format off
    QTest::newRow("hh:mm")        << "09:30"   << read << 570;
    // Hours take one or two digits and minutes exactly two, from 00:00 to 23:59, that is minute 0
    // to 1439.
    QTest::newRow("h:mm")         << "9:30"    << read << 570;
    QTest::newRow("midnight")     << "00:00"   << read << 0;
    QTest::newRow("last minute")  << "23:59"   << read << 1439;
    QTest::newRow("blanks")       << " 10:00 " << read << 600;
    // An empty text is missing, not unreadable. The minute column is checked only when the status
    // is read.
    QTest::newRow("empty")        << ""        << missing << 0;
    QTest::newRow("24:00")        << "24:00"   << bad << 0;
    QTest::newRow("minute 60")    << "10:60"   << bad << 0;
    QTest::newRow("dot")          << "9.30"    << bad << 0;
    QTest::newRow("no colon")     << "0930"    << bad << 0;
    QTest::newRow("seconds")      << "9:30:00" << bad << 0;
    QTest::newRow("one minute digit") << "9:5" << bad << 0;
    QTest::newRow("am")           << "9:30 am" << bad << 0;
    QTest::newRow("words")        << "morning" << bad << 0;
    // clang-format on
}

void TestPlanning::timeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(int, minute);
    const TimeReading r = readTime(text.toStdString());
    QCOMPARE(int(r.status), status);
    if (r.status == TextReading::Read)
        QCOMPARE(r.minute, minute);
}

void TestPlanning::calendar()
{
    QCOMPARE(day(1, 1, 1970), 0);
    QCOMPARE(day(2, 1, 1970), 1);
    QCOMPARE(day(31, 12, 1969), -1);
    // Weekdays count from Monday as 0, so 12 March 2026 gives 3 and 31 December 1969, a Wednesday,
    // gives 2.
    QCOMPARE(weekday(day(12, 3, 2026)), 3); // a Thursday
    QCOMPARE(weekday(day(31, 12, 1969)), 2);
    // Steps of 37 days across 1900 to 2099 check that each sampled day converts to a valid civil
    // date and back to the same number.
    for (DayNumber d = day(1, 1, 1900); d < day(1, 1, 2100); d += 37) {
        const CivilDate c = civilDate(d);
        QVERIFY(isValidDate(c.year, c.month, c.day));
        QCOMPARE(dayNumber(c), d);
    }
    // Adding a month to the 31st clamps to the last day of the shorter month, 28 February in 2026
    // and 29 in the leap year 2024. The year rolls over in both directions.
    QCOMPARE(addMonths(day(31, 1, 2026), 1), day(28, 2, 2026));
    QCOMPARE(addMonths(day(31, 1, 2024), 1), day(29, 2, 2024));
    QCOMPARE(addMonths(day(15, 12, 2026), 1), day(15, 1, 2027));
    QCOMPARE(addMonths(day(15, 1, 2026), -1), day(15, 12, 2025));
}

void TestPlanning::plateSpellings_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("key");
    // clang-format off
    QTest::newRow("as stored")          << "GX123ZZ"       << "GX123ZZ";
    // Blanks, tabs, dashes and dots are dropped and letters are upper-cased. Other signs stay, and
    // the letter O is never turned into 0.
    QTest::newRow("blanks")             << "GX 123 ZZ"     << "GX123ZZ";
    QTest::newRow("lower case")         << "gx123zz"       << "GX123ZZ";
    QTest::newRow("dashes")             << "GX-123-ZZ"     << "GX123ZZ";
    QTest::newRow("dots")               << "G.X.123.Z.Z."  << "GX123ZZ";
    QTest::newRow("all of them")        << " gx-12 3.zZ "  << "GX123ZZ";
    QTest::newRow("tab")                << "GX\t123ZZ"     << "GX123ZZ";
    QTest::newRow("empty")              << ""              << "";
    QTest::newRow("only signs")         << " - . "         << "";
    QTest::newRow("other signs stay")   << "GX/123"        << "GX/123";
    QTest::newRow("letter O is not 0")  << "GXO12"         << "GXO12";
    // clang-format on
}

void TestPlanning::plateSpellings()
{
    QFETCH(QString, plate);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(plateKey(plate.toStdString())), key);
}

// The warnings at Save search a changed year file for one plate without
// decoding the other records: it must find exactly what the whole reading
// finds, whatever the code page's bytes.
void TestPlanning::plateSoughtInTheRecords_data()
{
    QTest::addColumn<QByteArray>("stored"); // the record's bytes
    QTest::addColumn<QString>("sought");
    QTest::addColumn<bool>("found");
    // clang-format off
    QTest::newRow("same")                << QByteArray("GX123ZZ")      << "GX123ZZ"  << true;
    QTest::newRow("spelt otherwise")     << QByteArray(" gx-12 3.zZ ") << "GX123ZZ"  << true;
    QTest::newRow("stored is shorter")   << QByteArray("GX123Z")       << "GX123ZZ"  << false;
    QTest::newRow("stored is longer")    << QByteArray("GX123ZZ9")     << "GX123ZZ"  << false;
    QTest::newRow("stored is empty")     << QByteArray("")             << "GX123ZZ"  << false;
    QTest::newRow("only signs")          << QByteArray(" - . ")        << "GX123ZZ"  << false;
    // Upper-casing does not reach the accented letter, so its lower-case form never matches the
    // stored capital.
    QTest::newRow("accent, other case") << QByteArray("\xD6Z 123")    << "özz123"   << false;
    QTest::newRow("accented letter")     << QByteArray("\xD6Z 123")    << "ÖZ123"    << true;
    // The accented letter is not reduced to its plain form.
    QTest::newRow("accent is not plain") << QByteArray("\xD6Z123")     << "OZ123"    << false;
    // Matching the sought key as a prefix is not enough: the whole stored key must equal it.
    QTest::newRow("accent after a match") << QByteArray("AB\xD6")      << "AB"       << false;
    QTest::newRow("accent at the end")   << QByteArray("AB-\xD6")      << "ABÖ"      << true;
    // A code page byte above ASCII is matched through its character in the sought text.
    QTest::newRow("euro sign")           << QByteArray("\x80 12")      << "€12"      << true;
    // clang-format on
}

void TestPlanning::plateSoughtInTheRecords()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, sought);
    QFETCH(bool, found);
    testing::TempDataFolder data;
    const QString file = data.file(QStringLiteral("2026.rnt"));
    // The sought plate can only be in the second record. The first holds another plate and the
    // third holds none.
    testing::writeFile(file, rental("1", "ZZ999", "01/03/2026", "02/03/2026")
                                 + rental("2", stored, "10/03/2026", "12/03/2026")
                                 + rental("3", "", "20/03/2026", "22/03/2026"));
    const std::string key = plateKey(sought.toStdString());
    // With a key, only the agreements whose plate gives that key are returned.
    const YearFileAgreements mine = readYearFile(QFile::encodeName(file).toStdString(), "2026", key);
    QVERIFY(mine.readable);
    QCOMPARE(mine.agreements.size(), std::size_t(found ? 1 : 0));
    if (found) {
        QCOMPARE(mine.agreements.front().number, std::string("2"));
        // Positions count records from 1, so the second record is position 2.
        QCOMPARE(mine.agreements.front().position, std::size_t(2));
    }
    // Whatever it finds, the whole reading finds too.
    const YearFileAgreements all = readYearFile(QFile::encodeName(file).toStdString(), "2026");
    // Counting key matches in the full reading gives the number the keyed search must equal.
    const auto same = std::count_if(all.agreements.begin(), all.agreements.end(),
                                    [&key](const PlannedAgreement &a) { return a.key == key; });
    QCOMPARE(std::size_t(same), mine.agreements.size());
}

void TestPlanning::periodsReadFromTheirFields_data()
{
    QTest::addColumn<QString>("pickUpDate");
    QTest::addColumn<QString>("pickUpTime");
    QTest::addColumn<QString>("returnDate");
    QTest::addColumn<QString>("returnTime");
    QTest::addColumn<int>("issue");
    QTest::addColumn<int>("pickUpMinute"); // -1: no time
    QTest::addColumn<int>("returnMinute");
    QTest::addColumn<bool>("timeUnreadable");
    const int none = int(DateIssue::None);
    // clang-format off
    QTest::newRow("dates only")             << "12/03/2026" << ""      << "14/03/2026" << ""      << none << -1 << -1 << false;
    QTest::newRow("dates and times")        << "12/03/2026" << "9:00"  << "14/03/2026" << "18:30" << none << 540 << 1110 << false;
    // A time written in the date field is used when the time field is empty: 08:00 gives 480.
    QTest::newRow("time in the date field") << "12/03/2026 08:00" << "" << "14/03/2026" << ""    << none << 480 << -1 << false;
    // A readable time field overrides the time in the date field: 10:00 gives 600.
    QTest::newRow("time field wins")        << "12/03/2026 08:00" << "10:00" << "14/03/2026" << "" << none << 600 << -1 << false;
    // An unreadable pick-up time leaves the pick-up as a whole day and sets a flag instead of an
    // issue.
    QTest::newRow("unreadable time: whole day") << "12/03/2026" << "9.30" << "14/03/2026" << "" << none << -1 << -1 << true;
    QTest::newRow("pick-up missing")        << ""           << ""      << "14/03/2026" << ""      << int(DateIssue::PickUpMissing) << -1 << -1 << false;
    QTest::newRow("pick-up unreadable")     << "12/3/26"    << ""      << "14/03/2026" << ""      << int(DateIssue::PickUpUnreadable) << -1 << -1 << false;
    QTest::newRow("return missing")         << "12/03/2026" << ""      << ""           << ""      << int(DateIssue::ReturnMissing) << -1 << -1 << false;
    QTest::newRow("return unreadable")      << "12/03/2026" << ""      << "31/02/2026" << ""      << int(DateIssue::ReturnUnreadable) << -1 << -1 << false;
    // Return before pick-up is judged by day, and on the same day by the times: 9:00 before 10:00.
    QTest::newRow("return day before")      << "12/03/2026" << ""      << "11/03/2026" << ""      << int(DateIssue::ReturnBeforePickUp) << -1 << -1 << false;
    QTest::newRow("return hour before")     << "12/03/2026" << "10:00" << "12/03/2026" << "9:00"  << int(DateIssue::ReturnBeforePickUp) << 600 << 540 << false;
    // On the same day, with only the pick-up timed, there is no issue.
    QTest::newRow("same day, one time")     << "12/03/2026" << "10:00" << "12/03/2026" << ""      << none << 600 << -1 << false;
    QTest::newRow("same minute")            << "12/03/2026" << "10:00" << "12/03/2026" << "10:00" << none << 600 << 600 << false;
    // clang-format on
}

void TestPlanning::periodsReadFromTheirFields()
{
    QFETCH(QString, pickUpDate);
    QFETCH(QString, pickUpTime);
    QFETCH(QString, returnDate);
    QFETCH(QString, returnTime);
    QFETCH(int, issue);
    QFETCH(int, pickUpMinute);
    QFETCH(int, returnMinute);
    QFETCH(bool, timeUnreadable);
    PlannedAgreement a;
    readPeriod(a, pickUpDate.toStdString(), pickUpTime.toStdString(), returnDate.toStdString(),
               returnTime.toStdString());
    QCOMPARE(int(a.issue), issue);
    QCOMPARE(a.pickUpTimeUnreadable, timeUnreadable);
    // Moments are checked only when both dates were read. ReturnBeforePickUp still carries both of
    // them.
    if (a.issue != DateIssue::None && a.issue != DateIssue::ReturnBeforePickUp)
        return;
    // value_or(-1) maps a whole-day moment to the table's -1.
    QCOMPARE(a.period.pickUp.minute.value_or(-1), pickUpMinute);
    QCOMPARE(a.period.ret.minute.value_or(-1), returnMinute);
}

void TestPlanning::overlapCases_data()
{
    QTest::addColumn<Period>("a");
    QTest::addColumn<Period>("b");
    QTest::addColumn<bool>("clash");
    // clang-format off
    QTest::newRow("apart")                          << Period{moment(1, 3, 2026), moment(3, 3, 2026)}          << Period{moment(5, 3, 2026), moment(7, 3, 2026)}          << false;
    QTest::newRow("one inside the other")           << Period{moment(1, 3, 2026), moment(10, 3, 2026)}         << Period{moment(4, 3, 2026), moment(5, 3, 2026)}          << true;
    QTest::newRow("same days")                      << Period{moment(1, 3, 2026), moment(3, 3, 2026)}          << Period{moment(1, 3, 2026), moment(3, 3, 2026)}          << true;
    // One period ends where the next starts: a return at 10:00 and a pick-up at 10:00 do not
    // clash, but a return one minute later does.
    QTest::newRow("touching at the same hour")      << Period{moment(1, 3, 2026), moment(3, 3, 2026, 10)}      << Period{moment(3, 3, 2026, 10), moment(5, 3, 2026)}      << false;
    QTest::newRow("one minute over")                << Period{moment(1, 3, 2026), moment(3, 3, 2026, 10, 1)}   << Period{moment(3, 3, 2026, 10), moment(5, 3, 2026)}      << true;
    // Sharing the hand-over day does not clash when either side has no time on that day, whatever
    // the other's hour.
    QTest::newRow("hand-over day, no times")        << Period{moment(1, 3, 2026), moment(3, 3, 2026)}          << Period{moment(3, 3, 2026), moment(5, 3, 2026)}          << false;
    QTest::newRow("hand-over day, return timed")    << Period{moment(1, 3, 2026), moment(3, 3, 2026, 18)}      << Period{moment(3, 3, 2026), moment(5, 3, 2026)}          << false;
    QTest::newRow("hand-over day, pick-up timed")   << Period{moment(1, 3, 2026), moment(3, 3, 2026)}          << Period{moment(3, 3, 2026, 8), moment(5, 3, 2026)}       << false;
    QTest::newRow("day after the return")           << Period{moment(1, 3, 2026), moment(3, 3, 2026)}          << Period{moment(4, 3, 2026), moment(5, 3, 2026)}          << false;
    // Times count across midnight: a return at 08:00 the next morning clashes with a pick-up at
    // 07:00 but not with one at 08:00.
    QTest::newRow("across midnight")                << Period{moment(2, 3, 2026, 22), moment(3, 3, 2026, 8)}   << Period{moment(3, 3, 2026, 7), moment(3, 3, 2026, 12)}   << true;
    QTest::newRow("across midnight, after")         << Period{moment(2, 3, 2026, 22), moment(3, 3, 2026, 8)}   << Period{moment(3, 3, 2026, 8), moment(3, 3, 2026, 12)}   << false;
    QTest::newRow("across years")                   << Period{moment(28, 12, 2026), moment(3, 1, 2027)}        << Period{moment(2, 1, 2027), moment(4, 1, 2027)}          << true;
    // Periods compare by day number, so the turn of the year behaves like any other day.
    QTest::newRow("across years, hand-over")        << Period{moment(28, 12, 2026), moment(2, 1, 2027)}        << Period{moment(2, 1, 2027), moment(4, 1, 2027)}          << false;
    QTest::newRow("earlier starts, later ends")     << Period{moment(5, 3, 2026), moment(9, 3, 2026)}          << Period{moment(1, 3, 2026), moment(6, 3, 2026)}          << true;
    // Two untimed one-day rentals on the same day do not clash, while timed ones that overlap do.
    QTest::newRow("two one-day rentals, same day")  << Period{moment(3, 3, 2026), moment(3, 3, 2026)}          << Period{moment(3, 3, 2026), moment(3, 3, 2026)}          << false;
    QTest::newRow("same day, timed, overlapping")   << Period{moment(3, 3, 2026, 8), moment(3, 3, 2026, 12)}   << Period{moment(3, 3, 2026, 11), moment(3, 3, 2026, 15)}  << true;
    // clang-format on
}

void TestPlanning::overlapCases()
{
    QFETCH(Period, a);
    QFETCH(Period, b);
    QFETCH(bool, clash);
    QCOMPARE(overlaps(a, b), clash);
    // Checked both ways round, so overlaps must be symmetric.
    QCOMPARE(overlaps(b, a), clash);
}

void TestPlanning::statesAtFixedMoments_data()
{
    QTest::addColumn<Period>("period");
    QTest::addColumn<bool>("returned");
    QTest::addColumn<Now>("now");
    QTest::addColumn<int>("state");
    // week has no times, while timed picks up at 09:00 and returns at 18:00.
    const Period week{moment(10, 3, 2026), moment(16, 3, 2026)};
    const Period timed{moment(10, 3, 2026, 9), moment(16, 3, 2026, 18)};
    // clang-format off
    QTest::newRow("booked, the day before")          << week  << false << at(9, 3, 2026, 23, 59)  << int(AgreementState::Booked);
    // Without a pick-up time, the agreement is out from midnight of the pick-up day.
    QTest::newRow("out from the first minute")       << week  << false << at(10, 3, 2026, 0, 0)   << int(AgreementState::Out);
    QTest::newRow("booked until the pick-up hour")   << timed << false << at(10, 3, 2026, 8, 59)  << int(AgreementState::Booked);
    QTest::newRow("out at the pick-up hour")         << timed << false << at(10, 3, 2026, 9, 0)   << int(AgreementState::Out);
    QTest::newRow("out the day before the return")   << week  << false << at(15, 3, 2026, 23, 59) << int(AgreementState::Out);
    // On the return day it is due all day, even after the written return hour.
    QTest::newRow("due back from midnight")          << week  << false << at(16, 3, 2026, 0, 0)   << int(AgreementState::DueToday);
    QTest::newRow("due back after the hour passed")  << timed << false << at(16, 3, 2026, 20, 0)  << int(AgreementState::DueToday);
    // From the next midnight it is not checked in. 15 April, 30 days after 16 March, is still in
    // that state, while 16 April, 31 days after, is Ended.
    QTest::newRow("not checked in after midnight")   << week  << false << at(17, 3, 2026, 0, 0)   << int(AgreementState::NotCheckedIn);
    QTest::newRow("not checked in, 30 days on")      << week  << false << at(15, 4, 2026, 12, 0)  << int(AgreementState::NotCheckedIn);
    QTest::newRow("ended, 31 days on")               << week  << false << at(16, 4, 2026, 12, 0)  << int(AgreementState::Ended);
    // A returned agreement is Returned whatever the moment, even before its pick-up.
    QTest::newRow("returned while out")              << week  << true  << at(12, 3, 2026, 12, 0)  << int(AgreementState::Returned);
    QTest::newRow("returned before the pick-up")     << week  << true  << at(1, 3, 2026, 12, 0)   << int(AgreementState::Returned);
    QTest::newRow("returned on the return day")      << week  << true  << at(16, 3, 2026, 9, 0)   << int(AgreementState::Returned);
    // The return day wins over the pick-up time, so before the 15:00 pick-up a one-day rental is
    // already due.
    QTest::newRow("one-day rental, due today")       << Period{moment(12, 3, 2026, 15), moment(12, 3, 2026, 19)} << false << at(12, 3, 2026, 10, 0) << int(AgreementState::DueToday);
    // clang-format on
}

void TestPlanning::statesAtFixedMoments()
{
    QFETCH(Period, period);
    QFETCH(bool, returned);
    QFETCH(Now, now);
    QFETCH(int, state);
    QCOMPARE(int(agreementState(period, returned, now)), state);
}

void TestPlanning::boardRowsBarsAndProblems()
{
    testing::TempDataFolder data;
    // The fleet file lists the van, then the Panda, then the Giulia, and the board sorts them by
    // type, make and model.
    testing::writeFile(data.file(kFleet), vehicle("Van", "Ford", "Transit", "VN 1")
                                              + vehicle("Car", "Fiat", "Panda", "gx-123-zz")
                                              + vehicle("Car", "Alfa", "Giulia", "AB123CD"));
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("1043", "GX 123 ZZ", "10/03/2026", "14/03/2026", "Rossi")        // row of gx-123-zz
                           + rental("1044", "ZZ999", "11/03/2026", "12/03/2026", "Bianchi")    // not in the fleet
                           + rental("1045", "AB123CD", "12/3/26", "14/03/2026", "Verdi")       // unreadable
                           + rental("1046", "", "12/03/2026", "14/03/2026", "Neri")            // no plate
                           + rental("1047", "AB123CD", "20/03/2026", "18/03/2026", "Gialli")   // return before
                           + rental("1048", "AB123CD", "25/03/2026 9.30", "26/03/2026", "Blu") // time unreadable
                           + rental("1049", "AB123CD", "20/03/2026", "22/03/2026", "Rosa"));
    // A file without the year-file extension is not read, so only one file is listed at the end.
    testing::writeFile(data.file(QStringLiteral("2026.rnt")).replace(QStringLiteral(".rnt"), QStringLiteral(".txt")),
                       "not a year file");
    const Board board = boardOf(data, at(12, 3, 2026, 10, 0));

    // There are three fleet vehicles plus ZZ999, which has an agreement but no fleet record. 1046,
    // with no plate, adds no row.
    QCOMPARE(board.rows.size(), std::size_t(4));
    // The fleet by type, make and model, then the plates of agreements only.
    QCOMPARE(QString::fromStdString(board.rows[0].plate), QStringLiteral("AB123CD"));
    QCOMPARE(QString::fromStdString(board.rows[1].plate), QStringLiteral("gx-123-zz"));
    QCOMPARE(QString::fromStdString(board.rows[2].plate), QStringLiteral("VN 1"));
    QCOMPARE(QString::fromStdString(board.rows[3].plate), QStringLiteral("ZZ999"));
    QVERIFY(!board.rows[3].inFleet);
    // Fleet positions count from 1, so 0 marks a row with no fleet record, and the Panda is the
    // second vehicle.
    QCOMPARE(board.rows[3].fleetPosition, std::size_t(0));
    QCOMPARE(board.rows[1].fleetPosition, std::size_t(2));

    // 1043's plate is spelt differently from the fleet's but has the same key, so it lands on that
    // row. At 10:00 on the 12th it is out.
    QCOMPARE(board.rows[1].bars.size(), std::size_t(1));
    const BoardBar &rossi = board.bars[board.rows[1].bars[0]];
    QCOMPARE(QString::fromStdString(board.agreement(rossi.agreement).number), QStringLiteral("1043"));
    QCOMPARE(int(rossi.state), int(AgreementState::Out));
    QCOMPARE(board.rows[3].bars.size(), std::size_t(1));
    // ZZ999's 1044 returns on the 12th, so it is due today.
    QCOMPARE(int(board.bars[board.rows[3].bars[0]].state), int(AgreementState::DueToday));
    QCOMPARE(board.rows[0].bars.size(), std::size_t(2)); // 1048 and 1049
    // 1045 and 1047 cannot be drawn and are kept on their row as unplaced. 1048 keeps its bar
    // because only its time is unreadable.
    QCOMPARE(board.rows[0].unplaced.size(), std::size_t(2));

    std::map<std::string, int> problems;
    for (const BoardProblem &p : board.problems) {
        // Each problem becomes a text key made of its kind, its agreement number and, for
        // NotInFleet, the plate and count. That lets the whole list compare as one map, with any
        // duplicate showing as a count.
        std::string what = std::to_string(int(p.kind));
        if (p.agreement.valid())
            what += " " + board.agreement(p.agreement).number;
        if (p.kind == ProblemKind::NotInFleet)
            what += " " + board.rows[p.row].plate + " " + std::to_string(p.count);
        ++problems[what];
    }
    const std::map<std::string, int> expected{
        {std::to_string(int(ProblemKind::NotInFleet)) + " ZZ999 1", 1},
        {std::to_string(int(ProblemKind::DateIssue)) + " 1045", 1},
        {std::to_string(int(ProblemKind::NoPlate)) + " 1046", 1},
        {std::to_string(int(ProblemKind::DateIssue)) + " 1047", 1},
        {std::to_string(int(ProblemKind::TimeUnreadable)) + " 1048", 1},
    };
    QCOMPARE(problems, expected);
    QCOMPARE(board.agreements->files.size(), std::size_t(1));
}

void TestPlanning::clashAcrossYearFilesAndNotWithReturned()
{
    testing::TempDataFolder data;
    testing::writeFile(data.file(kFleet), vehicle("Car", "Fiat", "Panda", "GX123ZZ"));
    // 2026/5 and 2026/7 are returned, as their odometer-in values show.
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("2026/9", "GX123ZZ", "28/12/2026", "03/01/2027")
                           + rental("2026/5", "GX123ZZ", "01/06/2026", "10/06/2026", "Old", "45000")
                           + rental("2026/7", "GX123ZZ", "03/07/2026", "04/07/2026", "Early", "46000"));
    testing::writeFile(data.file(QStringLiteral("2027.rnt")),
                       rental("2027/1", "gx 123 zz", "02/01/2027 10:00", "05/01/2027")
                           + rental("2027/2", "GX123ZZ", "05/06/2026", "07/06/2026")
                           + rental("2027/3", "GX123ZZ", "01/07/2026", "05/07/2026"));
    // Read on 1 December, before any of these periods begin, so nothing is out.
    const Board board = boardOf(data, at(1, 12, 2026, 10, 0));
    QCOMPARE(board.clashes.size(), std::size_t(1));
    // The one clash pairs 2026/9, ending on 3 January, with 2027/1, picked up on 2 January at
    // 10:00. Their order is not fixed, hence the sort.
    const auto [a, b] = board.clashes.front();
    QStringList numbers{QString::fromStdString(board.agreement(board.bars[a].agreement).number),
                        QString::fromStdString(board.agreement(board.bars[b].agreement).number)};
    numbers.sort();
    QCOMPARE(numbers, (QStringList{QStringLiteral("2026/9"), QStringLiteral("2027/1")}));
    // 2027/2 lies inside the returned 2026/5, the returned 2026/7 inside
    // 2027/3: the car was back, no clash either way round.
    for (const BoardBar &bar : board.bars) {
        const std::string &n = board.agreement(bar.agreement).number;
        QCOMPARE(bar.clash, n == "2026/9" || n == "2027/1");
    }
    QCOMPARE(board.counts.clashes, std::size_t(1));
    // Overlapping bars are drawn on lines of their own.
    QCOMPARE(board.rows[0].lanes, 2);
    QCOMPARE(board.counts.out, std::size_t(0));
}

void TestPlanning::returnedCarBookedAgainTheSameDay()
{
    testing::TempDataFolder data;
    testing::writeFile(data.file(kFleet), vehicle("Car", "Fiat", "Panda", "GX123ZZ"));
    // Returned early: its written return still lies after the next pick-up.
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("1", "GX123ZZ", "10/03/2026", "14/03/2026 18:00", "Rossi", "12000")
                           + rental("2", "GX123ZZ", "12/03/2026 14:00", "13/03/2026", "Bianchi")
                           + rental("3", "GX123ZZ", "13/03/2026", "15/03/2026", "Verdi"));
    // At 15:00 on the 12th, agreement 2 is out. 1 is returned, and 2 hands over to 3 on the 13th,
    // so nothing clashes.
    const Board board = boardOf(data, at(12, 3, 2026, 15, 0));
    QCOMPARE(board.counts.clashes, std::size_t(0));
    for (const BoardBar &bar : board.bars)
        QVERIFY(!bar.clash);
    QCOMPARE(board.counts.out, std::size_t(1));
}

void TestPlanning::handOverDaysShareTheirCell()
{
    testing::TempDataFolder data;
    testing::writeFile(data.file(kFleet), vehicle("Car", "Fiat", "Panda", "GX123ZZ"));
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("1", "GX123ZZ", "10/03/2026", "12/03/2026")
                           + rental("2", "GX123ZZ", "12/03/2026", "12/03/2026")
                           + rental("3", "GX123ZZ", "12/03/2026", "14/03/2026")
                           + rental("4", "GX123ZZ", "14/03/2026", "15/03/2026 10:00"));
    // All four agreements fit on one line because each hand-over day is split between the
    // agreement ending and the one starting.
    const Board board = boardOf(data, at(1, 3, 2026, 10, 0));
    QCOMPARE(board.rows[0].lanes, 1);
    // Draw positions are minutes counted from day 0, so d12 and d14 are the first minutes of those
    // days.
    const std::int64_t d12 = std::int64_t{day(12, 3, 2026)} * kMinutesPerDay;
    const std::int64_t d14 = std::int64_t{day(14, 3, 2026)} * kMinutesPerDay;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> drawn;
    for (const BoardBar &bar : board.bars)
        drawn[board.agreement(bar.agreement).number] = {bar.drawStart, bar.drawEnd};
    // An untimed return on a hand-over day is drawn up to noon, the one-day rental from noon to
    // 18:00, and agreement 3 from 18:00. On the 14th, agreement 4's untimed pick-up starts at
    // noon, and its 10:00 return is drawn at its hour.
    QCOMPARE(drawn["1"].second, d12 + 12 * 60);
    QCOMPARE(drawn["2"].first, d12 + 12 * 60);
    QCOMPARE(drawn["2"].second, d12 + 18 * 60);
    QCOMPARE(drawn["3"].first, d12 + 18 * 60);
    QCOMPARE(drawn["3"].second, d14 + 12 * 60);
    QCOMPARE(drawn["4"].first, d14 + 12 * 60);
    QCOMPARE(drawn["4"].second, std::int64_t{day(15, 3, 2026)} * kMinutesPerDay + 10 * 60);
}

void TestPlanning::damagedAndLockedYearFiles()
{
    testing::TempDataFolder data;
    testing::writeFile(data.file(kFleet), vehicle("Car", "Fiat", "Panda", "GX123ZZ"));
    // A partial record at the end is no record; a length byte over the
    // capacity reads as the capacity.
    QByteArray damaged = rental("1", "GX123ZZ", "10/03/2026", "12/03/2026");
    QByteArray second = rental("2", "GX123ZZ", "01/04/2026", "02/04/2026", QByteArray(250, 'N'));
    // The length bytes at the start of Name and PickUpDate are set above their capacities. Name
    // still reads back as its full 250 letters.
    const std::size_t name = agreementLayout().offset(*agreementLayout().indexOf("Name"));
    const std::size_t date = agreementLayout().offset(*agreementLayout().indexOf("PickUpDate"));
    second[qsizetype(name)] = char(255);
    second[qsizetype(date)] = char(200);
    damaged += second + QByteArray(100, 'z');
    // The 2025 file holds two whole records followed by 100 stray bytes.
    testing::writeFile(data.file(QStringLiteral("2025.rnt")), damaged);
    testing::writeFile(data.file(QStringLiteral("2026.rnt")), rental("3", "GX123ZZ", "10/05/2026", "12/05/2026"));
    // The extension is matched without regard to case.
    testing::writeFile(data.file(QStringLiteral("2027.RNT")), rental("4", "GX123ZZ", "10/05/2027", "12/05/2027"));
    // A folder named like a year file, a journal file and a five-digit year are not year files,
    // and none of them is listed.
    QVERIFY(QDir(data.dataFolder()).mkdir(QStringLiteral("2028.rnt")));
    testing::writeFile(data.file(QStringLiteral("2026.rnt.journal")), "");
    testing::writeFile(data.file(QStringLiteral("12026.rnt")), rental("9", "GX123ZZ", "10/05/2026", "12/05/2026"));

    // Another holder of the lock keeps 2026 from being read.
    auto holder = std::make_unique<RecordFile>(data.path(QStringLiteral("2026.rnt")), kAgreementRecordLength);
    AgreementIndex index;
    Board board = readBoard(data.path(kFleet), dataFolderPath(), index, at(1, 3, 2026, 10, 0));
    // Three files are listed in year order: 2025, the locked 2026 and 2027.RNT.
    QCOMPARE(board.agreements->files.size(), std::size_t(3));
    QCOMPARE(QString::fromStdString(board.agreements->files[0]->year), QStringLiteral("2025"));
    QCOMPARE(board.agreements->files[0]->agreements.size(), std::size_t(2));
    const PlannedAgreement &cut = board.agreements->files[0]->agreements[1];
    QCOMPARE(cut.name, std::string(250, 'N'));
    QVERIFY(cut.onBoard());
    // The locked file is listed as unreadable with an error text, and a problem points at it by
    // its file index.
    QVERIFY(!board.agreements->files[1]->readable);
    QVERIFY(!board.agreements->files[1]->error.empty());
    QCOMPARE(board.agreements->files[2]->agreements.size(), std::size_t(1));
    bool reported = false;
    for (const BoardProblem &p : board.problems)
        reported = reported || (p.kind == ProblemKind::YearFileUnreadable && p.file == 1);
    QVERIFY(reported);
    // Two bars come from 2025 and one from 2027, and the locked year adds none.
    QCOMPARE(board.bars.size(), std::size_t(3));

    // Freed, it is read at the next refresh although it did not change.
    holder->close();
    holder.reset();
    board = readBoard(data.path(kFleet), dataFolderPath(), index, at(1, 3, 2026, 10, 0));
    QVERIFY(board.agreements->files[1]->readable);
    QCOMPARE(board.bars.size(), std::size_t(4));
}

void TestPlanning::countsOfTheDay()
{
    testing::TempDataFolder data;
    // Five cars, one for each plate from P1 to P5.
    testing::writeFile(data.file(kFleet), vehicle("Car", "A", "1", "P1") + vehicle("Car", "A", "2", "P2")
                                              + vehicle("Car", "A", "3", "P3") + vehicle("Car", "A", "4", "P4")
                                              + vehicle("Car", "A", "5", "P5"));
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("1", "P1", "10/03/2026", "14/03/2026")                 // out
                           + rental("2", "P1", "13/03/2026", "15/03/2026")           // out later, clashes with 1
                           + rental("3", "P2", "10/03/2026", "12/03/2026")           // due back today
                           + rental("4", "P3", "01/03/2026", "05/03/2026")           // not checked in
                           + rental("5", "P4", "01/03/2026", "05/03/2026", "R", "5") // returned
                           + rental("6", "P5", "20/03/2026", "25/03/2026")           // booked
                           + rental("7", "P9", "20/03/2026", "25/03/2026")           // not in the fleet
                           + rental("8", "P5", "", "25/03/2026"));                   // to check
    const Board board = boardOf(data, at(12, 3, 2026, 9, 0));
    QCOMPARE(board.counts.out, std::size_t(1));
    QCOMPARE(board.counts.dueToday, std::size_t(1));
    QCOMPARE(board.counts.notCheckedIn, std::size_t(1));
    // Only 1 and 2 clash, and the pair counts once.
    QCOMPARE(board.counts.clashes, std::size_t(1));
    QCOMPARE(board.counts.toCheck, std::size_t(2));
    // currentBar picks agreement 1, which is out now, over the later 2 on the same row.
    QCOMPARE(QString::fromStdString(board.agreement(board.bars[currentBar(board, board.rows[0])].agreement).number),
             QStringLiteral("1"));
}

void TestPlanning::freeFromTo()
{
    testing::TempDataFolder data;
    // P2's type is written in lower case with a trailing blank.
    testing::writeFile(data.file(kFleet), vehicle("Car", "A", "1", "P1") + vehicle("car ", "A", "2", "P2")
                                              + vehicle("Van", "A", "3", "P3") + vehicle("Car", "A", "4", "P4")
                                              + vehicle("Car", "A", "5", "P5"));
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("1", "P1", "10/03/2026", "17/03/2026")                 // busy
                           + rental("2", "P2", "05/03/2026", "16/03/2026")           // hands over on the 16th: free
                           + rental("3", "P4", "12/03/2026", "18/03/2026", "R", "7") // returned: free
                           + rental("4", "P5", "01/03/2026", "05/03/2026")           // not checked in: free, noted
                           + rental("5", "P5", "17/03/2026", "x")                    // unreadable: noted
                           + rental("6", "P9", "01/01/2026", "01/01/2026"));         // not in the fleet: never listed
    const Board board = boardOf(data, at(12, 3, 2026, 9, 0));
    // Maps each free vehicle back to its row's plate so that results compare as lists.
    const auto plates = [&board](const std::vector<FreeVehicle> &free) {
        QStringList out;
        for (const FreeVehicle &f : free)
            out << QString::fromStdString(board.rows[f.row].plate);
        return out;
    };
    // The type filter ignores case and surrounding blanks, so CAR also takes P2's "car ". P1
    // returns on the 17th, so it is busy in this span.
    const std::vector<FreeVehicle> cars = freeVehicles(board, day(16, 3, 2026), day(20, 3, 2026), "CAR");
    QCOMPARE(plates(cars), (QStringList{QStringLiteral("P2"), QStringLiteral("P4"), QStringLiteral("P5")}));
    // P5 is free but carries its unreturned agreement 4 and its unreadable agreement 5 as notes.
    QCOMPARE(cars[2].notCheckedIn.size(), std::size_t(1));
    QCOMPARE(cars[2].unreadable.size(), std::size_t(1));
    // An empty type lists every type: the cars in board order, then the van.
    QCOMPARE(plates(freeVehicles(board, day(16, 3, 2026), day(20, 3, 2026), "")),
             (QStringList{QStringLiteral("P2"), QStringLiteral("P4"), QStringLiteral("P5"), QStringLiteral("P3")}));
    // On its return day alone, P1 is free, as a hand-over.
    QCOMPARE(plates(freeVehicles(board, day(17, 3, 2026), day(17, 3, 2026), "car")),
             (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P4"), QStringLiteral("P5")}));
    QCOMPARE(plates(freeVehicles(board, day(15, 3, 2026), day(15, 3, 2026), "Van")), QStringList{QStringLiteral("P3")});
}

void TestPlanning::indexReadsOnlyChangedFiles()
{
    testing::TempDataFolder data;
    testing::writeFile(data.file(QStringLiteral("2025.rnt")), rental("1", "P1", "10/03/2025", "12/03/2025"));
    testing::writeFile(data.file(QStringLiteral("2026.rnt")), rental("2", "P1", "10/03/2026", "12/03/2026"));
    AgreementIndex index;
    // refresh returns a snapshot through a pointer, holding one reading object per year file.
    const auto first = index.refresh(dataFolderPath());
    QCOMPARE(first->agreementCount(), std::size_t(2));
    const auto second = index.refresh(dataFolderPath());
    // Unchanged files are not read again, so the second snapshot holds the very same file objects.
    QCOMPARE(second->files[0], first->files[0]);
    QCOMPARE(second->files[1], first->files[1]);

    // Grown by another writer: read again; the other file is kept.
    QFile grow(data.file(QStringLiteral("2026.rnt")));
    QVERIFY(grow.open(QIODevice::Append));
    grow.write(rental("3", "P1", "10/04/2026", "12/04/2026"));
    grow.close();
    const auto third = index.refresh(dataFolderPath());
    QCOMPARE(third->files[0], first->files[0]);
    // Only the grown file gets a new reading, and 2025's is still the first one.
    QVERIFY(third->files[1] != first->files[1]);
    QCOMPARE(third->agreementCount(), std::size_t(3));

    // Forgotten after a save of this program: read again whatever the stamps.
    index.forget(data.path(QStringLiteral("2025.rnt")));
    const auto fourth = index.refresh(dataFolderPath());
    // After forget, the next refresh reads the file anew even though its stamps are unchanged.
    QVERIFY(fourth->files[0] != first->files[0]);
    QCOMPARE(fourth->files[1], third->files[1]);

    // A removed file is gone from the next snapshot.
    QVERIFY(QFile::remove(data.file(QStringLiteral("2025.rnt"))));
    QCOMPARE(index.refresh(dataFolderPath())->files.size(), std::size_t(1));
}

void TestPlanning::warningsAtSave_data()
{
    QTest::addColumn<QString>("pickUp");
    QTest::addColumn<QString>("ret");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("odoIn");
    QTest::addColumn<bool>("returnBefore");
    QTest::addColumn<int>("licence");
    QTest::addColumn<QString>("clashes");
    // The clashes column lists agreement numbers in the order found, joined by a blank.
    const int none = int(LicenceWarning::None);
    // clang-format off
    QTest::newRow("nothing to say")          << "20/03/2026" << "22/03/2026" << "01/01/2030" << "GX123ZZ" << "" << false << none << "";
    QTest::newRow("clash in this year")      << "11/03/2026" << "13/03/2026" << ""           << "GX123ZZ" << "" << false << none << "1043";
    QTest::newRow("clash, plate spelt else") << "11/03/2026" << "13/03/2026" << ""           << "gx 123-zz" << "" << false << none << "1043";
    QTest::newRow("clash in another year")   << "30/12/2026" << "02/01/2027" << ""           << "GX123ZZ" << "" << false << none << "2027/1";
    // A draft spanning both years clashes with one agreement in each, the 2026 one listed first.
    QTest::newRow("two clashes")             << "10/03/2026" << "02/01/2027" << ""           << "GX123ZZ" << "" << false << none << "1043 2027/1";
    // Picking up on 1043's return day is a hand-over, not a clash.
    QTest::newRow("hand-over day")           << "14/03/2026" << "16/03/2026" << ""           << "GX123ZZ" << "" << false << none << "";
    QTest::newRow("returned one ignored")    << "01/02/2026" << "03/02/2026" << ""           << "GX123ZZ" << "" << false << none << "";
    // A draft with an odometer-in is returned itself and is no longer checked for clashes.
    QTest::newRow("draft itself returned")   << "11/03/2026" << "13/03/2026" << ""           << "GX123ZZ" << "5000" << false << none << "";
    QTest::newRow("other vehicle")           << "11/03/2026" << "13/03/2026" << ""           << "AB123CD" << "" << false << none << "";
    QTest::newRow("return before pick-up")   << "13/03/2026" << "11/03/2026" << ""           << "GX123ZZ" << "" << true  << none << "";
    // A licence valid through the return day is enough. When the licence expires before the
    // pick-up, ExpiredAtPickUp is reported rather than ExpiresBeforeReturn.
    QTest::newRow("licence ends before return") << "20/03/2026" << "22/03/2026" << "21/03/2026" << "GX123ZZ" << "" << false << int(LicenceWarning::ExpiresBeforeReturn) << "";
    QTest::newRow("licence ends on return day") << "20/03/2026" << "22/03/2026" << "22/03/2026" << "GX123ZZ" << "" << false << none << "";
    QTest::newRow("licence expired at pick-up") << "20/03/2026" << "22/03/2026" << "19/03/2026" << "GX123ZZ" << "" << false << int(LicenceWarning::ExpiredAtPickUp) << "";
    // Without a readable expiry, pick-up and return, there is no licence warning, even for a
    // long-expired licence.
    QTest::newRow("licence unreadable")      << "20/03/2026" << "22/03/2026" << "19/03/26"   << "GX123ZZ" << "" << false << none << "";
    // An unreadable or missing date also gives no clash.
    QTest::newRow("pick-up unreadable")      << "11/03/26"   << "13/03/2026" << "01/01/2020" << "GX123ZZ" << "" << false << none << "";
    QTest::newRow("return unreadable")       << "11/03/2026" << "31/02/2026" << "01/01/2020" << "GX123ZZ" << "" << false << none << "";
    QTest::newRow("return missing, expired") << "20/03/2026" << ""           << "01/01/2020" << "GX123ZZ" << "" << false << none << "";
    QTest::newRow("return missing")          << "11/03/2026" << ""           << ""           << "GX123ZZ" << "" << false << none << "";
    // clang-format on
}

void TestPlanning::warningsAtSave()
{
    QFETCH(QString, pickUp);
    QFETCH(QString, ret);
    QFETCH(QString, expiry);
    QFETCH(QString, plate);
    QFETCH(QString, odoIn);
    QFETCH(bool, returnBefore);
    QFETCH(int, licence);
    QFETCH(QString, clashes);
    testing::TempDataFolder data;
    // 1043 is open, while 1010 is returned through its odometer-in and never clashes.
    testing::writeFile(data.file(QStringLiteral("2026.rnt")),
                       rental("1043", "GX123ZZ", "10/03/2026", "14/03/2026")
                           + rental("1010", "GX123ZZ", "01/02/2026", "05/02/2026", "Old", "12000"));
    testing::writeFile(data.file(QStringLiteral("2027.rnt")),
                       rental("2027/1", "GX 123 ZZ", "01/01/2027", "04/01/2027"));
    AgreementIndex index;
    AgreementDraft draft;
    draft.plate = plate.toStdString();
    draft.pickUpDate = pickUp.toStdString();
    draft.returnDate = ret.toStdString();
    draft.licenceExpiry = expiry.toStdString();
    draft.odometerIn = odoIn.toStdString();
    // The editor asks for the vehicle's agreements alone: searched in the
    // files when the index has not read them, taken from it when it has.
    // Both must give what every agreement of the folder gives.
    const std::string key = plateKey(draft.plate);
    const auto searched = index.agreementsOf(dataFolderPath(), key);
    const auto whole = index.refresh(dataFolderPath());
    const auto kept = index.agreementsOf(dataFolderPath(), key);
    // The same checks run on all three sets of agreements.
    for (const auto &agreements : {whole, searched, kept}) {
        // No file and position 0 leave every agreement in the check.
        const SaveWarnings w = checkBeforeSave(draft, *agreements, {}, 0);
        QCOMPARE(w.returnBeforePickUp, returnBefore);
        QCOMPARE(int(w.licence), licence);
        QStringList numbers;
        for (const ClashingAgreement &c : w.clashes)
            numbers << QString::fromStdString(c.number);
        QCOMPARE(numbers.join(QLatin1Char(' ')), clashes);
        // any() is true exactly when at least one of the three warnings is present.
        QCOMPARE(w.any(), returnBefore || licence != int(LicenceWarning::None) || !clashes.isEmpty());
    }
}

void TestPlanning::warningsLeaveTheAgreementBeingOverwrittenAlone()
{
    testing::TempDataFolder data;
    testing::writeFile(data.file(QStringLiteral("2026.rnt")), rental("1", "GX123ZZ", "10/03/2026", "14/03/2026")
                                                                  + rental("2", "GX123ZZ", "20/03/2026", "24/03/2026"));
    AgreementIndex index;
    AgreementDraft draft;
    draft.plate = "GX123ZZ";
    draft.pickUpDate = "11/03/2026";
    draft.returnDate = "13/03/2026";
    const auto snapshot = index.refresh(dataFolderPath());
    // The file and 1-based position name the record being overwritten, which is left out, so
    // replacing agreement 1 clashes with nothing.
    QVERIFY(checkBeforeSave(draft, *snapshot, data.path(QStringLiteral("2026.rnt")), 1).clashes.empty());
    // Replacing agreement 2 still clashes with 1. Another file, or no file at all, leaves every
    // agreement in.
    QCOMPARE(checkBeforeSave(draft, *snapshot, data.path(QStringLiteral("2026.rnt")), 2).clashes.size(),
             std::size_t(1));
    QCOMPARE(checkBeforeSave(draft, *snapshot, data.path(QStringLiteral("2027.rnt")), 1).clashes.size(),
             std::size_t(1));
    QCOMPARE(checkBeforeSave(draft, *snapshot, {}, 0).clashes.size(), std::size_t(1));
}

// Creates a core application object for the run, with no GUI.
QTEST_GUILESS_MAIN(TestPlanning)
#include "test_planning.moc"
