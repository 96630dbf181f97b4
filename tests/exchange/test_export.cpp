/*
 * Qt Test suite that drives the export-to-spreadsheet window for the three record databases listed
 * in kDatabases: clients, fleet and agreements. Each test seeds a record file in a fresh temporary
 * data folder with writeDatabase, opens the window with open, queues dialog answers through
 * ScriptedDialogs, triggers the export, and compares the written file byte for byte with what
 * expected builds from the same rows. init creates the temporary folder and the scripted dialogs
 * before every test, and cleanup deletes them, so no test sees another's files or leftover
 * answers. Data-driven tests choose the database by its index, "db", into kDatabases.
 */
#include "agreements/agreementeditor.h"
#include "app/startup.h"
#include "clients/clienteditor.h"
#include "exchange/exportwindow.h"
#include "fleet/fleeteditor.h"
#include "records/osfile.h"
#include "records/recordfiles.h"
#include "support/exportfile.h"
#include "support/testsupport.h"
#include "support/windowcontrols.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/qtext.h"
#include "ui/widgets/picturebutton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using exchange::ExportWindow;

namespace {

// One exportable database: the window's object name, the record file descriptor and the help
// topic. The data tables refer to entries by index 0 to 2.
struct Database {
    const char *className;
    // Held as a function, so every use fetches the descriptor by calling it, as in
    // database(index).file().
    const records::RecordFileDescriptor &(*file)();
    help::Topic topic;
};

// clang-format off
const Database kDatabases[] = {
    {"TfrmExpClients", &records::clientFile, help::Topic::Export},
    {"TfrmExpFleet", &records::vehicleFile, help::Topic::ExportFleet},
    {"TfrmExpServices", &records::agreementFile, help::Topic::Export},
};
// clang-format on

const QString kAskExport =
    QStringLiteral("Exporting the database to Excel can take a while depending on the number of records.\r\n\r\n"
                   "Do you confirm you want to export the data now?");
// Second question, asked only after the first one is confirmed and the file has been written.
const QString kAskOpen =
    QStringLiteral("Data export completed successfully.\r\n\r\nDo you want to open the Excel file now?");
// Shown with a single OK button when the export cannot finish; the text is compared exactly, line
// breaks included.
const QString kFailed =
    QStringLiteral("Unable to complete data export.\n\r\n\rMake sure that the Excel file is not already open.");

using Row = std::map<std::string, QByteArray>;

// Copies the bytes of the view as they are, with no character conversion, so non-ASCII bytes in
// field names and headers reach the comparisons unchanged.
QByteArray latin(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

// QTEST_MAIN runs each private slot as a test, and each *_data slot supplies the rows for the slot
// of the same name without the suffix.
class TestExport final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowAndGrid_data();
    void windowAndGrid();
    void hints();
    void hintClearedOverEveryPartOfTheGrid_data();
    void hintClearedOverEveryPartOfTheGrid();
    void fillsTheGridFromTheFile_data();
    void fillsTheGridFromTheFile();
    void exportWritesTheGrid_data();
    void exportWritesTheGrid();
    void emptyDatabaseWritesTheEmptyRows();
    void typingChangesTheGridOnly();
    void readOnlyColumnsRefuseTyping();
    void answeringNo_data();
    void answeringNo();
    void exportingTwiceReplacesTheFile();
    void failedExportKeepsTheOldFileAndTheWindow_data();
    void failedExportKeepsTheOldFileAndTheWindow();
    void keyboard();
    void helpButton_data();
    void helpButton();
    void editorsOpenTheirExport_data();
    void editorsOpenTheirExport();

private:
    // No bounds check is made, so index must be 0, 1 or 2.
    const Database &database(int index) const { return kDatabases[index]; }
    // The record file of database `index` (the agreements of 2025 for the
    // agreement export), holding `rows`.
    std::filesystem::path writeDatabase(int index, const QList<Row> &rows) const;
    // Builds the window with no parent and shows it. For the agreement export, whose file is not
    // in the data folder, it passes the 2025 year file, which is the same path writeDatabase
    // fills.
    std::unique_ptr<ExportWindow> open(int index) const;
    // Reads the export table's output file from the temporary data folder; tests call it only
    // after an export that is expected to write.
    QByteArray exportFile(int index) const;
    // Answers are consumed in queue order, one for each question the window asks, so {Yes, No}
    // confirms the export and then declines opening the file.
    void answer(std::initializer_list<ui::Answer> answers) const
    {
        for (ui::Answer a : answers)
            m_dialogs->answers.enqueue(a);
    }
    // The file expected for `rows`: the export columns' cells in order,
    // trimmed, with markup characters escaped.
    QByteArray expected(int index, const QList<Row> &rows) const;

    // Owned through raw pointers; init recreates both before every test and cleanup deletes them
    // and resets them to null.
    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
};

// Runs once before the first test, not once per test.
void TestExport::initTestCase() { app::prepareApplication(*qApp); }

void TestExport::init()
{
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
}

void TestExport::cleanup()
{
    delete m_dialogs;
    m_dialogs = nullptr;
    delete m_data;
    m_data = nullptr;
}

std::filesystem::path TestExport::writeDatabase(int index, const QList<Row> &rows) const
{
    const records::RecordFileDescriptor &file = database(index).file();
    // Uses the same rule as open, so the window reads exactly the file written here.
    const std::filesystem::path path = file.inDataFolder() ? file.path() : records::agreementYearFile("2025");
    QByteArray bytes;
    for (const Row &row : rows)
        bytes += testing::encodeRecord(file.layout, row, ' ');
    testing::writeFile(ui::toQtPath(path), bytes);
    return path;
}

std::unique_ptr<ExportWindow> TestExport::open(int index) const
{
    const Database &d = database(index);
    const records::RecordFileDescriptor &file = d.file();
    auto window = std::make_unique<ExportWindow>(
        ExportWindow::Design{QString::fromLatin1(d.className), file, d.topic}, nullptr,
        file.inDataFolder() ? std::filesystem::path() : records::agreementYearFile("2025"));
    // Showing the window makes visibility checks, hovering and key clicks meaningful.
    window->show();
    return window;
}

QByteArray TestExport::exportFile(int index) const
{
    return testing::readFile(m_data->file(QString::fromUtf8(latin(database(index).file().exportTable.fileName))));
}

QByteArray TestExport::expected(int index, const QList<Row> &rows) const
{
    const records::ExportTable &table = database(index).file().exportTable;
    QList<std::pair<QByteArray, int>> headers;
    for (const records::ExportColumn &c : table.columns)
        headers.append({latin(c.header), c.fileWidth});
    QList<QList<QByteArray>> cells;
    for (const Row &row : rows) {
        QList<QByteArray> line;
        for (const records::ExportColumn &c : table.columns) {
            const auto it = row.find(std::string(c.field));
            // A field missing from the row gives an empty cell; a present one loses surrounding
            // whitespace, so "  Rossi\t" becomes "Rossi".
            QByteArray v = it == row.end() ? QByteArray() : it->second.trimmed();
            // '&' is replaced first so that the '&' inside the later entities is not escaped
            // again: "a<b&c" becomes "a&lt;b&amp;c".
            v.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
            line.append(v);
        }
        cells.append(line);
    }
    return testing::expectedSpreadsheet(latin(table.worksheet), headers, cells);
}

void TestExport::windowAndGrid_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("firstHeader");
    QTest::addColumn<int>("firstWidth");
    QTest::addColumn<QString>("lastHeader");
    QTest::newRow("clients") << 0 << QStringLiteral("Client") << 250 << QStringLiteral("Notes");
    QTest::newRow("fleet") << 1 << QStringLiteral("Type of vehicle") << 200 << QStringLiteral("Notes");
    QTest::newRow("agreements") << 2 << QStringLiteral("Rental Agreement No.") << 170
                                << QStringLiteral("Return location");
}

void TestExport::windowAndGrid()
{
    QFETCH(int, db);
    QFETCH(QString, firstHeader);
    QFETCH(int, firstWidth);
    QFETCH(QString, lastHeader);
    auto w = open(db);
    QCOMPARE(w->objectName(), QString::fromLatin1(database(db).className));
    QCOMPARE(w->windowTitle(), QStringLiteral(" Export database to Microsoft Excel"));
    QCOMPARE(w->size(), QSize(862, 560));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("grdRecords"));
    QVERIFY(grid);
    QCOMPARE(grid->size(), QSize(821, 409));
    // 26 columns: the "No." column plus the 25 export columns counted further down.
    QCOMPARE(grid->model()->columnCount(), 26);
    // Ten rows appear even though no file was written for this test;
    // emptyDatabaseWritesTheEmptyRows exports the same ten blank rows.
    QCOMPARE(grid->model()->rowCount(), 10);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No."));
    QCOMPARE(grid->columnWidth(0), 60);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), firstHeader);
    QCOMPARE(grid->columnWidth(1), firstWidth);
    QCOMPARE(grid->model()->headerData(25, Qt::Horizontal).toString(), lastHeader);
    QCOMPARE(grid->rowHeight(0), 21);
    QVERIFY(grid->alternatingRowColors());
    for (int column = 0; column < 26; ++column)
        QCOMPARE(grid->model()->index(0, column).data().toString(), QString());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("panInfo"))->text(), QStringLiteral("Export database to Excel."));
    // Every column of the table, in order, with its width on screen.
    const auto columns = database(db).file().exportTable.columns;
    QCOMPARE(columns.size(), std::size_t(25));
    // Table column k is shown in grid column k + 1, after the number column.
    for (std::size_t k = 0; k < columns.size(); ++k)
        QCOMPARE(grid->columnWidth(static_cast<int>(k) + 1), columns[k].gridWidth);
}

void TestExport::hints()
{
    // An empty record file, so the grid shows only blank rows while the hints are checked.
    writeDatabase(0, {});
    auto w = open(0);
    testing::WindowControls c;
    c.setWindow(w.get());
    QLabel *bar = c.label(QStringLiteral("panInfo"));
    auto *grid = w->findChild<QTableView *>(QStringLiteral("grdRecords"));
    const QList<std::pair<QString, QString>> hints = {
        {QStringLiteral("cmdEsporta"), QStringLiteral("Export database to Microsoft Excel.")},
        {QStringLiteral("cmdGuida"), QStringLiteral("Get context-sensitive help.")},
        {QStringLiteral("cmdEsci"), QStringLiteral("Close window.")}};
    for (const auto &[name, hint] : hints) {
        auto *b = w->findChild<ui::PictureButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseMove(b, QPoint(3, 3));
        QTRY_COMPARE(bar->text(), hint);
        // Moving onto the grid cells must blank the hint each button just set.
        c.verifyHintCleared(grid->viewport(), QPoint(30, 30));
    }
    // Hovering a button again puts a hint back, so the panel check that follows has something to
    // clear.
    QTest::mouseMove(w->findChild<ui::PictureButton *>(QStringLiteral("cmdEsci")), QPoint(3, 3));
    QTRY_COMPARE(bar->text(), QStringLiteral("Close window."));
    c.verifyHintClearedOverPanel();
}

void TestExport::hintClearedOverEveryPartOfTheGrid_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("cells") << QStringLiteral("cells");
    QTest::newRow("column header") << QStringLiteral("header");
    QTest::newRow("column header, last column") << QStringLiteral("header end");
    QTest::newRow("horizontal scroll bar") << QStringLiteral("horizontal");
    QTest::newRow("vertical scroll bar") << QStringLiteral("vertical");
}

void TestExport::hintClearedOverEveryPartOfTheGrid()
{
    QFETCH(QString, part);
    QList<Row> rows;
    // Forty records overflow the grid vertically, so the "vertical" case finds its scroll bar
    // visible; the QVERIFY below fails if it is hidden.
    for (int k = 0; k < 40; ++k)
        rows.append(Row{{"Name", QByteArray("Client ") + QByteArray::number(k)}});
    writeDatabase(0, rows);
    auto w = open(0);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    testing::WindowControls c;
    c.setWindow(w.get());
    auto *grid = w->findChild<QTableView *>(QStringLiteral("grdRecords"));
    QWidget *area = nullptr;
    QPoint point;
    if (part == QLatin1String("cells")) {
        area = grid->viewport();
        point = QPoint(30, 30);
    } else if (part.startsWith(QLatin1String("header"))) {
        area = grid->horizontalHeader()->viewport();
        // For "header end" the point is 5 pixels from the right edge of the header viewport;
        // otherwise it is 30 pixels in, at mid-height.
        point = QPoint(part.endsWith(QLatin1String("end")) ? area->width() - 5 : 30, area->height() / 2);
    } else {
        QScrollBar *bar = part == QLatin1String("vertical") ? grid->verticalScrollBar() : grid->horizontalScrollBar();
        QVERIFY(bar->isVisible());
        area = bar;
        point = QPoint(bar->width() / 2, bar->height() / 2);
    }
    QVERIFY(area->isVisible());
    // Hovering the help button first gives the status bar a hint to clear.
    QTest::mouseMove(w->findChild<ui::PictureButton *>(QStringLiteral("cmdGuida")), QPoint(3, 3));
    QTRY_COMPARE(c.label(QStringLiteral("panInfo"))->text(), QStringLiteral("Get context-sensitive help."));
    c.verifyHintCleared(area, point);
}

void TestExport::fillsTheGridFromTheFile_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("column");
    QTest::newRow("clients") << 0 << QStringLiteral("Name") << 1;
    QTest::newRow("clients, notes last") << 0 << QStringLiteral("Notes") << 25;
    QTest::newRow("fleet") << 1 << QStringLiteral("Plate") << 5;
    QTest::newRow("agreements") << 2 << QStringLiteral("Number") << 1;
    QTest::newRow("agreements, return location") << 2 << QStringLiteral("ReturnLocation") << 25;
}

void TestExport::fillsTheGridFromTheFile()
{
    QFETCH(int, db);
    QFETCH(QString, field);
    QFETCH(int, column);
    QList<Row> rows;
    for (int n = 1; n <= 12; ++n)
        rows.append({{field.toStdString(), "  Citt\xE0 " + QByteArray::number(n) + "\t"}});
    writeDatabase(db, rows);
    auto w = open(db);
    QAbstractItemModel *model = w->model();
    // Twelve records give twelve rows, more than the ten blank rows of an empty file, and column 0
    // numbers them from 1.
    QCOMPARE(model->rowCount(), 12);
    for (int n = 1; n <= 12; ++n) {
        QCOMPARE(model->index(n - 1, 0).data().toString(), QString::number(n));
        QCOMPARE(model->index(n - 1, column).data().toString(), QStringLiteral("Citt\u00E0 ") + QString::number(n));
    }
}

void TestExport::exportWritesTheGrid_data()
{
    QTest::addColumn<int>("db");
    QTest::newRow("clients") << 0;
    QTest::newRow("fleet") << 1;
    QTest::newRow("agreements") << 2;
}

void TestExport::exportWritesTheGrid()
{
    QFETCH(int, db);
    // Every exported field of every record, with accents, the euro sign,
    // blanks to trim and markup characters.
    QList<Row> rows;
    const auto columns = database(db).file().exportTable.columns;
    for (int n = 1; n <= 3; ++n) {
        Row row;
        for (const records::ExportColumn &c : columns) {
            const records::Layout &layout = database(db).file().layout;
            // The value is cut to the field's capacity, so it always fits the record layout.
            const int capacity = layout.field(*layout.indexOf(c.field)).capacity;
            row[std::string(c.field)] =
                (" " + latin(c.field).left(6) + " \xE8\x80 " + QByteArray::number(n)).left(capacity);
        }
        rows.append(row);
    }
    rows[1][std::string(columns[24].field)] = "a<b&c"; // the last column is long enough for it
    // A '>' in the first column covers the third escaped character.
    rows[2][std::string(columns[0].field)] = "x > y";
    writeDatabase(db, rows);
    auto w = open(db);
    // Yes to the export and Yes to opening the file, which produces the "opened" entry checked
    // below.
    answer({ui::Answer::Yes, ui::Answer::Yes});
    w->cmdEsportaClick();
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[0].text, kAskExport);
    QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Confirmation);
    QCOMPARE(m_dialogs->messages[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(m_dialogs->messages[1].text, kAskOpen);
    QCOMPARE(m_dialogs->messages[1].buttons, ui::Buttons::YesNo);
    const QByteArray file = exportFile(db);
    QCOMPARE(file, expected(db, rows));
    // The whole spreadsheet is expected on one line, with no CR or LF anywhere.
    QVERIFY(!file.contains('\n') && !file.contains('\r'));
    QVERIFY(
        file.contains("<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1033;0;@\">a&lt;b&amp;c</td>"));
    const QString path = m_data->file(QString::fromUtf8(latin(database(db).file().exportTable.fileName)));
    // The opened path is the export file wrapped in double quotes.
    QCOMPARE(m_dialogs->opened, QStringList{QLatin1Char('"') + path + QLatin1Char('"')});
    // A successful export leaves the window open.
    QVERIFY(w->isVisible());
}

void TestExport::emptyDatabaseWritesTheEmptyRows()
{
    auto w = open(0); // the client file does not even exist yet
    w->cmdEsportaClick();
    QCOMPARE(exportFile(0), expected(0, QList<Row>(10)));
    // After the export, the client record file "Clients.Pro" is expected to exist in the data
    // folder.
    QVERIFY(QFile::exists(m_data->file(QStringLiteral("Clients.Pro"))));
}

void TestExport::typingChangesTheGridOnly()
{
    const auto path = writeDatabase(0, {{{"Name", "Rossi"}, {"City", "Roma"}}});
    const QByteArray before = testing::readFile(ui::toQtPath(path));
    {
        auto w = open(0);
        auto *grid = w->findChild<QTableView *>(QStringLiteral("grdRecords"));
        // Column 6 of the client grid holds the City field seeded as "Roma".
        const QModelIndex city = w->model()->index(0, 6);
        grid->setCurrentIndex(city);
        grid->setFocus();
        // The first key opens the cell's editor, which takes the others.
        QTest::keyClick(grid, 'M');
        QVERIFY(grid->indexWidget(city));
        QTest::keyClicks(grid->indexWidget(city), QStringLiteral("ilano"));
        // The cell is still being typed in when the export starts.
        QVERIFY(grid->indexWidget(city));
        // Yes to the export, No to opening it, so nothing must be opened.
        answer({ui::Answer::Yes, ui::Answer::No});
        w->cmdEsportaClick();
        // The text still in the open cell editor is committed before the file is written, so the
        // export sees "Milano".
        QCOMPARE(city.data().toString(), QStringLiteral("Milano"));
        QCOMPARE(exportFile(0), expected(0, {{{"Name", "Rossi"}, {"City", "Milano"}}}));
        QVERIFY(m_dialogs->opened.isEmpty());
    }
    // Once the window has been destroyed, the record file still holds its original bytes: edits
    // reach only the grid and the export.
    QCOMPARE(testing::readFile(ui::toQtPath(path)), before);
    auto again = open(0);
    // A new window reads the file again and shows the original city.
    QCOMPARE(again->model()->index(0, 6).data().toString(), QStringLiteral("Roma"));
}

void TestExport::readOnlyColumnsRefuseTyping()
{
    writeDatabase(0, {{{"Name", "Rossi"}}});
    auto w = open(0);
    QAbstractItemModel *model = w->model();
    const auto columns = records::clientFile().exportTable.columns;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const QModelIndex cell = model->index(0, static_cast<int>(k) + 1);
        // The editable flag and the result of setData both follow the column's editable setting.
        QCOMPARE(bool(model->flags(cell) & Qt::ItemIsEditable), columns[k].editable);
        QCOMPARE(model->setData(cell, QStringLiteral("typed"), Qt::EditRole), columns[k].editable);
    }
    // The row number column never accepts edits.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    // Because setData wrote "typed" into every editable column, this check also requires the first
    // export column, Name, to be read-only.
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Rossi"));
}

void TestExport::answeringNo_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("written");
    QTest::newRow("no to the export") << true << false;
    QTest::newRow("no to opening") << false << true;
}

void TestExport::answeringNo()
{
    QFETCH(bool, first);
    QFETCH(bool, written);
    writeDatabase(1, {{{"Make", "Fiat"}}});
    auto w = open(1);
    // No to the confirmation: the window asks only once and writes nothing.
    if (first)
        answer({ui::Answer::No});
    else
        answer({ui::Answer::Yes, ui::Answer::No});
    w->cmdEsportaClick();
    // The fleet export's output file, which exists only when the export was confirmed.
    QCOMPARE(QFile::exists(m_data->file(QStringLiteral("Vehicle_Fleet.xls"))), written);
    QCOMPARE(m_dialogs->messages.size(), first ? 1 : 2);
    QVERIFY(m_dialogs->opened.isEmpty());
}

void TestExport::exportingTwiceReplacesTheFile()
{
    writeDatabase(2, {{{"Number", "1"}}, {{"Number", "2"}}});
    {
        // The first window is destroyed at the end of this block, before the record file is
        // rewritten.
        auto w = open(2);
        w->cmdEsportaClick();
    }
    writeDatabase(2, {{{"Number", "7"}}});
    auto w = open(2);
    w->cmdEsportaClick();
    // The second export, now of a single record, must fully replace the earlier two-record file.
    QCOMPARE(exportFile(2), expected(2, {{{"Number", "7"}}}));
}

void TestExport::failedExportKeepsTheOldFileAndTheWindow_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("file cannot be created") << int(records::faults::Op::Open);
    QTest::newRow("disk full") << int(records::faults::Op::Write);
    QTest::newRow("flush fails") << int(records::faults::Op::Sync);
    QTest::newRow("file held open by the spreadsheet program") << int(records::faults::Op::Rename);
}

void TestExport::failedExportKeepsTheOldFileAndTheWindow()
{
    QFETCH(int, op);
    writeDatabase(0, {{{"Name", "Rossi"}}});
    const QString target = m_data->file(QStringLiteral("Clients_Database.xls"));
    testing::writeFile(target, "previous export");
    auto w = open(0);
    // The chosen file operation fails on every attempt until clear is called, right after the
    // click, so the retry below runs without faults.
    records::faults::failAlways(static_cast<records::faults::Op>(op));
    w->cmdEsportaClick();
    records::faults::clear();
    // The confirmation, then the failure message.
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[1].text, kFailed);
    QCOMPARE(m_dialogs->messages[1].kind, ui::MessageKind::Plain);
    QCOMPARE(m_dialogs->messages[1].buttons, ui::Buttons::Ok);
    // Whichever step fails, the previous export is kept byte for byte.
    QCOMPARE(testing::readFile(target), QByteArray("previous export"));
    // The only .xls file left in the folder is the target, so a failed export leaves no partial
    // file behind.
    QCOMPARE(QDir(m_data->dataFolder()).entryList(QDir::Files).filter(QStringLiteral(".xls")),
             QStringList{QStringLiteral("Clients_Database.xls")});
    QVERIFY(w->isVisible());
    QVERIFY(m_dialogs->opened.isEmpty());
    // Trying again once the cause is gone works.
    m_dialogs->clear();
    w->cmdEsportaClick();
    QCOMPARE(exportFile(0), expected(0, {{{"Name", "Rossi"}}}));
}

void TestExport::keyboard()
{
    writeDatabase(0, {{{"Name", "Rossi"}}});
    auto w = open(0);
    // Waiting until the window is active lets the key clicks below reach it.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    answer({ui::Answer::No});
    // Ctrl+E starts the export; the queued No stops it after the question.
    QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_dialogs->lastText(), kAskExport);
    // Escape closes the window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestExport::helpButton_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("title");
    QTest::newRow("clients") << 0 << QStringLiteral("Export database to Microsoft Excel.");
    // The fleet help title has no full stop, unlike the other two.
    QTest::newRow("fleet, no full stop") << 1 << QStringLiteral("Export database to Microsoft Excel");
    QTest::newRow("agreements") << 2 << QStringLiteral("Export database to Microsoft Excel.");
}

void TestExport::helpButton()
{
    QFETCH(int, db);
    QFETCH(QString, title);
    auto w = open(db);
    QString shownTitle, shownText;
    // Runs when the help dialog is shown modally, reads its title label and text, and closes it by
    // returning 0.
    m_dialogs->modalHandlers.enqueue([&](QDialog *dialog) {
        if (auto *t = dialog->findChild<QLabel *>(QStringLiteral("lblTitolo")))
            shownTitle = t->text();
        if (auto *t = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida")))
            shownText = t->toPlainText();
        return 0;
    });
    testing::WindowControls c;
    c.setWindow(w.get());
    c.click(QStringLiteral("cmdGuida"));
    // The help dialog is identified by its object name, "TfrmGuida".
    QCOMPARE(m_dialogs->modalShown, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(shownTitle, title);
    QVERIFY(shownText.startsWith(QStringLiteral("The Export to Excel button allows you to export")));
    QVERIFY(shownText.endsWith(QStringLiteral("name it as you wish.")));
    QVERIFY(w->isVisible());
}

void TestExport::editorsOpenTheirExport_data()
{
    QTest::addColumn<int>("db");
    QTest::addColumn<QString>("button");
    // The clients editor names its button cmdExport; the other two use cmdEsporta.
    QTest::newRow("clients") << 0 << QStringLiteral("cmdExport");
    QTest::newRow("fleet") << 1 << QStringLiteral("cmdEsporta");
    QTest::newRow("agreements") << 2 << QStringLiteral("cmdEsporta");
}

void TestExport::editorsOpenTheirExport()
{
    QFETCH(int, db);
    QFETCH(QString, button);
    // One record whose first export column holds "first", which the opened window must show in
    // grid column 1.
    writeDatabase(db, {{{std::string(database(db).file().exportTable.columns[0].field), "first"}}});
    std::unique_ptr<QWidget> editor;
    if (db == 0)
        editor = std::make_unique<clients::TfrmClients>();
    else if (db == 1)
        editor = std::make_unique<fleet::TfrmFleet>();
    else
        editor = std::make_unique<agreements::TfrmRent_Receipts>();
    // The agreements editor is given the seeded 2025 year file's path in its lblFile label,
    // surrounded by blanks, and the export window it opens must show that file's record.
    if (db == 2)
        editor->findChild<QLabel *>(QStringLiteral("lblFile"))
            ->setText(QStringLiteral(" ") + ui::toQtPath(records::agreementYearFile("2025")) + QStringLiteral(" "));
    QString seen;
    m_dialogs->modalHandlers.enqueue([&](QDialog *dialog) {
        auto *w = qobject_cast<ExportWindow *>(dialog);
        // Records the window's name and first cell, or stays empty when the modal dialog is not an
        // ExportWindow.
        seen = w ? w->objectName() + QLatin1Char(' ') + w->model()->index(0, 1).data().toString() : QString();
        return 0;
    });
    testing::WindowControls c;
    c.setWindow(editor.get());
    c.click(button);
    QCOMPARE(seen, QString::fromLatin1(database(db).className) + QStringLiteral(" first"));
    QCOMPARE(m_dialogs->modalShown, QStringList{QString::fromLatin1(database(db).className)});
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because
// Q_OBJECT is declared inside this .cpp file.
QTEST_MAIN(TestExport)
#include "test_export.moc"
