/*
 * Tests the agreement editor through its widgets: init opens the editor on a prepared case before
 * each test and cleanup closes it afterwards. Tests find fields and labels by object name, type,
 * click buttons, then read back the fields, the position label, the recorded dialogs and the files
 * on disk. Settings and year files are written by hand before an action to set up each case, with
 * records encoded through the agreement layout. Dialogs are scripted: queued handlers answer the
 * modal windows, and messages are collected rather than shown, so tests can check their kind,
 * buttons and text.
 */
#include "app/startup.h"
#include "records/layout.h"
#include "support/editorcases.h"
#include "support/testsupport.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/widgets/appearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// What only the agreement editor does: the company header, the numbering,
// the settings it keeps and its documents. The behaviour it shares with the
// other editors is tested in tests/ui/test_editors.cpp.
class TestAgreementEditor final : public QObject, private testing::EditorControls
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls initTestCase once, init before every test and cleanup after it, so each test
    // starts from a freshly opened editor.
    void initTestCase();
    void init();
    void cleanup();

    void showingReadsTheHeaderAndStartsANewAgreement();
    // Each _data slot fills the rows its same-named test is run once for.
    void keysOpenWhatTheirPicturesOpen_data();
    void keysOpenWhatTheirPicturesOpen();
    void numberAndDateCaptionsStayEnglish();
    void newProposesStartPlusCount_data();
    void newProposesStartPlusCount();
    void newTwiceProposesTheSameNumber();
    void deletedDataFolderIsMadeAgain();
    void newWithANonWholeStartNumber();
    void newAndDuplicateOnAFileThatCannotBeOpened();
    void savingLeavesTheSettingsFile();
    void closingWritesTheHeaderLines();
    void closingRemembersAStoredAgreementsHeader();
    void closingWithAnUnwritableSettingsFile();
    void numerationAndLogoButtonsOpenTheirWindows();
    void printAndPreviewUseTheFieldsOnScreen();

private:
    // The 43 fields in record, tab and Enter-chain order; the first four are
    // the header lines.
    static const QStringList &fields() { return testing::agreementCase().fields; }
    QString yearFile() const { return session().recordFile(); }
    QString settingsFile() const { return session().settingsFile(); }
    void fillRequired() const { testing::fillRequired(window(), testing::agreementCase()); }
    // Builds the bytes of one agreement record through the agreement layout, so tests can write
    // year files by hand.
    QByteArray record(const std::map<std::string, QByteArray> &values, char filler = '\0') const
    {
        return testing::encodeRecord(records::agreementLayout(), values, filler);
    }
};

void TestAgreementEditor::initTestCase() { app::prepareApplication(*qApp); }

void TestAgreementEditor::init()
{
    // The header lines are Rossi Rent, Via Po 1, an empty one and Tel. 0541;
    // lblFile names 2024.rnt.
    QVERIFY(openEditor(testing::agreementCase()));
}

void TestAgreementEditor::cleanup() { closeEditor(); }

void TestAgreementEditor::showingReadsTheHeaderAndStartsANewAgreement()
{
    QCOMPARE(edit(QStringLiteral("txtCompany01"))->text(), QStringLiteral("Rossi Rent"));
    QCOMPARE(edit(QStringLiteral("txtCompany02"))->text(), QStringLiteral("Via Po 1"));
    QCOMPARE(edit(QStringLiteral("txtCompany03"))->text(), QString());
    QCOMPARE(edit(QStringLiteral("txtCompany04"))->text(), QStringLiteral("Tel. 0541"));
    QVERIFY(!label(QStringLiteral("lblFile"))->isVisible());

    // Every showing starts over from the settings, dropping what was typed.
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("typed"));
    edit(QStringLiteral("txtCompany01"))->setText(QStringLiteral("changed"));
    label(QStringLiteral("lblPosizione"))->setText(QStringLiteral("3"));
    window()->hide();
    testing::writeFile(settingsFile(), "[Rental Company]\r\nLine 1=Bianchi\r\n");
    window()->show();
    QCOMPARE(edit(QStringLiteral("txtCompany01"))->text(), QStringLiteral("Bianchi"));
    QCOMPARE(edit(QStringLiteral("txtCompany04"))->text(), QString());
    QCOMPARE(edit(QStringLiteral("txtName"))->text(), QString());
    QCOMPARE(position(), QString());
}

void TestAgreementEditor::numberAndDateCaptionsStayEnglish()
{
    // Switching to Italian translates the field captions, while the number and date picture labels
    // keep their English text.
    click(QStringLiteral("optItaliano"));
    QCOMPARE(label(QStringLiteral("lblField031"))->text(), QStringLiteral("Modalità di pagamento:"));
    QCOMPARE(label(QStringLiteral("imgNumero"))->text(), QStringLiteral("Rental Agreement No."));
    QCOMPARE(label(QStringLiteral("imgData"))->text(), QStringLiteral("Date:"));
}

void TestAgreementEditor::newProposesStartPlusCount_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("expected");
    // Without a usable start number the proposal is the stored count plus one (two stored give 3);
    // with one it is the start plus the count (100 and three give 103, 0042 and one give 43).
    QTest::newRow("no settings file, new year") << QByteArray("<none>") << 0 << "1";
    QTest::newRow("no start number, two stored") << QByteArray("[Rental Company]\r\nLine 1=x\r\n") << 2 << "3";
    QTest::newRow("empty start number") << QByteArray("[Rental Agreements]\r\nStart Number=\r\n") << 0 << "1";
    QTest::newRow("start 100, three stored") << QByteArray("[Rental Agreements]\r\nStart Number=100\r\n") << 3 << "103";
    // A lower-case section and key, and blanks around the equals sign, are still read.
    QTest::newRow("start 500 in January") << QByteArray("[rental agreements]\nstart number = 500\n") << 0 << "500";
    QTest::newRow("leading zeros") << QByteArray("[Rental Agreements]\r\nStart Number=0042\r\n") << 1 << "43";
}

void TestAgreementEditor::newProposesStartPlusCount()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, stored);
    QFETCH(QString, expected);
    QFile::remove(settingsFile());
    if (settings != "<none>")
        testing::writeFile(settingsFile(), settings);
    QByteArray bytes;
    for (int k = 0; k < stored; ++k)
        bytes += record({{"Number", QByteArray::number(k + 1)}});
    // The year file is written only when records are stored, so rows with none also check that New
    // creates it.
    if (stored > 0)
        testing::writeFile(yearFile(), bytes + QByteArray(100, 'z')); // a partial record is not counted
    // Every field, header included, is filled with a marker, so the test can tell which fields New
    // empties.
    for (const QString &name : fields())
        edit(name)->setText(QStringLiteral("old"));
    label(QStringLiteral("lblPosizione"))->setText(QStringLiteral("2"));

    click(QStringLiteral("cmdNuovo"));
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), expected);
    QCOMPARE(edit(QStringLiteral("txtDate"))->text(), ui::todayText());
    QCOMPARE(position(), QString());
    for (int k = 0; k < 4; ++k)
        QCOMPARE(edit(fields().at(k))->text(), QStringLiteral("old")); // the header stays
    // mid(6) skips the four header lines and the two fields after them.
    for (const QString &name : fields().mid(6))
        QCOMPARE(edit(name)->text(), QString());
    QVERIFY(edit(QStringLiteral("txtName"))->hasFocus());
    QVERIFY(QFile::exists(yearFile())); // a new year's file is created empty
    if (stored == 0)
        QCOMPARE(QFileInfo(yearFile()).size(), 0);
}

void TestAgreementEditor::newTwiceProposesTheSameNumber()
{
    click(QStringLiteral("cmdNuovo"));
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), QStringLiteral("1"));
    // New reserves nothing: a second press proposes the same number, and only a saved record moves
    // the next proposal on.
    click(QStringLiteral("cmdNuovo"));
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), QStringLiteral("1"));
    fillRequired();
    // The saved record carries number 1, so the next proposal, 2, follows from the count.
    edit(QStringLiteral("txtNumber"))->setText(QStringLiteral("1"));
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(position(), QStringLiteral("1"));
    click(QStringLiteral("cmdNuovo"));
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), QStringLiteral("2"));
}

void TestAgreementEditor::deletedDataFolderIsMadeAgain()
{
    fillRequired();
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().lastText(), QStringLiteral("Record saved successfully."));
    // The user deletes the data folder while the year stays open.
    QVERIFY(QDir(session().data().dataFolder()).removeRecursively());
    dialogs().clear();
    // With the folder gone, browsing reports an empty database rather than an error, and saving
    // makes the folder again with a file of exactly one record.
    click(QStringLiteral("cmdPrimo"));
    QCOMPARE(dialogs().lastText(), QStringLiteral("The database contains no record."));
    click(QStringLiteral("cmdNuovo"));
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), QStringLiteral("1"));
    fillRequired();
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().lastText(), QStringLiteral("Record saved successfully."));
    QCOMPARE(position(), QStringLiteral("1"));
    QCOMPARE(QFileInfo(yearFile()).size(), qint64(records::kAgreementRecordLength));
    // None of the messages from the whole sequence may be an error.
    for (const auto &m : std::as_const(dialogs().messages))
        QVERIFY2(m.kind != ui::MessageKind::Error, qPrintable(m.text));
}

void TestAgreementEditor::newWithANonWholeStartNumber()
{
    // A start number with a fraction makes New fail with a single OK/Cancel error.
    testing::writeFile(settingsFile(), "[Rental Agreements]\r\nStart Number=12.5\r\n");
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("typed"));
    edit(QStringLiteral("txtCompany01"))->setText(QStringLiteral("header"));
    label(QStringLiteral("lblPosizione"))->setText(QStringLiteral("4"));
    click(QStringLiteral("cmdNuovo"));
    QCOMPARE(dialogs().messages.size(), 1);
    QCOMPARE(dialogs().messages[0].kind, ui::MessageKind::Error);
    QCOMPARE(dialogs().messages[0].buttons, ui::Buttons::OkCancel);
    QCOMPARE(dialogs().lastText(), testing::kCannotOpen);
    // The fields were emptied before the number failed.
    QCOMPARE(edit(QStringLiteral("txtName"))->text(), QString());
    QCOMPARE(edit(QStringLiteral("txtNumber"))->text(), QString());
    // The header line survives the failure, just as it survives a successful New.
    QCOMPARE(edit(QStringLiteral("txtCompany01"))->text(), QStringLiteral("header"));
    QCOMPARE(position(), QString());
}

void TestAgreementEditor::newAndDuplicateOnAFileThatCannotBeOpened()
{
    // Unlike the other editors, New and Duplicate open the year's file: New
    // to count its agreements, Duplicate to tell at once whether the copy can
    // be saved.
    QDir().mkpath(yearFile()); // a folder where the year's file should be
    label(QStringLiteral("lblPosizione"))->setText(QStringLiteral("2"));
    // The other buttons too, before any browsing has opened the file.
    for (const char *b : {"cmdNuovo", "cmdSalva", "cmdPrimo", "cmdAvanti", "cmdUltimo", "cmdIndietro"}) {
        // Each button starts from a fresh state, with messages cleared and fields refilled, so
        // every failed action must leave the typed name and the position untouched.
        dialogs().clear();
        fillRequired();
        edit(QStringLiteral("txtName"))->setText(QStringLiteral("typed"));
        click(QString::fromLatin1(b));
        QCOMPARE(dialogs().messages.size(), 1);
        QCOMPARE(dialogs().messages[0].kind, ui::MessageKind::Error);
        QCOMPARE(dialogs().lastText(), testing::kCannotOpen);
        QCOMPARE(edit(QStringLiteral("txtName"))->text(), QStringLiteral("typed"));
        QCOMPARE(position(), QStringLiteral("2"));
    }
    dialogs().clear();
    fillRequired();
    click(QStringLiteral("cmdDuplica"));
    QCOMPARE(dialogs().messages.size(), 1);
    QCOMPARE(dialogs().lastText(), testing::kCannotOpen);
    QCOMPARE(position(), QString()); // Duplicate had already emptied it
    // The blocking folder is still in place: no action replaced it with a file.
    QVERIFY(QFileInfo(yearFile()).isDir());
}

void TestAgreementEditor::savingLeavesTheSettingsFile()
{
    fillRequired();
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().lastText(), QStringLiteral("Record saved successfully."));
    // The first save stores a new record and the second overwrites it after the rename; neither
    // changes the settings.
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Renamed"));
    click(QStringLiteral("cmdSalva"));
    QCOMPARE(dialogs().lastText(), QStringLiteral("Changes to record saved successfully."));
    // Only closing writes the header lines to the settings file.
    QCOMPARE(testing::readFile(settingsFile()), testing::agreementCase().settings);
}

void TestAgreementEditor::closingWritesTheHeaderLines()
{
    QFile::remove(settingsFile());
    window()->hide();
    window()->show(); // first run: no settings file
    for (int k = 0; k < 4; ++k)
        QCOMPARE(edit(fields().at(k))->text(), QString());
    // Even with empty header lines, closing writes all four keys under the company section, each
    // ending in CRLF.
    window()->close();
    QVERIFY(!window()->isVisible());
    QCOMPARE(testing::readFile(settingsFile()),
             QByteArray("[Rental Company]\r\nLine 1=\r\nLine 2=\r\nLine 3=\r\nLine 4=\r\n"));

    window()->show();
    // Blanks at the ends are trimmed on writing, and the accented letter is written as one byte in
    // Latin-1, not as UTF-8.
    edit(QStringLiteral("txtCompany01"))->setText(QStringLiteral("  Rossi Rent  "));
    edit(QStringLiteral("txtCompany03"))->setText(QStringLiteral("Forlì"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("unsaved"));
    // The exit button writes the header the same way and asks nothing about the unsaved agreement.
    click(QStringLiteral("cmdEsci"));
    QVERIFY(!window()->isVisible());
    QVERIFY(dialogs().messages.isEmpty());
    QCOMPARE(testing::readFile(settingsFile()),
             QByteArray("[Rental Company]\r\nLine 1=Rossi Rent\r\nLine 2=\r\nLine 3=Forl\xEC\r\nLine 4=\r\n"));
    QVERIFY(!QFile::exists(yearFile())); // the unsaved agreement is dropped
    window()->show();
    // Showing again reads that single byte back as the same accented text.
    QCOMPARE(edit(QStringLiteral("txtCompany03"))->text(), QStringLiteral("Forlì"));
    QCOMPARE(edit(QStringLiteral("txtName"))->text(), QString());
}

void TestAgreementEditor::closingRemembersAStoredAgreementsHeader()
{
    // The year file's only record carries its own header lines; after browsing to it, closing
    // stores them as the settings' lines, with the missing second line written empty.
    testing::writeFile(yearFile(), record({{"Company01", "Stored Co"}, {"Company04", "Line four"}}));
    click(QStringLiteral("cmdPrimo"));
    window()->close();
    const QByteArray ini = testing::readFile(settingsFile());
    QVERIFY(ini.contains("Line 1=Stored Co\r\n"));
    QVERIFY(ini.contains("Line 2=\r\n"));
    QVERIFY(ini.contains("Line 4=Line four\r\n"));
}

void TestAgreementEditor::closingWithAnUnwritableSettingsFile()
{
    QFile::remove(settingsFile());
    // A folder standing at the settings path makes the write fail.
    QDir().mkpath(settingsFile() + QStringLiteral("/x"));
    window()->close();
    QCOMPARE(dialogs().messages.size(), 1); // reported once, not per line
    QCOMPARE(dialogs().messages[0].kind, ui::MessageKind::Error);
    QCOMPARE(dialogs().lastText(), QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(settingsFile()));
    QVERIFY(!window()->isVisible()); // the window still closes
    window()->show();                // and opens again with empty header lines
    // Nothing readable stands at the settings path, so the header lines start empty.
    QCOMPARE(edit(QStringLiteral("txtCompany01"))->text(), QString());
}

void TestAgreementEditor::numerationAndLogoButtonsOpenTheirWindows()
{
    QString memory;
    // The handler answers the first modal window: it reads the window's memory label and returns 0
    // as its result.
    dialogs().modalHandlers.enqueue([&memory](QDialog *dialog) {
        memory = dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->text();
        return 0;
    });
    click(QStringLiteral("cmdNumeration"));
    click(QStringLiteral("btnLogo"));
    // Both windows must have opened, the numeration window first.
    QCOMPARE(dialogs().modalShown, QStringList({QStringLiteral("TfrmNumeration"), QStringLiteral("TfrmLogo")}));
    QCOMPARE(memory, QStringLiteral("ricevute"));
    // Per-use windows are destroyed after use, from the event loop once the
    // handler that closed them is done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window()->findChild<QDialog *>());
    QVERIFY(dialogs().messages.isEmpty());
}

void TestAgreementEditor::printAndPreviewUseTheFieldsOnScreen()
{
    // Nothing is saved: the paper shows what the editor shows.
    edit(QStringLiteral("txtNumber"))->setText(QStringLiteral("4711"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Ingrid Svensson"));
    // printFile and printerChoices script the print dialog, so the print is written to this PDF
    // under the data root.
    const QString pdf = session().data().root() + QStringLiteral("/printed.pdf");
    dialogs().printFile = pdf;
    dialogs().printerChoices.enqueue(true);
    // The print window's own button starts printing; the handler then returns 0 as that window's
    // result.
    dialogs().modalHandlers.enqueue([](QDialog *window) {
        window->findChild<QAbstractButton *>(QStringLiteral("btnStampa"))->click();
        return 0;
    });
    click(QStringLiteral("cmdPrint"));
    QCOMPARE(dialogs().modalShown, QStringList(QStringLiteral("TfrmStampaRic")));
    QCOMPARE(dialogs().printDialogs, 1);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // No year file appears, because printing saves nothing.
    QVERIFY(!QFile::exists(yearFile()));

    dialogs().clear();
    // In the preview window the same button opens the report preview as a second modal window.
    dialogs().modalHandlers.enqueue([](QDialog *window) {
        window->findChild<QAbstractButton *>(QStringLiteral("btnStampa"))->click();
        return 0;
    });
    click(QStringLiteral("cmdPreview"));
    QCOMPARE(dialogs().modalShown,
             QStringList({QStringLiteral("TfrmAnteprimaRic"), QStringLiteral("TfrmReportPreview")}));
    QVERIFY(dialogs().messages.isEmpty());
}

// From any field, the keys open the windows their pictures open.
void TestAgreementEditor::keysOpenWhatTheirPicturesOpen_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("opens");
    // Each row pairs the text of a shortcut with the object name of the window it must open.
    QTest::newRow("import driver") << "Ctrl+I"
                                   << "TfrmFindClients";
    QTest::newRow("import vehicle") << "Ctrl+Shift+I"
                                    << "TfrmFindVehicle";
    QTest::newRow("find") << "Ctrl+F"
                          << "TfrmFindService";
    QTest::newRow("print") << "Ctrl+P"
                           << "TfrmStampaRic";
    QTest::newRow("preview") << "Ctrl+Shift+P"
                             << "TfrmAnteprimaRic";
    QTest::newRow("export") << "Ctrl+E"
                            << "TfrmExpServices";
    QTest::newRow("help") << "F1"
                          << "TfrmGuida";
}

void TestAgreementEditor::keysOpenWhatTheirPicturesOpen()
{
    QFETCH(QString, keys);
    QFETCH(QString, opens);
    fillRequired();
    QLineEdit *in = edit(QStringLiteral("txtPlate"));
    window()->activateWindow();
    // Key clicks reach the field only once the window is active and the field has the focus, so
    // both are awaited.
    QVERIFY(QTest::qWaitForWindowActive(window()));
    in->setFocus();
    QTRY_VERIFY(in->hasFocus());
    dialogs().clear();
    // Only the first key combination of the sequence is sent, together with its modifiers.
    const QKeyCombination combination = QKeySequence(keys)[0];
    QTest::keyClick(in, combination.key(), combination.keyboardModifiers());
    // QTRY_VERIFY2 runs the event loop until a modal window is recorded, and names the keys if it
    // times out.
    QTRY_VERIFY2(!dialogs().modalShown.isEmpty(), qPrintable(keys));
    QCOMPARE(dialogs().modalShown.first(), opens);
}

// QTEST_MAIN builds the application and runs each private slot as a test.
QTEST_MAIN(TestAgreementEditor)
#include "test_agreementeditor.moc"
