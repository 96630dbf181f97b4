/*
 * Drives the agreement editor through EditorControls to check the questions asked at Save. Each
 * test fills the editor's line edits, queues Yes or No answers on the scripted dialogs, clicks the
 * save button, and then compares three things: the recorded message texts, the editor's position,
 * and the bytes of the year's record file. init opens the editor and writes two records into the
 * current year's file and one into the following year's file, so every test starts from the same
 * bookings. Tests read the file before saving so that a No answer can be shown to leave it byte
 * for byte unchanged.
 */
#include "app/startup.h"
#include "records/layout.h"
#include "support/editorcases.h"
#include "support/planningdata.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The questions the agreement editor asks at Save before anything is
// written: a vehicle already out or booked for an overlapping period in any
// year's file, a licence that expires before the return or has expired at
// the pick-up, a return before the pick-up. Yes saves as always; No goes
// back to the agreement with nothing written.
class TestAgreementWarnings final : public QObject, private testing::EditorControls
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first init, so every test uses an application that is already prepared.
    void initTestCase() { app::prepareApplication(*qApp); }
    void init();
    void cleanup() { closeEditor(); }

    void eachQuestion_data();
    void eachQuestion();
    void questionsComeInOrderAndNoAtAnyWritesNothing_data();
    void questionsComeInOrderAndNoAtAnyWritesNothing();
    void noQuestionWhenTheDatesCannotBeRead_data();
    void noQuestionWhenTheDatesCannotBeRead();
    void theSettingsKeyTurnsThemOff_data();
    void theSettingsKeyTurnsThemOff();
    void requiredFieldsComeFirst();
    void anAgreementDoesNotClashWithItself();
    void anAgreementJustSavedIsNamedByTheNext();
    void longListsAreCut();

private:
    void fillAgreement(const QString &plate, const QString &pickUp, const QString &ret, const QString &expiry = {});
    QString yearFile() const { return session().recordFile(); }
    // A sibling of the year's file in the session's data folder, named after the following year;
    // the clash search has to read it too.
    QString otherYearFile() const { return session().data().file(QStringLiteral("2025.rnt")); }
};

namespace {

// Every question ends with this exact tail, blank lines included, because questions are compared
// whole.
const QString kSaveAnyway = QStringLiteral("\n\r\n\rSave the Rental Agreement all the same?");
const QString kSaved = QStringLiteral("Record saved successfully.");
const QString kChangesSaved = QStringLiteral("Changes to record saved successfully.");

// Flattens the recorded messages to their texts in the order they were shown, so a whole run of
// dialogs can be checked in one comparison.
QStringList texts(const QList<ui::ScriptedDialogs::Message> &messages)
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}

} // namespace

void TestAgreementWarnings::init()
{
    // The editor's year is 2024; the vehicle GX123ZZ is out from 10 to 14
    // March 2024 under agreement 7 of that year, and booked over New Year
    // in the 2025 file.
    QVERIFY(openEditor(testing::agreementCase()));
    // Record 1 holds the plate the clash tests reuse. Record 2 has another plate, so it never
    // clashes with them, and questionsComeInOrderAndNoAtAnyWritesNothing overwrites it.
    testing::writeFile(yearFile(), testing::rentalRecord("7", "GX123ZZ", "10/03/2024", "14/03/2024 10:00", "Rossi")
                                       + testing::rentalRecord("8", "AB123CD", "10/03/2024", "14/03/2024", "Neri"));
    // The plate is stored here in lower case with a blank and a hyphen, and its period runs across
    // the year end. The "other year" rows type it with blanks only and still expect a clash, so
    // plates must match across case and separators.
    testing::writeFile(otherYearFile(),
                       testing::rentalRecord("2025/1", "gx 123-zz", "30/12/2024", "03/01/2025", "Bianchi"));
    // Drops the messages raised while opening, so each test sees only the dialogs caused by its
    // own Save.
    dialogs().clear();
}

// Fills the fields a save requires (number, name, make, plate) plus the dates. Each of pickUp and
// ret is "date" or "date time", split at blanks. value(1) yields an empty string when no time is
// given, so the time fields are set empty rather than left as they were.
void TestAgreementWarnings::fillAgreement(const QString &plate, const QString &pickUp, const QString &ret,
                                          const QString &expiry)
{
    edit(QStringLiteral("txtNumber"))->setText(QStringLiteral("9"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Verdi"));
    edit(QStringLiteral("txtMake"))->setText(QStringLiteral("Fiat"));
    edit(QStringLiteral("txtPlate"))->setText(plate);
    const QStringList from = pickUp.split(QLatin1Char(' '));
    const QStringList to = ret.split(QLatin1Char(' '));
    edit(QStringLiteral("txtPickUpDate"))->setText(from.value(0));
    edit(QStringLiteral("txtPickUpTime"))->setText(from.value(1));
    edit(QStringLiteral("txtReturnDate"))->setText(to.value(0));
    edit(QStringLiteral("txtReturnTime"))->setText(to.value(1));
    // An empty expiry is the default; rows that leave it empty expect no licence question.
    edit(QStringLiteral("txtExpDate"))->setText(expiry);
}

void TestAgreementWarnings::eachQuestion_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("pickUp");
    QTest::addColumn<QString>("ret");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("question");
    // The single answer queued for the one question each row expects.
    QTest::addColumn<bool>("yes");
    // clang-format off
    const QString clash = QStringLiteral("The vehicle GX123ZZ is already out or booked for an overlapping period:\n"
                                         "Rental Agreement No. 7 of 2024, from 10/03/2024 to 14/03/2024 10:00, Rossi") + kSaveAnyway;
    const QString otherYear = QStringLiteral("The vehicle GX 123 ZZ is already out or booked for an overlapping period:\n"
                                             "Rental Agreement No. 2025/1 of 2025, from 30/12/2024 to 03/01/2025, Bianchi") + kSaveAnyway;
    const QString expired = QStringLiteral("The driver's licence expired on 01/03/2024, before the pick-up (20/03/2024).") + kSaveAnyway;
    const QString expires = QStringLiteral("The driver's licence expires on 21/03/2024, before the return (22/03/2024).") + kSaveAnyway;
    const QString order = QStringLiteral("The return (18/03/2024) is before the pick-up (20/03/2024 09:00).") + kSaveAnyway;
    // Rows come in Yes/No pairs with identical input, so the same question is checked both ways.
    // Here both dates fall inside agreement 7's period.
    QTest::newRow("clash, yes")           << "GX123ZZ"    << "12/03/2024"       << "13/03/2024" << ""           << clash     << true;
    QTest::newRow("clash, no")            << "GX123ZZ"    << "12/03/2024"       << "13/03/2024" << ""           << clash     << false;
    // The question names the vehicle as typed and gives the year of the file where the booking was
    // found.
    QTest::newRow("other year, yes")      << "GX 123 ZZ"  << "31/12/2024"       << "02/01/2025" << ""           << otherYear << true;
    QTest::newRow("other year, no")       << "GX 123 ZZ"  << "31/12/2024"       << "02/01/2025" << ""           << otherYear << false;
    // With the same pick-up and return, only the expiry decides the question. An expiry before the
    // pick-up gives "expired"; one between pick-up and return gives "expires".
    QTest::newRow("expired, yes")         << "ZZ1"        << "20/03/2024"       << "22/03/2024" << "01/03/2024" << expired   << true;
    QTest::newRow("expired, no")          << "ZZ1"        << "20/03/2024"       << "22/03/2024" << "01/03/2024" << expired   << false;
    QTest::newRow("expires, yes")         << "ZZ1"        << "20/03/2024"       << "22/03/2024" << "21/03/2024" << expires   << true;
    QTest::newRow("expires, no")          << "ZZ1"        << "20/03/2024"       << "22/03/2024" << "21/03/2024" << expires   << false;
    // The pick-up time appears in the question; the return has no time, so only its date is shown.
    QTest::newRow("return first, yes")    << "ZZ1"        << "20/03/2024 09:00" << "18/03/2024" << ""           << order     << true;
    QTest::newRow("return first, no")     << "ZZ1"        << "20/03/2024 09:00" << "18/03/2024" << ""           << order     << false;
    // clang-format on
}

void TestAgreementWarnings::eachQuestion()
{
    QFETCH(QString, plate);
    QFETCH(QString, pickUp);
    QFETCH(QString, ret);
    QFETCH(QString, expiry);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    const QByteArray before = testing::readFile(yearFile());
    fillAgreement(plate, pickUp, ret, expiry);
    // Exactly one answer is queued because exactly one question is expected.
    dialogs().answers.enqueue(yes ? ui::Answer::Yes : ui::Answer::No);
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().messages.first().kind, ui::MessageKind::Confirmation);
    QCOMPARE(dialogs().messages.first().buttons, ui::Buttons::YesNo);
    QCOMPARE(dialogs().messages.first().text, question);
    if (yes) {
        QCOMPARE(texts(dialogs().messages), (QStringList{question, kSaved}));
        // The new agreement is saved as record 3, after the two written in init, and the file
        // grows by exactly one record.
        QCOMPARE(position(), QStringLiteral("3"));
        QCOMPARE(testing::readFile(yearFile()).size(), before.size() + records::kAgreementRecordLength);
    } else {
        QCOMPARE(texts(dialogs().messages), QStringList{question});
        // After No, the agreement is still unsaved, so it has no record position.
        QCOMPARE(position(), QString());
        QCOMPARE(testing::readFile(yearFile()), before);
        // Back in the agreement as it was typed.
        QCOMPARE(edit(QStringLiteral("txtPlate"))->text(), plate);
    }
}

void TestAgreementWarnings::questionsComeInOrderAndNoAtAnyWritesNothing_data()
{
    // Holds the 1-based index of the question answered No.
    QTest::addColumn<int>("noAt"); // 0: Yes to all
    QTest::newRow("yes to all") << 0;
    QTest::newRow("no to the first") << 1;
    QTest::newRow("no to the second") << 2;
}

void TestAgreementWarnings::questionsComeInOrderAndNoAtAnyWritesNothing()
{
    QFETCH(int, noAt);
    // Overwriting agreement 8 (AB123CD) with the car of agreement 7 and a
    // licence expired at the pick-up.
    click(QStringLiteral("cmdPrimo"));
    click(QStringLiteral("cmdAvanti"));
    QCOMPARE(position(), QStringLiteral("2"));
    const QByteArray before = testing::readFile(yearFile());
    edit(QStringLiteral("txtPlate"))->setText(QStringLiteral("GX123ZZ"));
    // The expiry falls before this record's pick-up and the plate is agreement 7's, so both the
    // licence question and the clash question apply.
    edit(QStringLiteral("txtExpDate"))->setText(QStringLiteral("01/01/2024"));
    // Clears the messages raised while navigating.
    dialogs().clear();
    // Two answers are queued; with No at the first, the second is never used.
    for (int k = 1; k <= 2; ++k)
        dialogs().answers.enqueue(k == noAt ? ui::Answer::No : ui::Answer::Yes);
    click(QStringLiteral("cmdSalva"));
    const QStringList asked = texts(dialogs().messages);
    // The licence question always comes first.
    QVERIFY(asked.value(0).startsWith(QStringLiteral("The driver's licence expired on 01/01/2024")));
    if (noAt == 1) {
        QCOMPARE(asked.size(), 1);
    } else {
        QVERIFY(asked.value(1).startsWith(QStringLiteral("The vehicle GX123ZZ is already out or booked")));
        QVERIFY(asked.value(1).contains(QStringLiteral("Rental Agreement No. 7 of 2024")));
    }
    if (noAt == 0) {
        // Three messages: two questions, then the confirmation for an overwritten record.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.last(), kChangesSaved);
        // mid(kAgreementRecordLength) skips record 1, so fieldBytes reads the Plate field of the
        // overwritten record 2.
        QCOMPARE(testing::fieldBytes(records::agreementLayout(),
                                     testing::readFile(yearFile()).mid(records::kAgreementRecordLength), "Plate"),
                 QByteArray("GX123ZZ"));
    } else {
        // Any No leaves the file untouched and keeps the editor on record 2.
        QCOMPARE(testing::readFile(yearFile()), before);
        QCOMPARE(position(), QStringLiteral("2"));
    }
}

void TestAgreementWarnings::noQuestionWhenTheDatesCannotBeRead_data()
{
    QTest::addColumn<QString>("pickUp");
    QTest::addColumn<QString>("ret");
    // Each row leaves at least one date unreadable: blank, two-digit year, a day the month lacks,
    // or words.
    QTest::newRow("no dates") << ""
                              << "";
    QTest::newRow("no return date") << "12/03/2024"
                                    << "";
    QTest::newRow("two-digit year") << "12/03/24"
                                    << "13/03/2024";
    QTest::newRow("31 February") << "12/03/2024"
                                 << "31/02/2024";
    QTest::newRow("words") << "tomorrow"
                           << "next week";
}

void TestAgreementWarnings::noQuestionWhenTheDatesCannotBeRead()
{
    QFETCH(QString, pickUp);
    QFETCH(QString, ret);
    // The car is out and the licence long expired: nothing can be said
    // without both dates.
    fillAgreement(QStringLiteral("GX123ZZ"), pickUp, ret, QStringLiteral("01/01/2000"));
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(texts(dialogs().messages), QStringList{kSaved});
}

void TestAgreementWarnings::theSettingsKeyTurnsThemOff_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("asked");
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("No") << QByteArray("No") << false;
    // The padded " off " and the mixed-case "No" and "FALSE" rows expect the value to be matched
    // after trimming and without regard to case. An empty value leaves the questions on.
    QTest::newRow("off") << QByteArray(" off ") << false;
    QTest::newRow("FALSE") << QByteArray("FALSE") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("empty") << QByteArray("") << true;
}

void TestAgreementWarnings::theSettingsKeyTurnsThemOff()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, asked);
    // The settings file is rewritten before filling, with CRLF lines, and holds a company section
    // as well as the agreements key.
    testing::writeFile(session().settingsFile(),
                       "[Rental Company]\r\nLine 1=Rossi Rent\r\n[Rental Agreements]\r\nWarnings At Save=" + value
                           + "\r\n");
    fillAgreement(QStringLiteral("GX123ZZ"), QStringLiteral("12/03/2024"), QStringLiteral("13/03/2024"));
    click(QStringLiteral("cmdSalva"));
    // When the questions are on, the count is 2: the clash question plus the saved message. No
    // answer is queued, yet the test expects the save to go through after the question.
    QCOMPARE(dialogs().messages.size(), asked ? 2 : 1);
    QCOMPARE(dialogs().lastText(), kSaved);
}

void TestAgreementWarnings::requiredFieldsComeFirst()
{
    // The plate would clash, but the cleared name must stop the save with only a warning. Required
    // fields are checked before any question, and nothing is written.
    fillAgreement(QStringLiteral("GX123ZZ"), QStringLiteral("12/03/2024"), QStringLiteral("13/03/2024"));
    edit(QStringLiteral("txtName"))->clear();
    const QByteArray before = testing::readFile(yearFile());
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(texts(dialogs().messages), QStringList{QStringLiteral("Enter the driver's name to save the record.")});
    QCOMPARE(dialogs().messages.first().kind, ui::MessageKind::Warning);
    QCOMPARE(testing::readFile(yearFile()), before);
}

void TestAgreementWarnings::anAgreementDoesNotClashWithItself()
{
    // Record 1 is agreement 7. Saving it unchanged must not report a clash with its own record.
    click(QStringLiteral("cmdPrimo"));
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), QStringLiteral("7"));
    dialogs().clear();
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(texts(dialogs().messages), QStringList{kChangesSaved});
    // Its copy does clash with it.
    click(QStringLiteral("cmdDuplica"));
    dialogs().clear();
    // The duplicate gets a new number so it is a separate agreement holding the same car; No keeps
    // it unsaved for the next step.
    edit(QStringLiteral("txtNumber"))->setText(QStringLiteral("10"));
    dialogs().answers.enqueue(ui::Answer::No);
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY(dialogs().lastText().contains(QStringLiteral("Rental Agreement No. 7 of 2024")));
    // A returned agreement no longer holds the car.
    edit(QStringLiteral("txtOdoIn"))->setText(QStringLiteral("41200"));
    dialogs().clear();
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(texts(dialogs().messages), QStringList{kSaved});
}

void TestAgreementWarnings::anAgreementJustSavedIsNamedByTheNext()
{
    // The first save writes agreement 9, the number fillAgreement sets.
    fillAgreement(QStringLiteral("ZZ1"), QStringLiteral("01/05/2024"), QStringLiteral("05/05/2024"));
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(texts(dialogs().messages), QStringList{kSaved});
    // Another agreement for the same car, typed at once after.
    click(QStringLiteral("cmdNuovo"));
    dialogs().clear();
    fillAgreement(QStringLiteral("ZZ1"), QStringLiteral("04/05/2024"), QStringLiteral("06/05/2024"));
    // Renumbered so the second agreement is not taken for the one just saved. Its clash must be
    // found in the record written moments before, in the same session.
    edit(QStringLiteral("txtNumber"))->setText(QStringLiteral("11"));
    dialogs().answers.enqueue(ui::Answer::No);
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().messages.size(), 1);
    // On failure, prints the whole question.
    QVERIFY2(dialogs().lastText().contains(
                 QStringLiteral("Rental Agreement No. 9 of 2024, from 01/05/2024 to 05/05/2024, Verdi")),
             qPrintable(dialogs().lastText()));
}

void TestAgreementWarnings::longListsAreCut()
{
    QByteArray many;
    // Eight overlapping agreements for one plate; writing them replaces init's records.
    for (int k = 1; k <= 8; ++k)
        many += testing::rentalRecord(QByteArray::number(100 + k), "ZZ2", "01/06/2024", "30/06/2024", "Blu");
    testing::writeFile(yearFile(), many);
    fillAgreement(QStringLiteral("ZZ2"), QStringLiteral("10/06/2024"), QStringLiteral("12/06/2024"));
    dialogs().answers.enqueue(ui::Answer::No);
    click(QStringLiteral("cmdSalva"));
    const QString question = dialogs().lastText();
    // At most five agreements are listed; the other 8 - 5 = 3 are summed up in one line just
    // before the tail.
    QCOMPARE(question.count(QStringLiteral("Rental Agreement No.")), 5);
    QVERIFY(question.contains(QStringLiteral("\nand 3 more.") + kSaveAnyway));
}

QTEST_MAIN(TestAgreementWarnings)
#include "test_agreementwarnings.moc"
