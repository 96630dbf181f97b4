/*
 * Tests for the spreadsheet export cover four things: the exact bytes written for a grid of UTF-8
 * cells, the text-format marks on data cells, the export tables carried by each record file
 * descriptor, and filling an ExportGrid from a record file. spreadsheetFile takes a worksheet
 * name, the column descriptions and the rows. Its output is compared whole against the bytes that
 * testing::expectedSpreadsheet builds from the headers, file widths and expected cells.
 * fillExportGrid reads a record file through its layout into a grid with one column per export
 * column, and returns a count that the tests compare with the grid's rows.
 */
#include "records/exportgrid.h"
#include "records/exportwriter.h"
#include "records/layout.h"
#include "records/osfile.h"
#include "records/recordfiles.h"
#include "support/exportfile.h"
#include "support/testsupport.h"

#include <QByteArray>
#include <QTest>

#include <set>

using namespace records;

namespace {

// Each column gives a field, a header, an on-screen grid width and a file width. The file shows
// the header with the file width, as the expected spreadsheet in exactBytes confirms: Client at
// 300, City at 250.
constexpr ExportColumn kTwo[] = {{"Name", "Client", 250, 300, false}, {"City", "City", 200, 250, true}};

} // namespace

class TestExportWriter final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exactBytes_data();
    void exactBytes();
    void dataCellsAreMarkedAsText();
    void descriptorsCarryTheExportTables_data();
    void descriptorsCarryTheExportTables();
    void gridFromAFile_data();
    void gridFromAFile();
    void gridKeepsTheRowsReadBeforeAFailure();
};

void TestExportWriter::exactBytes_data()
{
    QTest::addColumn<QList<QList<QByteArray>>>("cells");   // UTF-8 as stored on screen
    QTest::addColumn<QList<QList<QByteArray>>>("written"); // bytes in the file
    // Even with no rows, the file must match the expected spreadsheet built from the headers
    // alone.
    QTest::newRow("no rows") << QList<QList<QByteArray>>{} << QList<QList<QByteArray>>{};
    QTest::newRow("plain") << QList<QList<QByteArray>>{{"Rossi", "Roma"}}
                           << QList<QList<QByteArray>>{{"Rossi", "Roma"}};
    QTest::newRow("trimmed of blanks and controls")
        << QList<QList<QByteArray>>{{"  Rossi\t", "\r\nRoma "}} << QList<QList<QByteArray>>{{"Rossi", "Roma"}};
    // CR and LF inside a cell become numeric character references, so the whole file stays on one
    // line, as checked below.
    QTest::newRow("line breaks inside a cell keep the file on one line")
        << QList<QList<QByteArray>>{{"Via Roma 1\r\nRimini", "a\nb"}}
        << QList<QList<QByteArray>>{{"Via Roma 1&#13;&#10;Rimini", "a&#10;b"}};
    // Cells arrive as UTF-8 and are written as code page bytes, one byte per character.
    QTest::newRow("code page bytes") << QList<QList<QByteArray>>{{"Citt\xC3\xA0", "\xE2\x82\xAC 5"}}
                                     << QList<QList<QByteArray>>{{"Citt\xE0", "\x80 5"}};
    QTest::newRow("markup characters escaped")
        << QList<QList<QByteArray>>{{"a<b&c", "x > y"}} << QList<QList<QByteArray>>{{"a&lt;b&amp;c", "x &gt; y"}};
    // A row shorter than the column list is padded with empty cells up to the full width.
    QTest::newRow("a short row gets empty cells")
        << QList<QList<QByteArray>>{{"Rossi"}} << QList<QList<QByteArray>>{{"Rossi", ""}};
    // Leading zeros, formulas and dates are written as typed, only trimmed. The cells are marked
    // as text rather than rewritten.
    QTest::newRow("numbers, dates and formulas stay as written")
        << QList<QList<QByteArray>>{{"007", "=SUM(1)"}, {" 0012345 ", "01/12/2024"}}
        << QList<QList<QByteArray>>{{"007", "=SUM(1)"}, {"0012345", "01/12/2024"}};
}

void TestExportWriter::exactBytes()
{
    QFETCH(QList<QList<QByteArray>>, cells);
    QFETCH(QList<QList<QByteArray>>, written);
    // Converts the QList table into the nested std::vector of std::string that spreadsheetFile
    // takes.
    std::vector<std::vector<std::string>> rows;
    for (const QList<QByteArray> &row : cells) {
        rows.emplace_back();
        for (const QByteArray &cell : row)
            rows.back().push_back(cell.toStdString());
    }
    const QByteArray file = QByteArray::fromStdString(spreadsheetFile("Clients Database", kTwo, rows));
    QCOMPARE(file, testing::expectedSpreadsheet("Clients Database", {{"Client", 300}, {"City", 250}}, written));
    // There is no line break anywhere and no UTF-8 byte order mark at the start: the file is code
    // page bytes on a single line.
    QVERIFY(!file.contains('\n') && !file.contains('\r'));
    QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
}

void TestExportWriter::dataCellsAreMarkedAsText()
{
    // Empty cells too: what is typed into them later in the spreadsheet
    // program is kept as typed.
    const std::vector<std::vector<std::string>> rows = {{"007", ""}, {"=SUM(1)", "00220"}, {"", ""}};
    const QByteArray file = QByteArray::fromStdString(spreadsheetFile("Clients Database", kTwo, rows));
    // The first row closes at the first </tr>, so everything before it is the header row and
    // everything after it is data.
    const qsizetype headerEnd = file.indexOf("</tr>");
    const QByteArray header = file.left(headerEnd);
    const QByteArray data = file.mid(headerEnd);
    for (const char *mark : {"mso-number-format:'\\@'", "sdnum=\"1033;0;@\""}) {
        // Three rows of two columns give six data cells, each carrying each mark once, empty cells
        // included. Header cells carry none.
        QCOMPARE(data.count(mark), 6);
        QCOMPARE(header.count(mark), 0);
    }
    QVERIFY(data.contains(">007</td>"));
    QVERIFY(data.contains(">=SUM(1)</td>"));
}

void TestExportWriter::descriptorsCarryTheExportTables_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("clients") << 0 << QByteArray("Clients_Database.xls") << QByteArray("Clients Database")
                             << QByteArray("Client") << QByteArray("Zip");
    QTest::newRow("fleet") << 1 << QByteArray("Vehicle_Fleet.xls") << QByteArray("Vehicle Fleet")
                           << QByteArray("Type of vehicle") << QByteArray("Renter");
    QTest::newRow("agreements") << 2 << QByteArray("Rental_Agreements.xls") << QByteArray("Rental Agreements")
                                << QByteArray("Rental Agreement No.") << QByteArray("Company01");
}

void TestExportWriter::descriptorsCarryTheExportTables()
{
    QFETCH(int, which);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sheet);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, left);
    // Selects the client, vehicle or agreement descriptor by the row's index.
    const RecordFileDescriptor &d = which == 0 ? clientFile() : which == 1 ? vehicleFile() : agreementFile();
    const ExportTable &table = d.exportTable;
    QCOMPARE(QByteArray(table.fileName.data(), qsizetype(table.fileName.size())), file);
    QCOMPARE(QByteArray(table.worksheet.data(), qsizetype(table.worksheet.size())), sheet);
    // Every export table has 25 columns. Each column names a field found in the descriptor's
    // layout, and both of its widths are positive.
    QCOMPARE(table.columns.size(), std::size_t(25));
    QCOMPARE(QByteArray(table.columns[0].header.data(), qsizetype(table.columns[0].header.size())), first);
    std::set<std::string_view> fields;
    for (const ExportColumn &c : table.columns) {
        QVERIFY2(d.layout.indexOf(c.field), c.field.data());
        QVERIFY(c.gridWidth > 0 && c.fileWidth > 0);
        fields.insert(c.field);
    }
    QCOMPARE(fields.size(), std::size_t(25)); // no field twice
    // The row's last column names a field that none of the 25 export columns uses.
    QVERIFY(!fields.count(std::string_view(left.constData(), std::size_t(left.size()))));
}

void TestExportWriter::gridFromAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    // Name is stored with blanks around it, and the grid must hold it trimmed, as the check on
    // cell (0, 0) shows.
    const QByteArray one = testing::encodeRecord(clientLayout(), {{"Name", " Rossi "}, {"Zip", "47921"}}, 'x');
    const QByteArray two = testing::encodeRecord(clientLayout(), {{"Name", "Bianchi"}, {"Notes", "a<b"}});
    // With no file, the pre-sized grid keeps its 7 rows and the returned count is 0.
    QTest::newRow("no file") << QByteArray() << 7;
    QTest::newRow("two records") << one + two << 2;
    // The first 100 bytes of one more record form a partial record and add no row.
    QTest::newRow("a trailing partial record is not a row") << one + two + one.left(100) << 2;
}

void TestExportWriter::gridFromAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    testing::TempDataFolder data;
    const std::filesystem::path file = data.path(QStringLiteral("Clients.Pro"));
    if (!bytes.isEmpty())
        testing::writeFile(data.file(QStringLiteral("Clients.Pro")), bytes);
    // The grid needs one column per export column. Resizing it to 7 rows first shows whether
    // filling replaces the row count.
    ExportGrid grid(clientFile().exportTable.columns.size());
    grid.resize(7);
    const std::size_t filled = fillExportGrid(grid, file, clientLayout(), clientFile().exportTable.columns);
    QCOMPARE(grid.rowCount(), std::size_t(rows));
    QCOMPARE(filled, bytes.isEmpty() ? std::size_t(0) : std::size_t(rows));
    if (!bytes.isEmpty()) {
        QCOMPARE(grid.cell(0, 0), std::string_view("Rossi"));
        QCOMPARE(grid.cell(1, 0), std::string_view("Bianchi"));
        // Column 24, the last of the 25, holds the Notes text exactly as stored, with the markup
        // character unescaped. A record without notes leaves that cell empty.
        QCOMPARE(grid.cell(1, 24), std::string_view("a<b"));
        QCOMPARE(grid.cell(0, 24), std::string_view());
    }
}

void TestExportWriter::gridKeepsTheRowsReadBeforeAFailure()
{
    testing::TempDataFolder data;
    QByteArray bytes;
    // 600 records are enough that the file is read in more than one block.
    for (int n = 0; n < 600; ++n)
        bytes += testing::encodeRecord(clientLayout(), {{"Name", "client " + QByteArray::number(n)}});
    testing::writeFile(data.file(QStringLiteral("Clients.Pro")), bytes);
    ExportGrid grid(clientFile().exportTable.columns.size());
    // The first block of records is read, the next read fails.
    faults::failNth(faults::Op::Read, 2);
    const std::size_t filled = fillExportGrid(grid, data.path(QStringLiteral("Clients.Pro")), clientLayout(),
                                              clientFile().exportTable.columns);
    // Clears the injected read failure before the checks, since a failing QCOMPARE returns at once
    // and would otherwise leave it armed.
    faults::clear();
    // The count and the row total follow the file's size, not how much was read: row 0 holds its
    // name, while row 599, past the failed read, stays empty.
    QCOMPARE(filled, std::size_t(600));
    QCOMPARE(grid.rowCount(), std::size_t(600));
    QCOMPARE(grid.cell(0, 0), std::string_view("client 0"));
    QVERIFY(grid.cell(599, 0).empty());
}

QTEST_APPLESS_MAIN(TestExportWriter)
#include "test_exportwriter.moc"
