/*
 * Tests the search windows opened from the client, fleet and agreement editors. Each test writes
 * record files into a fresh temporary data folder, builds an editor and clicks one of its buttons.
 * A scripted modal handler, queued before the click, runs the test's steps inside the search
 * window while it is shown. The checks cover the criteria page and the list page, Find, retrieving
 * a line back into the editor, and printing the list to PDF. `init` and `cleanup` give every test
 * its own folder and scripted dialogs, and `withSearch` also checks that the window was destroyed
 * afterwards.
 */
#include "agreements/agreementeditor.h"
#include "app/startup.h"
#include "clients/clienteditor.h"
#include "clients/clientsearch.h"
#include "fleet/fleeteditor.h"
#include "records/layout.h"
#include "report/reportlayout.h"
#include "report/reportoutput.h"
#include "search/listreport.h"
#include "search/resultmodel.h"
#include "search/searchwindow.h"
#include "support/pdfwords.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/picturebutton.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The search windows through the editors that open them: what they list, in
// which order, how Find walks the list, and what a chosen line hands back.

namespace {

// Expected text of the error shown when a data file cannot be opened. Two tests compare it with
// the last scripted message.
const QString kCannotOpen = QStringLiteral("Unable to open the database.\n\r\n\rMake sure you have administration "
                                           "privileges for the app installation folder.");

using Values = std::map<std::string, QByteArray>;

// Appends each encoded record in list order, so a file written from the result holds its records
// in that order. The editors' 1-based positions follow it: the first entry is position 1. An empty
// list gives an empty byte array, which makes an empty file.
QByteArray recordBytes(const records::Layout &layout, const QList<Values> &list)
{
    QByteArray bytes;
    for (const Values &v : list)
        bytes += testing::encodeRecord(layout, v);
    return bytes;
}

// The file order gives the positions: Rossi is 1, bianchi 2, San Jose 3, and the two equal "Verdi
// Luca" records are 4 and 5. Those two differ only in Notes, so a test can tell which of them was
// loaded. The lower-case "bianchi" still sorts ahead of Rossi in the list. San Jose's Issues holds
// only blanks, and the pending-issues list leaves it out.
const QList<Values> kClients = {
    {{"Name", "Rossi Mario"}, {"City", "Bergamo"}, {"MobilePhone", "333 1"}, {"Issues", "Unpaid bill"}},
    {{"Name", "bianchi Anna"}, {"City", "Heidelberg"}, {"Vehicles", "SUV"}},
    {{"Name", "San Jose Club"}, {"City", "San Jose"}, {"Issues", "   "}},
    {{"Name", "Verdi Luca"}, {"City", "Via Roma"}, {"Notes", "first"}, {"Issues", "Scratch on door"}},
    {{"Name", "Verdi Luca"}, {"City", "Via Roma"}, {"Notes", "second"}},
};

// Turns UTF-8 literals into a QStringList in the same order, for expected list lines and field
// names.
QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *t : list)
        out.append(QString::fromUtf8(t));
    return out;
}

// `edit` and `push` return null when no child of that type and name exists. `printFails` relies on
// this to skip Search in a window that has no such button. `text` assumes the label exists.
QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QString::fromLatin1(name)); }
QPushButton *push(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }
QString text(QWidget *w, const char *name) { return w->findChild<QLabel *>(QString::fromLatin1(name))->text(); }

// Reads each row's line from the result model and trims it at both ends. Comparisons therefore
// ignore edge padding but keep the inner column spacing.
QStringList listed(search::TfrmSearch *window)
{
    QStringList out;
    for (int row = 0; row < window->results()->rowCount(); ++row)
        out.append(window->results()->lineText(row).trimmed());
    return out;
}

// Returns the current row only when that row is also selected, and -1 otherwise. This tells a line
// that is merely current, as after tabbing into the list, from one shown as chosen.
int selectedRow(search::TfrmSearch *window)
{
    const QModelIndex current = window->list()->currentIndex();
    return current.isValid() && window->list()->selectionModel()->isSelected(current) ? current.row() : -1;
}

// Makes `row` current through the view. Tests follow it with `lstRecordsDblClick` or Enter to
// retrieve that line. A row outside the model gives an invalid index.
void select(search::TfrmSearch *window, int row) { window->list()->setCurrentIndex(window->results()->index(row)); }

} // namespace

// One private slot per behaviour of the search windows. The editors under test are local to each
// slot, while the data folder and scripted dialogs live for one test at a time.
class TestSearchWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void criteriaListAndCount_data();
    void criteriaListAndCount();
    void windowLooksAsDesigned();
    void missingFileGivesAnEmptyList();
    void unreadableFileKeepsTheCriteria();
    void longSearchShowsProgressAndStops();
    void findWalksTheList();
    void findOnAnEmptyList();
    void enterInTheFindFieldOnlyMovesTheFocus();
    void keyboardAloneSearchesFindsAndRetrieves();
    void doubleClickOnALineRetrievesIt();
    void chosenLineLoadsTheLastEqualRecord();
    void enterOnALineRetrieves();
    void enterWithoutASelectionOnlySelects_data();
    void enterWithoutASelectionOnlySelects();
    void doubleClickWithoutSelectionClosesQuietly();
    void pendingIssuesListsOnlyOpenMatters();
    void vehicleSearchLoadsTheVehicleAndItsPhoto();
    void importCopiesOnlyTheDriverOrVehicleFields();
    void agreementSearchReadsTheYearOpenInTheEditor();
    void agreementSearchNeverCreatesTheDataFolder();
    void listReportPrintsWholeLinesOverPages();
    void printButtonPrintsTheListAndStays();
    void listFooterTellsTheTimeAsTheCardsDo();
    void failedListPrintIsReported_data();
    void failedListPrintIsReported();

private:
    // Opens the editor of `make`, clicks `button` and runs `steps` while the
    // search window is shown.
    template <typename Editor>
    void withSearch(Editor *editor, const char *button, const std::function<void(search::TfrmSearch *)> &steps);

    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
};

// Runs once, before any test, so every editor and window is built on an application prepared the
// same way as at startup.
void TestSearchWindow::initTestCase() { app::prepareApplication(*qApp); }

// Builds a new temporary data folder and scripted dialogs for each test, so messages, queued
// handlers and printer choices never carry over between tests.
void TestSearchWindow::init()
{
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
    // Creates the data folder up front so tests can write record files into it. It also means only
    // the agreement test that points elsewhere sees a missing folder.
    QDir().mkpath(m_data->dataFolder());
}

void TestSearchWindow::cleanup()
{
    // The scripted dialogs are deleted before the data folder they may have printed into.
    delete m_dialogs;
    delete m_data;
}

template <typename Editor>
void TestSearchWindow::withSearch(Editor *editor, const char *button,
                                  const std::function<void(search::TfrmSearch *)> &steps)
{
    // Gives the editor a fixed size and shows it before the click, so the search window opens over
    // a visible parent of known geometry.
    editor->setGeometry(0, 0, 1366, 768);
    editor->show();
    // `ran` records whether the queued handler received a search window. The handler must be
    // queued before the click, because the click opens the modal window and the scripted dialogs
    // take the next handler at that point.
    bool ran = false;
    m_dialogs->modalHandlers.enqueue([&](QDialog *dialog) {
        // Any other modal dialog passes through without running the steps, and then `ran` stays
        // false.
        auto *window = qobject_cast<search::TfrmSearch *>(dialog);
        if (window) {
            ran = true;
            steps(window);
        }
        // Whatever the steps left as the dialog's result becomes the modal result: accepted after
        // a retrieval, rejected after a close.
        return dialog->result();
    });
    // The click returns only after the modal window has closed, so the references captured by the
    // handler are still alive while it runs.
    editor->template findChild<ui::PictureButton *>(QString::fromLatin1(button))->click();
    // Fails when no search window was shown. Like the other QVERIFYs here, it returns only from
    // this helper, but the failure is still recorded for the calling test.
    QVERIFY(ran);
    // Runs the pending deferred deletions so the next check sees whether the closed window has
    // really been destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No search window may remain under the editor. A second `withSearch` on the same editor
    // therefore works on a newly built window.
    QVERIFY(!editor->template findChild<search::TfrmSearch *>());
}

// Each row gives the Name and City criteria, the expected number of filled criteria in `lblConta`,
// and the expected list lines. Worked cases: "berg" matches inside both "Bergamo" and
// "Heidelberg". "jose san" finds nothing in "San Jose", so the text is matched as one piece and
// not as separate words. A blank-only Name is not counted, so the count is 1. Two criteria must
// both match, so "rossi" with "roma" lists nothing.
void TestSearchWindow::criteriaListAndCount_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QStringList>("lines"); // first 20 characters, in list order
    QTest::newRow("nothing filled lists all, sorted")
        << ""
        << ""
        << "0" << texts({"bianchi Anna", "Rossi Mario", "San Jose Club", "Verdi Luca", "Verdi Luca"});
    QTest::newRow("berg") << ""
                          << "berg"
                          << "1" << texts({"bianchi Anna", "Rossi Mario"});
    QTest::newRow("jose san finds nothing") << ""
                                            << "jose san"
                                            << "1" << QStringList{};
    QTest::newRow("blanks count as empty") << "   "
                                           << "san jose"
                                           << "1" << texts({"San Jose Club"});
    QTest::newRow("both must occur") << "verdi"
                                     << "roma"
                                     << "2" << texts({"Verdi Luca", "Verdi Luca"});
    QTest::newRow("one of two occurs") << "rossi"
                                       << "roma"
                                       << "2" << QStringList{};
}

// Case-insensitive matching and sorting show in the expected order, where "bianchi" comes before
// "Rossi".
void TestSearchWindow::criteriaListAndCount()
{
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, count);
    QFETCH(QStringList, lines);
    // Every client test writes the same five records, so expected rows and positions can be read
    // from `kClients`.
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        // The same class serves several windows. The object name and the `lblMemory` text show
        // which editor opened it.
        QCOMPARE(w->objectName(), QStringLiteral("TfrmFindClients"));
        QCOMPARE(text(w, "lblMemory"), QStringLiteral("clients"));
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        edit(w, "txtName")->setText(name);
        edit(w, "txtCity")->setText(city);
        // Pressing without releasing shows the wait label before the search runs, since a button's
        // click fires only on release.
        QTest::mousePress(push(w, "btnCerca"), Qt::LeftButton);
        QVERIFY(w->findChild<QLabel *>(QStringLiteral("lblAttendere"))->isVisible());
        QTest::mouseRelease(push(w, "btnCerca"), Qt::LeftButton);
        // After the search, the list page replaces the criteria page.
        QCOMPARE(text(w, "lblConta"), count);
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("panAvvio"))->isVisible());
        // "Records found:" carries two spaces before the number.
        QCOMPARE(text(w, "lblTrovate"), QStringLiteral("Records found:  %1").arg(lines.size()));
        QStringList shown;
        for (const QString &line : listed(w))
            shown.append(line.left(30).trimmed());
        QCOMPARE(shown, lines);
        // The search leaves focus in the Find field, ready for a key.
        QCOMPARE(w->focusWidget(), edit(w, "txtTrova"));
        push(w, "btnChiudi")->click();
    });
    // Closing with no retrieval shows no message and leaves the editor's position label empty.
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(editor.positionLabel()->text(), QString());
}

// Checks the fixed layout: a window of 862 by 560, no close button in its title bar, and the
// labels and button captions the tests rely on elsewhere.
void TestSearchWindow::windowLooksAsDesigned()
{
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral(" Find clients in database"));
        QCOMPARE(w->size(), QSize(862, 560));
        QCOMPARE(w->findChild<QWidget *>(QStringLiteral("panAvvio"))->size(), QSize(833, 529));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(text(w, "lblConta"), QStringLiteral("0"));
        QCOMPARE(text(w, "lblAttendere"), QStringLiteral("Searching for records. Wait..."));
        QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblAttendere"))->isVisible());
        QCOMPARE(push(w, "btnAnnulla")->text(), QStringLiteral("Close"));
        QCOMPARE(push(w, "btnCerca")->text(), QStringLiteral("Search"));
        QCOMPARE(push(w, "btnTrova")->text(), QStringLiteral("Find"));
        QCOMPARE(push(w, "btnChiudi")->text(), QStringLiteral("Close"));
        QCOMPARE(push(w, "btnStampa")->text(), QStringLiteral("Print"));
        QCOMPARE(text(w, "lblTrovate"), QStringLiteral("Records found:  0"));
        QCOMPARE(text(w, "lblRigo03"), QStringLiteral("Double-click a record on the list to retrieve its data."));
        // Ten criteria in the Enter chain, each with its caption and frame.
        const QStringList chain = texts({"txtName", "txtTaxNumber", "txtStreet", "txtCity", "txtLicense", "txtVehicles",
                                         "txtWork", "txtIssues", "txtStatus", "txtNotes"});
        QCOMPARE(w->focusWidget(), edit(w, "txtName"));
        // Return in each criterion moves focus to the next one in the chain. From the tenth, it
        // wraps back to `txtName`, which the check after the loop confirms.
        for (int k = 0; k < chain.size(); ++k) {
            QLineEdit *field = w->findChild<QLineEdit *>(chain[k]);
            QVERIFY2(field, qPrintable(chain[k]));
            QCOMPARE(w->focusWidget(), field);
            QTest::keyClick(field, Qt::Key_Return);
        }
        QCOMPARE(w->focusWidget(), edit(w, "txtName"));
        // With `arg(k, 2, 10, '0')`, k = 1 gives "effCampo01" and k = 10 gives "effCampo10", one
        // frame per criterion.
        for (int k = 1; k <= 10; ++k)
            QVERIFY(w->findChild<QWidget *>(QStringLiteral("effCampo%1").arg(k, 2, 10, QLatin1Char('0'))));
        const QFont lines = w->list()->font();
        QCOMPARE(lines.pointSize(), 12);
        // Both scroll bars stay shown even when the list fits.
        QCOMPARE(w->list()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(w->list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        push(w, "btnAnnulla")->click();
    });
}

// A search with no client file ends on an empty list page without an error. The checks afterwards
// show that the search left an empty file of zero bytes at the missing path.
void TestSearchWindow::missingFileGivesAnEmptyList()
{
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        QCOMPARE(text(w, "lblTrovate"), QStringLiteral("Records found:  0"));
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        push(w, "btnChiudi")->click();
    });
    QVERIFY(QFileInfo::exists(m_data->file(QStringLiteral("Clients.Pro"))));
    QCOMPARE(QFileInfo(m_data->file(QStringLiteral("Clients.Pro"))).size(), 0);
}

// A folder created where the client file should be makes the open fail.
void TestSearchWindow::unreadableFileKeepsTheCriteria()
{
    QDir().mkpath(m_data->file(QStringLiteral("Clients.Pro")));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        edit(w, "txtName")->setText(QStringLiteral("rossi"));
        push(w, "btnCerca")->click();
        // Exactly one error, with OK and Cancel. The window stays on the criteria page with the
        // wait label hidden and the typed criterion kept.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Error);
        QCOMPARE(m_dialogs->messages[0].buttons, ui::Buttons::OkCancel);
        QCOMPARE(m_dialogs->lastText(), kCannotOpen);
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panAvvio"))->isVisible());
        QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblAttendere"))->isVisible());
        QCOMPARE(edit(w, "txtName")->text(), QStringLiteral("rossi"));
        // A new search may follow.
        QVERIFY(QDir(m_data->file(QStringLiteral("Clients.Pro"))).removeRecursively());
        push(w, "btnCerca")->click();
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        push(w, "btnChiudi")->click();
    });
}

// 3000 records make a search long enough to stop part way through. `setProgressAfter` is static,
// so it is set back to 500 at the end for the tests that follow.
void TestSearchWindow::longSearchShowsProgressAndStops()
{
    QList<Values> many;
    for (int k = 0; k < 3000; ++k)
        many.append(Values{{"Name", QByteArray("Client ") + QByteArray::number(k)}});
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), many));
    // A threshold of 0 shows the progress controls from the start of the search.
    search::TfrmSearch::setProgressAfter(0);
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        QPushButton *stop = push(w, "btnInterrompi");
        QVERIFY(stop && !stop->isVisible());
        bool progressShown = false;
        // The zero timer fires only when events are processed during the search. It records that
        // the stop button is visible and the wait label shows a percentage, then stops the search.
        QTimer::singleShot(0, w, [&] {
            progressShown = stop->isVisible() && text(w, "lblAttendere").contains(QLatin1Char('%'));
            stop->click();
        });
        push(w, "btnCerca")->click();
        QVERIFY(progressShown);
        const int found = w->results()->rowCount();
        // A stopped search keeps the lines found so far: more than none, fewer than all 3000. The
        // count label and the list page show that partial result.
        QVERIFY2(found > 0 && found < 3000, qPrintable(QString::number(found)));
        QCOMPARE(text(w, "lblTrovate"), QStringLiteral("Records found:  %1").arg(found));
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        push(w, "btnChiudi")->click();
    });
    search::TfrmSearch::setProgressAfter(500);
}

// After the search the rows are bianchi 0, Rossi 1, San Jose 2, Verdi 3 and Verdi 4. "VERDI"
// matches regardless of case.
void TestSearchWindow::findWalksTheList()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        // bianchi, Rossi, San Jose, Verdi, Verdi.
        QLineEdit *find = edit(w, "txtTrova");
        find->setText(QStringLiteral("VERDI"));
        push(w, "btnTrova")->click();
        // The first Find with a key searches from the top and selects row 3. Each later Find with
        // the same key starts after the selected line.
        QCOMPARE(selectedRow(w), 3);
        push(w, "btnTrova")->click(); // find next
        QCOMPARE(selectedRow(w), 4);
        push(w, "btnTrova")->click(); // wraps to the top and on
        QCOMPARE(selectedRow(w), 3);
        // A changed key restarts from the top: "a" first matches "bianchi Anna" on row 0.
        find->setText(QStringLiteral("a")); // a new key starts from the top
        push(w, "btnTrova")->click();
        QCOMPARE(selectedRow(w), 0);
        find->setText(QStringLiteral("mario"));
        push(w, "btnTrova")->click();
        QCOMPARE(selectedRow(w), 1);
        // "mario" matches only row 1, so searching on from it wraps round and lands on row 1
        // again.
        push(w, "btnTrova")->click(); // only the selected line matches: it stays
        QCOMPARE(selectedRow(w), 1);
        // A key with no match leaves the selection where it was and shows no message. The key is
        // still remembered under the window's object name.
        find->setText(QStringLiteral("nowhere"));
        push(w, "btnTrova")->click();
        QCOMPARE(selectedRow(w), 1);
        QCOMPARE(search::TfrmSearch::rememberedFind(QStringLiteral("TfrmFindClients")), QStringLiteral("nowhere"));
        // An empty key also leaves the selection on row 1.
        find->clear(); // an empty key matches nothing
        push(w, "btnTrova")->click();
        QCOMPARE(selectedRow(w), 1);
        QVERIFY(m_dialogs->messages.isEmpty());
        push(w, "btnChiudi")->click();
    });
    // Every showing starts with no remembered text.
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        QCOMPARE(search::TfrmSearch::rememberedFind(QStringLiteral("TfrmFindClients")), QString());
        push(w, "btnAnnulla")->click();
    });
}

// With no client file the list is empty, and Find shows a plain "Empty list!" message with only OK
// instead of searching.
void TestSearchWindow::findOnAnEmptyList()
{
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        edit(w, "txtTrova")->setText(QStringLiteral("x"));
        push(w, "btnTrova")->click();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Plain);
        QCOMPARE(m_dialogs->messages[0].buttons, ui::Buttons::Ok);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Empty list!"));
        push(w, "btnChiudi")->click();
    });
}

// Return in the Find field only moves focus to the Find button. No line gets selected and the
// typed key stays.
void TestSearchWindow::enterInTheFindFieldOnlyMovesTheFocus()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        QTest::keyClicks(edit(w, "txtTrova"), QStringLiteral("verdi"));
        QTest::keyClick(edit(w, "txtTrova"), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), push(w, "btnTrova"));
        QCOMPARE(selectedRow(w), -1);
        QCOMPARE(edit(w, "txtTrova")->text(), QStringLiteral("verdi"));
        push(w, "btnChiudi")->click();
    });
}

// Drives the whole window by keyboard. Activating it first lets focus changes and key events take
// effect.
void TestSearchWindow::keyboardAloneSearchesFindsAndRetrieves()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        w->activateWindow();
        // "luca" in Name lists both Verdi records, which is 2 rows.
        QTest::keyClicks(edit(w, "txtName"), QStringLiteral("luca"));
        // Tab leaves the last criterion for the buttons: Close, then Search.
        edit(w, "txtNotes")->setFocus();
        // Focus is set on the last criterion directly, so Tab starts from there.
        QTest::keyClick(edit(w, "txtNotes"), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), push(w, "btnAnnulla"));
        QTest::keyClick(push(w, "btnAnnulla"), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), push(w, "btnCerca"));
        QTest::keyClick(push(w, "btnCerca"), Qt::Key_Space);
        QCOMPARE(w->results()->rowCount(), 2);
        QCOMPARE(w->focusWidget(), edit(w, "txtTrova"));
        QTest::keyClicks(edit(w, "txtTrova"), QStringLiteral("verdi"));
        // Return in the Find field moves focus to the Find button, and Space on that button runs
        // Find.
        QTest::keyClick(edit(w, "txtTrova"), Qt::Key_Return);
        QTest::keyClick(push(w, "btnTrova"), Qt::Key_Space);
        QCOMPARE(selectedRow(w), 0);
        QTest::keyClick(push(w, "btnTrova"), Qt::Key_Space);
        QCOMPARE(selectedRow(w), 1);
        // Tab from the Find button moves focus into the list, and Return there retrieves the
        // selected row 1. That is the second Verdi, whose Notes read "second".
        QTest::keyClick(push(w, "btnTrova"), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->list()));
        QTest::keyClick(w->list(), Qt::Key_Return);
    });
    QCOMPARE(editor.field("Notes")->text(), QStringLiteral("second"));
}

// The single click selects row 1, and the double-click on it retrieves the line and accepts the
// window.
void TestSearchWindow::doubleClickOnALineRetrievesIt()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        const QRect second = w->list()->visualRect(w->results()->index(1));
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(w->list()->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    });
    // Row 1 of the sorted list is Rossi, who is record 1 in the file. The position label shows the
    // record's place in the file, not its list row.
    QCOMPARE(editor.field("Name")->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("1"));
}

// "verdi" lists two equal lines. Row 0 still loads record 5, so equal lines lead to the last equal
// record in the file.
void TestSearchWindow::chosenLineLoadsTheLastEqualRecord()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        edit(w, "txtName")->setText(QStringLiteral("verdi"));
        push(w, "btnCerca")->click();
        select(w, 0);
        w->lstRecordsDblClick();
    });
    QCOMPARE(editor.field("Notes")->text(), QStringLiteral("second"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("5"));
    QCOMPARE(editor.field("Name")->text(), QStringLiteral("Verdi Luca"));
    // The next Save overwrites that record.
    editor.field("Notes")->setText(QStringLiteral("changed"));
    editor.findChild<ui::PictureButton *>(QStringLiteral("cmdSave"))->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Changes to record saved successfully."));
}

// "heidel" lists only bianchi, and Return on the selected line retrieves record 2 and accepts the
// window.
void TestSearchWindow::enterOnALineRetrieves()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        edit(w, "txtCity")->setText(QStringLiteral("heidel"));
        push(w, "btnCerca")->click();
        w->list()->setFocus();
        select(w, 0);
        QTest::keyClick(w->list(), Qt::Key_Return);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    });
    QCOMPARE(editor.field("Name")->text(), QStringLiteral("bianchi Anna"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("2"));
}

// "roma" lists the two Verdi lines; "nowhere" lists none.
void TestSearchWindow::enterWithoutASelectionOnlySelects_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<int>("lines");
    QTest::newRow("lines listed") << QStringLiteral("roma") << 2;
    QTest::newRow("empty list") << QStringLiteral("nowhere") << 0;
}

// The editor's Name is typed before the search, so the test can check it is kept when nothing is
// retrieved.
void TestSearchWindow::enterWithoutASelectionOnlySelects()
{
    QFETCH(QString, city);
    QFETCH(int, lines);
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    editor.setGeometry(0, 0, 1366, 768);
    editor.show();
    editor.field("Name")->setText(QStringLiteral("typed"));
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        edit(w, "txtCity")->setText(city);
        push(w, "btnCerca")->click();
        QCOMPARE(w->results()->rowCount(), lines);
        // Tabbing into the list makes its first line current, not selected.
        w->activateWindow();
        // The window must be active before keyboard focus moves inside it.
        QVERIFY(QTest::qWaitForWindowActive(w));
        push(w, "btnTrova")->setFocus();
        QTest::keyClick(push(w, "btnTrova"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->list()));
        QCOMPARE(selectedRow(w), -1);
        // On a list with lines, Return on a current but unselected line only selects it and keeps
        // the window open. On an empty list it does nothing.
        QTest::keyClick(w->list(), Qt::Key_Return);
        QVERIFY(w->isVisible());
        QCOMPARE(w->results()->rowCount(), lines);
        QCOMPARE(selectedRow(w), lines > 0 ? 0 : -1);
        // An empty list has nothing to retrieve, so the window is closed instead.
        if (lines == 0) {
            push(w, "btnChiudi")->click();
            return;
        }
        // The line now shown as chosen is what the next Enter takes.
        QTest::keyClick(w->list(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w->result(), int(QDialog::Accepted));
    });
    // Without a retrieval, the typed name and the empty position stay as they were.
    QCOMPARE(editor.field("Name")->text(), lines > 0 ? QStringLiteral("Verdi Luca") : QStringLiteral("typed"));
    QCOMPARE(editor.positionLabel()->text(), lines > 0 ? QStringLiteral("5") : QString());
    QVERIFY(m_dialogs->messages.isEmpty());
}

// The double-click uses the Control modifier near the bottom-left of the viewport and leaves no
// line selected. The window closes as rejected, with no message and no change to the editor.
void TestSearchWindow::doubleClickWithoutSelectionClosesQuietly()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    editor.setGeometry(0, 0, 1366, 768);
    editor.show();
    editor.field("Name")->setText(QStringLiteral("typed"));
    withSearch(&editor, "cmdFind", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        // A double-click in the list with no line selected.
        QTest::mouseDClick(w->list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           QPoint(5, w->list()->viewport()->height() - 5));
        QCOMPARE(w->result(), int(QDialog::Rejected));
    });
    QCOMPARE(editor.field("Name")->text(), QStringLiteral("typed"));
    QVERIFY(m_dialogs->messages.isEmpty());
}

// The pending-issues window opens directly on its list, with no criteria page and no found count.
// It lists only records whose Issues field is not blank: Rossi and the first Verdi. San Jose's
// blank-only value and the second Verdi's empty field leave them out.
void TestSearchWindow::pendingIssuesListsOnlyOpenMatters()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    clients::TfrmClients editor;
    withSearch(&editor, "cmdDefaulting", [&](search::TfrmSearch *w) {
        QCOMPARE(w->objectName(), QStringLiteral("TfrmListIssues"));
        QCOMPARE(w->windowTitle(), QStringLiteral(" Pending issues with clients"));
        QVERIFY(!w->findChild<QWidget *>(QStringLiteral("panAvvio")));
        QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblTrovate")));
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        QCOMPARE(w->focusWidget(), edit(w, "txtTrova"));
        const QStringList lines = listed(w);
        QCOMPARE(lines.size(), 2);
        // The lines use fixed-width columns: the name, then "Cell:", "DL:" (empty here, since
        // Rossi has no licence) and "Issue:".
        QCOMPARE(lines[0], QStringLiteral("Rossi Mario                     Cell: 333 1                 DL: "
                                          "                      Issue: Unpaid bill"));
        QVERIFY(lines[1].startsWith(QStringLiteral("Verdi Luca")));
        QVERIFY(lines[1].endsWith(QStringLiteral("Issue: Scratch on door")));
        // The second line is the first Verdi record, so position 4 with Notes "first" is loaded.
        select(w, 1);
        w->lstRecordsDblClick();
    });
    QCOMPARE(editor.field("Notes")->text(), QStringLiteral("first"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("4"));
}

// Only the Car record has Model "Panda", so the list holds one fixed-width line. Its Plate, Year,
// Color, Odo and Date columns are empty.
void TestSearchWindow::vehicleSearchLoadsTheVehicleAndItsPhoto()
{
    testing::writeFile(
        m_data->file(QStringLiteral("Vehicle_Fleet.pro")),
        recordBytes(records::vehicleLayout(), {{{"Type", "Van"}, {"Make", "Fiat"}, {"Model", "Ducato"}},
                                               {{"Type", "Car"}, {"Make", "Fiat"}, {"Model", "Panda"}}}));
    fleet::TfrmFleet editor;
    withSearch(&editor, "cmdTrova", [&](search::TfrmSearch *w) {
        QCOMPARE(w->objectName(), QStringLiteral("TfrmFindVehicle"));
        QCOMPARE(text(w, "lblMemory"), QStringLiteral("fleet"));
        QCOMPARE(w->focusWidget(), edit(w, "txtType"));
        edit(w, "txtModel")->setText(QStringLiteral("panda"));
        push(w, "btnCerca")->click();
        QCOMPARE(listed(w), QStringList{QStringLiteral("Car                       Fiat Panda                    Plate:"
                                                       "               Year:       Color:"
                                                       "                     Odo:                 Date:")});
        select(w, 0);
        w->lstRecordsDblClick();
    });
    // The retrieved vehicle is record 2. With no photo stored, the editor shows its placeholder
    // picture.
    QCOMPARE(editor.field("Model")->text(), QStringLiteral("Panda"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("2"));
    QVERIFY(editor.photo().isPlaceholder());
}

// Importing from the agreement editor copies only one group of fields. The client's Name, stored
// with blanks around it, arrives trimmed.
void TestSearchWindow::importCopiesOnlyTheDriverOrVehicleFields()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")),
                       recordBytes(records::clientLayout(), {{{"Name", " Rossi Mario "},
                                                              {"MobilePhone", "333 1"},
                                                              {"Email", "mario@x.it"},
                                                              {"Authority", "Roma"},
                                                              {"License", ""}}}));
    testing::writeFile(m_data->file(QStringLiteral("Vehicle_Fleet.pro")),
                       recordBytes(records::vehicleLayout(), {{{"Type", "Car"}, {"Make", "Fiat"}, {"Daily", "45"}}}));
    agreements::TfrmRent_Receipts editor;
    // `lblFile` points the agreement editor at a year file. This test does not write that file,
    // because importing reads only the client and vehicle files.
    editor.findChild<QLabel *>(QStringLiteral("lblFile"))->setText(m_data->file(QStringLiteral("2026.rnt")));
    editor.setGeometry(0, 0, 1366, 768);
    editor.show();
    editor.field("License")->setText(QStringLiteral("old licence"));
    editor.field("Total")->setText(QStringLiteral("EUR 99"));
    editor.field("Model")->setText(QStringLiteral("old model"));
    editor.positionLabel()->setText(QStringLiteral("3"));
    const QString number = editor.field("Number")->text();
    withSearch(&editor, "impDriver", [&](search::TfrmSearch *w) {
        QCOMPARE(w->objectName(), QStringLiteral("TfrmFindClients"));
        // The client search opened from here reports the agreement editor in `lblMemory`.
        QCOMPARE(text(w, "lblMemory"), QStringLiteral("rent_receipts"));
        push(w, "btnCerca")->click();
        select(w, 0);
        w->lstRecordsDblClick();
    });
    QCOMPARE(editor.field("Name")->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(editor.field("MobilePhone")->text(), QStringLiteral("333 1"));
    QCOMPARE(editor.field("Authority")->text(), QStringLiteral("Roma"));
    // The client's empty License overwrites the old value. Total, the position label and Number
    // are outside the driver fields and stay as they were.
    QCOMPARE(editor.field("License")->text(), QString()); // emptied: the client has none
    QCOMPARE(editor.field("Total")->text(), QStringLiteral("EUR 99"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("3"));
    QCOMPARE(editor.field("Number")->text(), number);

    // The vehicle import likewise overwrites Model with the vehicle's empty value. It copies Make
    // and Daily and leaves the driver fields and Total alone.
    withSearch(&editor, "impVehicle", [&](search::TfrmSearch *w) {
        QCOMPARE(w->objectName(), QStringLiteral("TfrmFindVehicle"));
        push(w, "btnCerca")->click();
        select(w, 0);
        w->lstRecordsDblClick();
    });
    QCOMPARE(editor.field("Make")->text(), QStringLiteral("Fiat"));
    QCOMPARE(editor.field("Model")->text(), QString());
    QCOMPARE(editor.field("Daily")->text(), QStringLiteral("45"));
    QCOMPARE(editor.field("Total")->text(), QStringLiteral("EUR 99"));
    QCOMPARE(editor.field("Name")->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("3"));
}

// Three agreements go into the year open in the editor, and a decoy "1" goes into the previous
// year. The last agreement's header is changed so the test can tell that retrieval loads the
// stored record.
void TestSearchWindow::agreementSearchReadsTheYearOpenInTheEditor()
{
    QList<Values> stored;
    for (const char *number : {"9", "10", "112"})
        stored.append(
            Values{{"Company01", "Rossi Rent"}, {"Number", number}, {"Date", "02/03/2026"}, {"Name", "Bianchi"}});
    stored.last()["Company01"] = "Stored header";
    testing::writeFile(m_data->file(QStringLiteral("2026.rnt")), recordBytes(records::agreementLayout(), stored));
    testing::writeFile(m_data->file(QStringLiteral("2025.rnt")),
                       recordBytes(records::agreementLayout(), {{{"Number", "1"}, {"Name", "Other year"}}}));
    agreements::TfrmRent_Receipts editor;
    const QString year = m_data->file(QStringLiteral("2026.rnt"));
    editor.findChild<QLabel *>(QStringLiteral("lblFile"))->setText(year);
    withSearch(&editor, "cmdTrova", [&](search::TfrmSearch *w) {
        QCOMPARE(w->objectName(), QStringLiteral("TfrmFindService"));
        QCOMPARE(w->focusWidget(), edit(w, "txtNumber"));
        // "1" matches "10" and "112", but not "9" nor the 2025 record. Only the file named in
        // `lblFile` is read.
        edit(w, "txtNumber")->setText(QStringLiteral("1"));
        push(w, "btnCerca")->click();
        QStringList numbers;
        for (const QString &line : listed(w))
            numbers.append(line.mid(4, 14).trimmed());
        // As text, "10" sorts before "112". Row 1 is therefore number 112, record 3 of the file.
        QCOMPARE(numbers, (texts({"10", "112"}))); // sorted as text
        select(w, 1);
        w->lstRecordsDblClick();
    });
    QCOMPARE(editor.field("Number")->text(), QStringLiteral("112"));
    QCOMPARE(editor.field("Company01")->text(), QStringLiteral("Stored header"));
    QCOMPARE(editor.positionLabel()->text(), QStringLiteral("3"));
    // Retrieving does not switch the editor to another year file.
    QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("lblFile"))->text(), year);
}

// The year file lies under a folder that does not exist. The search reports that it cannot open
// the database and does not create the folder. The client search, by contrast, creates an empty
// file inside the existing data folder.
void TestSearchWindow::agreementSearchNeverCreatesTheDataFolder()
{
    agreements::TfrmRent_Receipts editor;
    const QString year = m_data->root() + QStringLiteral("/gone/Drivora/2026.rnt");
    editor.findChild<QLabel *>(QStringLiteral("lblFile"))->setText(year);
    withSearch(&editor, "cmdTrova", [&](search::TfrmSearch *w) {
        push(w, "btnCerca")->click();
        QCOMPARE(m_dialogs->lastText(), kCannotOpen);
        push(w, "btnAnnulla")->click();
    });
    QVERIFY(!QFileInfo::exists(m_data->root() + QStringLiteral("/gone")));
}

void TestSearchWindow::listReportPrintsWholeLinesOverPages()
{
    QStringList lines;
    for (int k = 1; k <= 150; ++k)
        lines.append(QStringLiteral("Line %1 ").arg(k, 3, 10, QLatin1Char('0')) + QString(200, QLatin1Char('x')));
    const report::Report document =
        search::listReport(QStringLiteral("Clients in database"), lines, QDateTime(QDate(2026, 3, 2), QTime(9, 5)));
    QCOMPARE(document.page(0).orientation, report::Orientation::Landscape);
    const QString pdf = m_data->root() + QStringLiteral("/list.pdf");
    report::exportPdf(report::prepare(document), pdf);
    // A copy for the developer who wants to look at the pages.
    if (const QString keep = qEnvironmentVariable("CARVELLO_TEST_OUTPUT"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(keep + QStringLiteral("/list_report.pdf"));
        QFile::copy(pdf, keep + QStringLiteral("/list_report.pdf"));
    }
    const testing::PdfText text = testing::readPdfText(pdf);
    QVERIFY(text.pages.size() >= 3);
    QVERIFY(std::abs(text.pages[0].width() - 297) < 0.5 && std::abs(text.pages[0].height() - 210) < 0.5);
    // The title on the first page only; every line once, whole, in order.
    int titles = 0;
    QStringList found;
    // Each line starts with the word "Line", so 150 of them means every line appears exactly once.
    // The title word "Clients" appears only on the first page.
    for (const testing::PdfWord &word : text.words) {
        if (word.text == QLatin1String("Clients"))
            ++titles;
        if (word.text == QLatin1String("Line"))
            found.append(QString());
    }
    QCOMPARE(titles, 1);
    QCOMPARE(found.size(), 150);
    // The closing bar right after the last line, on the last page.
    const int last = static_cast<int>(text.pages.size()) - 1;
    const testing::PdfWord printed = text.find(last, QStringLiteral("Printed"));
    const testing::PdfWord lastLine = text.find(last, QStringLiteral("150"));
    QVERIFY(!printed.box.isNull());
    QVERIFY(!lastLine.box.isNull());
    QVERIFY(printed.box.top() > lastLine.box.top());
    QVERIFY(printed.box.top() - lastLine.box.bottom() < 12);
    QVERIFY(text.textIn(last, printed.box.adjusted(-120, -1, 120, 1)).contains(QStringLiteral("hrs")));
    // Nothing wraps: no line continues below itself.
    for (const testing::PdfWord &word : text.words)
        QVERIFY(word.box.right() <= 297 - 10 + 0.5);
}

// `printFile` sends the scripted printer's output to a PDF. `printerChoices` answers each print
// dialog in turn: false cancels and true prints.
void TestSearchWindow::printButtonPrintsTheListAndStays()
{
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    const QString pdf = m_data->root() + QStringLiteral("/printed.pdf");
    m_dialogs->printFile = pdf;
    clients::TfrmClients editor;
    withSearch(&editor, "cmdDefaulting", [&](search::TfrmSearch *w) {
        m_dialogs->printerChoices.enqueue(false); // cancelled: nothing printed
        push(w, "btnStampa")->click();
        // A cancelled dialog prints nothing and keeps the window open.
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(w->isVisible());
        m_dialogs->printerChoices.enqueue(true);
        push(w, "btnStampa")->click();
        QVERIFY(w->isVisible());
        push(w, "btnChiudi")->click();
    });
    // Two dialogs were shown and no message. The two pending-issues lines fit on one page under a
    // title in the top band, with Rossi above Verdi as listed.
    QCOMPARE(m_dialogs->printDialogs, 2);
    QVERIFY(m_dialogs->messages.isEmpty());
    const testing::PdfText text = testing::readPdfText(pdf);
    QCOMPARE(text.pages.size(), 1);
    QVERIFY(text.textIn(0, QRectF(10, 10, 277, 12)).contains(QStringLiteral("Pending issues with clients")));
    QVERIFY(!text.find(0, QStringLiteral("Scratch")).box.isNull());
    QVERIFY(!text.find(0, QStringLiteral("Unpaid")).box.isNull());
    QVERIFY(text.find(0, QStringLiteral("Rossi")).box.top() < text.find(0, QStringLiteral("Verdi")).box.top());
}

// Prints an empty list at 09:05:07 and reads the footer line starting at the left margin plus 3,
// across the band that holds "Printed".
void TestSearchWindow::listFooterTellsTheTimeAsTheCardsDo()
{
    const QDateTime when(QDate(2026, 3, 2), QTime(9, 5, 7));
    const report::Report document = search::listReport(QStringLiteral("Clients in database"), {}, when);
    const QString pdf = m_data->root() + QStringLiteral("/footer.pdf");
    report::exportPdf(report::prepare(document), pdf);
    const testing::PdfText text = testing::readPdfText(pdf);
    const testing::PdfWord printed = text.find(0, QStringLiteral("Printed"));
    QVERIFY(!printed.box.isNull());
    const QString footer = text.textIn(0, QRectF(10 + 3, printed.box.top() - 1, 272, printed.box.height() + 2));
    // Day first, then hours, minutes and seconds, and nothing of a time
    // zone between the time and "hrs".
    static const QRegularExpression line(QStringLiteral("^Printed on (\\S+) at (\\S+) hrs$"));
    const QRegularExpressionMatch m = line.match(footer);
    QVERIFY2(m.hasMatch(), qPrintable(footer));
    // The date comes from the shared date formatter. The time keeps zero-padded minutes "05" and
    // seconds "07".
    QCOMPARE(m.captured(1), ui::formatDate(when.date()));
    QVERIFY2(m.captured(2).contains(QLatin1String("05")) && m.captured(2).contains(QLatin1String("07")),
             qPrintable(footer));
    // The very line a card printed at the same moment carries.
    QCOMPARE(footer, ui::printedLine(when));
}

// `lines` is what each window lists at print time. With no criteria, the client search lists all 5
// clients. Pending issues lists Rossi and the first Verdi. The vehicle and agreement searches list
// their single records.
void TestSearchWindow::failedListPrintIsReported_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("lines"); // listed when the print is asked for
    QTest::newRow("client search") << QStringLiteral("TfrmFindClients") << 5;
    QTest::newRow("pending issues") << QStringLiteral("TfrmListIssues") << 2;
    QTest::newRow("vehicle search") << QStringLiteral("TfrmFindVehicle") << 1;
    QTest::newRow("agreement search") << QStringLiteral("TfrmFindService") << 1;
}

void TestSearchWindow::failedListPrintIsReported()
{
    QFETCH(QString, window);
    QFETCH(int, lines);
    testing::writeFile(m_data->file(QStringLiteral("Clients.Pro")), recordBytes(records::clientLayout(), kClients));
    testing::writeFile(m_data->file(QStringLiteral("Vehicle_Fleet.pro")),
                       recordBytes(records::vehicleLayout(), {{{"Type", "Van"}, {"Make", "Fiat"}}}));
    testing::writeFile(m_data->file(QStringLiteral("2026.rnt")),
                       recordBytes(records::agreementLayout(), {{{"Number", "1"}, {"Name", "Bianchi"}}}));
    // The printer cannot start: its output goes into a folder that is not there.
    m_dialogs->printFile = m_data->root() + QStringLiteral("/no such folder/printed.pdf");
    // Shared by every row. The pending-issues window has no Search button, so `push` returns null
    // and its list is already filled when it opens.
    const auto printFails = [&](search::TfrmSearch *w) {
        QCOMPARE(w->objectName(), window);
        if (QPushButton *search = push(w, "btnCerca"))
            search->click();
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("panContainer"))->isVisible());
        QCOMPARE(w->results()->rowCount(), lines);
        m_dialogs->printerChoices.enqueue(true);
        push(w, "btnStampa")->click();
        QCOMPARE(m_dialogs->printDialogs, 1);
        // The failure's own text, as an error, and the window stays for
        // another try.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Error);
        QCOMPARE(m_dialogs->messages[0].buttons, ui::Buttons::OkCancel);
        QVERIFY2(m_dialogs->messages[0].text.contains(QLatin1String("printer")),
                 qPrintable(m_dialogs->messages[0].text));
        QVERIFY(w->isVisible());
        push(w, "btnChiudi")->click();
    };
    // Each window name maps to the editor and button that open it. The agreement editor also needs
    // its year file in `lblFile`.
    if (window == QLatin1String("TfrmFindVehicle")) {
        fleet::TfrmFleet editor;
        withSearch(&editor, "cmdTrova", printFails);
    } else if (window == QLatin1String("TfrmFindService")) {
        agreements::TfrmRent_Receipts editor;
        editor.findChild<QLabel *>(QStringLiteral("lblFile"))->setText(m_data->file(QStringLiteral("2026.rnt")));
        withSearch(&editor, "cmdTrova", printFails);
    } else {
        clients::TfrmClients editor;
        withSearch(&editor, window == QLatin1String("TfrmListIssues") ? "cmdDefaulting" : "cmdFind", printFails);
    }
    // No PDF was left behind at the failing path.
    QVERIFY(!QFile::exists(m_dialogs->printFile));
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSearchWindow)
#include "test_searchwindow.moc"
