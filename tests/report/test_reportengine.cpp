/*
 * Tests the report engine from end to end: templates are loaded from JSON into a Report, prepare()
 * turns a Report into a PreparedReport of pages laid out in millimetres, and exportPdf,
 * renderImage, printReport and showPreview each take that prepared form. Most tests build a Report
 * from kFixture or a built-in template, change a few objects, prepare it and check positions and
 * lines on the prepared pages, sometimes reading them back from rendered images or PDF files.
 * Tests that print or preview depend on a fresh TempDataFolder and ScriptedDialogs from init().
 * The dialogs object answers file, printer and modal-dialog requests from queues the test fills in
 * advance and records what was asked.
 */
#include "app/startup.h"
#include "report/reportlayout.h"
#include "report/reportmodel.h"
#include "report/reportoutput.h"
#include "report/reportpreview.h"
#include "support/pdfwords.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace report;

namespace {

// A4 portrait with 10 mm margins: objects land 10 mm further right and down.
const QByteArray kFixture = R"({
  "report": "Fixture",
  "pages": [{
    "name": "Page1",
    "paper": {"width": 210, "height": 297, "code": 9},
    "orientation": "portrait",
    "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10},
    "objects": [
      {"name": "shpBox", "kind": "shape", "left": 0, "top": 0, "width": 50, "height": 20, "fill": "#F0F8FF"},
      {"name": "txtValue", "kind": "text", "left": 1, "top": 1, "width": 40, "height": 5, "font": {"family": "Arial", "size": 9}},
      {"name": "txtCentred", "kind": "text", "left": 0, "top": 30, "width": 60, "height": 6, "font": {"family": "Arial", "size": 12, "bold": true}, "hAlign": "centre", "text": "Centred"},
      {"name": "txtTop", "kind": "text", "left": 0, "top": 40, "width": 60, "height": 10, "font": {"family": "Arial", "size": 9}, "vAlign": "top", "text": "Top"},
      {"name": "txtWrapped", "kind": "text", "left": 0, "top": 100, "width": 30, "height": 30, "font": {"family": "Arial", "size": 9}, "vAlign": "top", "wordWrap": true},
      {"name": "imgPicture", "kind": "picture", "left": 100, "top": 0, "width": 40, "height": 20},
      {"name": "imgCentred", "kind": "picture", "left": 100, "top": 30, "width": 40, "height": 20, "centred": true},
      {"name": "lineH", "kind": "line", "left": 0, "top": 60, "width": 100, "height": 0},
      {"name": "lineV", "kind": "line", "left": 5, "top": 60, "width": 0, "height": 30}
    ]
  }]
})";

// Builds a single-colour image so a drawn or copied picture can be found again by that exact
// colour.
QImage solidImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x42, 0x7A, 0xA8));
    return image;
}

// Stops the whole test run through qFatal when the name is absent, so callers can take a reference
// without checking for null.
const PreparedItem &item(const PreparedPage &page, const QString &name)
{
    const PreparedItem *found = page.find(name);
    if (!found)
        qFatal("no prepared item %s", qPrintable(name));
    return *found;
}

// The default tolerance of 0.01 is in millimetres wherever it is used on prepared geometry.
bool near(double a, double b, double tolerance = 0.01) { return std::abs(a - b) <= tolerance; }

// Numbers the lines from 1, with the number right-aligned in four characters, so each line is
// distinct and the order of printed lines can be compared with the input.
QStringList listLines(int count)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines.append(QStringLiteral("%1 | Client number %2 | Rimini").arg(k, 4).arg(k));
    return lines;
}

// Fills the list report the way the search windows do.
Report listReport(const QStringList &lines)
{
    // Loads the list template and replaces its title, footer and list text; each list line takes
    // 12.822 units, and the MasterData band takes those lines plus 10 more units.
    Report report = Report::load(QStringLiteral(":/templates/search_results.json"));
    report.textObject(QStringLiteral("txtTitolo")).setText(QStringLiteral("Clients in database"));
    report.textObject(QStringLiteral("txtPagina")).setText(QStringLiteral("Printed on 01/02/2026 at 10:11:12 hrs"));
    ReportObject &list = report.textObject(QStringLiteral("txtRiepilogo"));
    list.clearLines();
    for (const QString &line : lines)
        list.addLine(line);
    // With 150 lines the list is 1923.3 units high, about 509 mm, more than one landscape sheet
    // holds.
    list.setHeightUnits(lines.size() * 12.822);
    report.band(QStringLiteral("MasterData")).setHeightUnits(lines.size() * 12.822 + 10);
    return report;
}

// Writes a PDF copy of a prepared report when the developer asks for one.
void keepCopy(const PreparedReport &report, const QString &name)
{
    // Does nothing unless the environment variable names a folder; the file is the given name plus
    // ".pdf" in that folder.
    const QString folder = qEnvironmentVariable("CARVELLO_TEST_OUTPUT");
    if (!folder.isEmpty())
        exportPdf(report, folder + QLatin1Char('/') + name + QStringLiteral(".pdf"));
}

} // namespace

// Each private slot is run by QtTest as one test; slots ending in _data supply the rows for the
// slot of the same name.
class TestReportEngine final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheTemplateInMillimetres();
    void brokenTemplatesAreRefused_data();
    void brokenTemplatesAreRefused();
    void findsObjectsWithoutRegardToCase_data();
    void findsObjectsWithoutRegardToCase();
    void textIsPrintedLiterallyAndCutAtTheRightEdge_data();
    void textIsPrintedLiterallyAndCutAtTheRightEdge();
    void textAlignment();
    void wordWrapBreaksAtBlanks();
    void picturesKeepTheirProportions_data();
    void picturesKeepTheirProportions();
    void linesAndShapesInDrawingOrder();
    void templateFontsUseMetricCompatibleFaces_data();
    void templateFontsUseMetricCompatibleFaces();
    void turningThePageSwapsThePaper();
    void extendedTemplateChangesOnlyItsObjects();
    void builtInTemplates_data();
    void builtInTemplates();
    void listSplitsByWholeLinesAcrossPages_data();
    void listSplitsByWholeLinesAcrossPages();
    void longListLineIsCutNotWrapped();
    void pageHeaderTopsEveryPage();
    void pdfMatchesThePreparedPage();
    void printCancelledPrintsNothing();
    void printGoesToThePrinterChosen();
    void previewOffersExactlyItsButtons();
    void previewPrintsAndSavesTheSamePages();

private:
    // Both pointers are created again before every test and deleted after it, so queued answers
    // and recorded requests never leak from one test into the next.
    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
};

// Runs once before any test, so every test sees the application as prepareApplication sets it up.
void TestReportEngine::initTestCase() { app::prepareApplication(*qApp); }

void TestReportEngine::init()
{
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
}

// Deletes the dialogs first and then the data folder, reversing the order init() created them in.
void TestReportEngine::cleanup()
{
    delete m_dialogs;
    delete m_data;
}

// Checks that the fixture's numbers are read as millimetres and that units convert at 37.7953 per
// 10 mm, that is 96 units per inch.
void TestReportEngine::loadsTheTemplateInMillimetres()
{
    Report report = Report::fromJson(kFixture);
    QCOMPARE(report.name(), QStringLiteral("Fixture"));
    QCOMPARE(report.pageCount(), 1);
    const ReportPage &page = report.page(0);
    // The printable area is the A4 sheet less 10 mm each side: 210 - 20 = 190 wide, 297 - 20 = 277
    // high, starting at (10, 10).
    QCOMPARE(page.area(), QRectF(10, 10, 190, 277));
    QCOMPARE(page.paperSizeCode, 9);
    const ReportObject &value = report.object(QStringLiteral("txtValue"));
    QCOMPARE(value.kind, ObjectKind::Text);
    QCOMPARE(value.rect, QRectF(1, 1, 40, 5));
    QCOMPARE(value.font.points, 9.0);
    QCOMPARE(report.object(QStringLiteral("shpBox")).fill, QColor(0xF0, 0xF8, 0xFF));
    QCOMPARE(report.object(QStringLiteral("lineV")).direction, LineDirection::Vertical);
    // 37.7953 units make 10 mm.
    QVERIFY(near(unitsToMm(37.7953), 10.0, 1e-4));
    // 96 units are one inch, so setting the height to 96 units must give 25.4 mm.
    ReportObject &box = report.object(QStringLiteral("shpBox"));
    box.setHeightUnits(96);
    QVERIFY(near(box.rect.height(), 25.4, 1e-9));
    // Templates that set no options are expected to preview without editing and to print one copy.
    QVERIFY(!report.previewOptions().allowEdit);
    QCOMPARE(report.printOptions().copies, 1);
}

void TestReportEngine::brokenTemplatesAreRefused_data()
{
    // Each row is a template that must be refused: truncated JSON, no pages, two names differing
    // only in case, an unknown kind, an unknown property key, a colour too short to parse, a
    // missing picture resource and an extends path to a missing resource.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not json") << QByteArray("{ \"report\": ");
    QTest::newRow("no page") << QByteArray(R"({"report": "X", "pages": []})");
    QTest::newRow("duplicate name ignoring case")
        << QByteArray(R"({"pages": [{"paper": {"width": 10, "height": 10}, "objects": [
           {"name": "txtA", "kind": "text"}, {"name": "TXTa", "kind": "shape"}]}]})");
    QTest::newRow("unknown kind") << QByteArray(
        R"({"pages": [{"paper": {"width": 10, "height": 10}, "objects": [{"name": "a", "kind": "barcode"}]}]})");
    QTest::newRow("misspelt property") << QByteArray(
        R"({"pages": [{"paper": {"width": 10, "height": 10}, "objects": [{"name": "a", "kind": "text", "widht": 3}]}]})");
    QTest::newRow("bad colour") << QByteArray(
        R"({"pages": [{"paper": {"width": 10, "height": 10}, "objects": [{"name": "a", "kind": "shape", "fill": "#12"}]}]})");
    QTest::newRow("missing picture") << QByteArray(
        R"({"pages": [{"paper": {"width": 10, "height": 10}, "objects": [{"name": "a", "kind": "picture", "picture": ":/nothing.png"}]}]})");
    QTest::newRow("extends itself") << QByteArray(R"({"extends": ":/templates/nothing.json"})");
}

void TestReportEngine::brokenTemplatesAreRefused()
{
    QFETCH(QByteArray, json);
    // A template is accepted only if it raises no ReportError, so each row must throw one.
    QVERIFY_THROWS_EXCEPTION(ReportError, Report::fromJson(json, QStringLiteral("test")));
}

void TestReportEngine::findsObjectsWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("name");
    // The use column picks the lookup: 0 any kind, 1 text only, 2 picture only, so a name of the
    // wrong kind must fail like a missing one.
    QTest::addColumn<int>("use"); // 0 any, 1 text, 2 picture
    QTest::addColumn<bool>("found");
    QTest::newRow("exact") << QStringLiteral("txtValue") << 1 << true;
    QTest::newRow("other case") << QStringLiteral("TXTVALUE") << 1 << true;
    QTest::newRow("picture by name") << QStringLiteral("imgpicture") << 2 << true;
    QTest::newRow("missing") << QStringLiteral("txtNothing") << 0 << false;
    QTest::newRow("text used as picture") << QStringLiteral("txtValue") << 2 << false;
    QTest::newRow("shape used as text") << QStringLiteral("shpBox") << 1 << false;
}

void TestReportEngine::findsObjectsWithoutRegardToCase()
{
    QFETCH(QString, name);
    QFETCH(int, use);
    QFETCH(bool, found);
    Report report = Report::fromJson(kFixture);
    // Returns a reference, so a failed lookup can only be seen as the ReportError it throws.
    auto lookUp = [&]() -> ReportObject & {
        if (use == 1)
            return report.textObject(name);
        if (use == 2)
            return report.pictureObject(name);
        return report.object(name);
    };
    if (found) {
        // Names are compared in lower case because the lookup ignores case and returns the object
        // under its own spelling.
        QCOMPARE(lookUp().name.toLower(), name.toLower());
    } else {
        try {
            lookUp();
            QFAIL("no failure");
        } catch (const ReportError &e) {
            // The error message must name the object asked for, in any case, so the failing name
            // can be found in a log.
            QVERIFY2(e.message().contains(name, Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }
}

void TestReportEngine::textIsPrintedLiterallyAndCutAtTheRightEdge_data()
{
    QTest::addColumn<QString>("text");
    // The cut column says whether the text is too long for the 40 mm box; bracketed words and a
    // percent sign must stay as written.
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << QStringLiteral("Rossi Mario") << false;
    QTest::newRow("brackets stay") << QStringLiteral("[txtName] [DATE] & %1") << false;
    QTest::newRow("long address") << QStringLiteral("Via dei Mille 1234, scala B, interno 56, 47921 Rimini RN, Italia")
                                  << true;
    QTest::newRow("no blanks") << QString(120, QLatin1Char('W')) << true;
}

void TestReportEngine::textIsPrintedLiterallyAndCutAtTheRightEdge()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    Report report = Report::fromJson(kFixture);
    report.textObject(QStringLiteral("txtValue")).setText(text);
    const PreparedReport prepared = prepare(report);
    QCOMPARE(prepared.pages.size(), 1);
    const PreparedItem &value = item(prepared.pages[0], QStringLiteral("txtValue"));
    // The 10 mm margins move the template rectangle (1, 1) to (11, 11) on the sheet.
    QCOMPARE(value.rect, QRectF(11, 11, 40, 5));
    QCOMPARE(value.lines.size(), 1); // never wrapped
    const PreparedLine &line = value.lines[0];
    // A cut line is always a leading part of the text, never a rewrite or an ellipsis.
    QVERIFY(text.startsWith(line.text));
    QCOMPARE(line.text.size() < text.size(), cut);
    QVERIFY(line.box.left() >= value.rect.left());
    QVERIFY2(line.box.right() <= value.rect.right(), qPrintable(QString::number(line.box.right())));
    // A cut line ends within 2.5 mm of the right edge at 48.5 mm, so the cut is at the last
    // character that fits.
    if (cut) // filled up to the edge: one more character would not fit
        QVERIFY(line.box.right() > value.rect.right() - 2.5);
    // Left-aligned, vertically centred.
    QVERIFY(near(line.box.left(), 11.25));
    // The box is 5 mm high from 11 mm, so the line's centre must lie at 13.5 mm.
    QVERIFY(near(line.box.center().y(), value.rect.center().y()));
}

void TestReportEngine::textAlignment()
{
    // The fixture is prepared as loaded, so only objects with text in the template have lines
    // here.
    const PreparedReport prepared = prepare(Report::fromJson(kFixture));
    const PreparedPage &page = prepared.pages[0];
    const PreparedItem &centred = item(page, QStringLiteral("txtCentred"));
    QCOMPARE(centred.text(), QStringLiteral("Centred"));
    // txtCentred spans 10 to 70 mm across and 40 to 46 mm down, so a centred line sits at x = 40
    // and y = 43.
    QVERIFY(near(centred.lines[0].box.center().x(), 40.0));
    QVERIFY(near(centred.lines[0].box.center().y(), 43.0));
    const PreparedItem &top = item(page, QStringLiteral("txtTop"));
    // txtTop starts at 50 mm on the sheet; its top-aligned line starts 0.25 mm lower, the same
    // inset the left edge gets.
    QVERIFY(near(top.lines[0].box.top(), 50.25));
    // A line is as high as the face's ascent and descent: 2288/2048 em for Arial.
    QVERIFY(near(top.lines[0].box.height(), 9 * kMmPerPoint * 2288 / 2048, 0.005));
}

void TestReportEngine::wordWrapBreaksAtBlanks()
{
    Report report = Report::fromJson(kFixture);
    report.textObject(QStringLiteral("txtWrapped"))
        .setText(QStringLiteral("The driver will fill the fuel tank up to the level indicated."));
    const PreparedReport prepared = prepare(report);
    const PreparedItem &wrapped = item(prepared.pages[0], QStringLiteral("txtWrapped"));
    // The sentence cannot fit in 30 mm on fewer than three lines of 9 pt text.
    QVERIFY(wrapped.lines.size() >= 3);
    // The first break must fall at a blank, after "the", and not inside a word.
    QCOMPARE(wrapped.lines[0].text, QStringLiteral("The driver will fill the"));
    QStringList words;
    for (const PreparedLine &line : wrapped.lines) {
        QVERIFY(line.box.right() <= wrapped.rect.right());
        QVERIFY(!line.text.startsWith(QLatin1Char(' ')));
        words += line.text.split(QLatin1Char(' '));
    }
    // Splitting each line at blanks and joining again must give back the sentence, so no word is
    // lost, doubled or split across lines.
    QCOMPARE(words.join(QLatin1Char(' ')),
             QStringLiteral("The driver will fill the fuel tank up to the level indicated."));
}

void TestReportEngine::picturesKeepTheirProportions_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRectF>("expected");
    // Frames 40 x 20 mm at (110, 10) and, centred, at (110, 40).
    QTest::newRow("wide, top-left") << QStringLiteral("imgPicture") << QSize(400, 100) << QRectF(110, 10, 40, 10);
    QTest::newRow("tall, top-left") << QStringLiteral("imgPicture") << QSize(100, 200) << QRectF(110, 10, 10, 20);
    // A centred picture takes the spare space equally on both sides: a 10 mm high picture in a 20
    // mm frame starts at 40 + 5 = 45, and a 10 mm wide one in a 40 mm frame at 110 + 15 = 125.
    QTest::newRow("wide, centred") << QStringLiteral("imgCentred") << QSize(400, 100) << QRectF(110, 45, 40, 10);
    QTest::newRow("tall, centred") << QStringLiteral("imgCentred") << QSize(100, 200) << QRectF(125, 40, 10, 20);
    // Small pictures are also scaled up: a square grows to the full 20 mm height of the frame,
    // giving 20 x 20.
    QTest::newRow("tiny square grows") << QStringLiteral("imgPicture") << QSize(2, 2) << QRectF(110, 10, 20, 20);
}

void TestReportEngine::picturesKeepTheirProportions()
{
    QFETCH(QString, object);
    QFETCH(QSize, size);
    QFETCH(QRectF, expected);
    Report report = Report::fromJson(kFixture);
    QImage source = solidImage(size.width(), size.height());
    report.pictureObject(object).setPicture(source);
    // If the prepared picture came out red, the object would be sharing pixels with the caller's
    // image.
    source.fill(Qt::red); // the object keeps its own copy
    const PreparedReport prepared = prepare(report);
    const PreparedItem &picture = item(prepared.pages[0], object);
    QVERIFY2(near(picture.rect.left(), expected.left()) && near(picture.rect.top(), expected.top())
                 && near(picture.rect.width(), expected.width()) && near(picture.rect.height(), expected.height()),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(picture.rect.left())
                            .arg(picture.rect.top())
                            .arg(picture.rect.width())
                            .arg(picture.rect.height())));
    QCOMPARE(picture.picture.pixelColor(0, 0), QColor(0x42, 0x7A, 0xA8));

    // An empty picture draws nothing: the page stays white where it would be.
    const PreparedPage &page = prepared.pages[0];
    // Draws the page at 96 pixels per inch, so millimetres become pixels by multiplying by 96 /
    // 25.4.
    const QImage drawn = renderImage(page, 96);
    // For the first row the frame centre (130, 15) mm becomes (491.3, 56.7), rounded to pixel
    // (491, 57).
    const QPoint inside((expected.center() * 96 / 25.4).toPoint());
    QCOMPARE(drawn.pixelColor(inside), QColor(0x42, 0x7A, 0xA8));
    Report empty = Report::fromJson(kFixture);
    // The same point on a page whose picture objects hold no image must stay white.
    const QImage blank = renderImage(prepare(empty).pages[0], 96);
    QCOMPARE(blank.pixelColor(inside), QColor(Qt::white));
}

void TestReportEngine::linesAndShapesInDrawingOrder()
{
    // Prepared items must keep the template order, which is also the drawing order, so later
    // objects cover earlier ones.
    const PreparedReport prepared = prepare(Report::fromJson(kFixture));
    const PreparedPage &page = prepared.pages[0];
    QStringList order;
    for (const PreparedItem &i : page.items)
        order.append(i.name);
    QCOMPARE(order, (QStringList{QStringLiteral("shpBox"), QStringLiteral("txtValue"), QStringLiteral("txtCentred"),
                                 QStringLiteral("txtTop"), QStringLiteral("txtWrapped"), QStringLiteral("imgPicture"),
                                 QStringLiteral("imgCentred"), QStringLiteral("lineH"), QStringLiteral("lineV")}));
    // Lines keep a zero height or width, and only move by the margins: (0, 60) becomes (10, 70)
    // and (5, 60) becomes (15, 70).
    QCOMPARE(item(page, QStringLiteral("lineH")).rect, QRectF(10, 70, 100, 0));
    QCOMPARE(item(page, QStringLiteral("lineV")).rect, QRectF(15, 70, 0, 30));
    QCOMPARE(item(page, QStringLiteral("shpBox")).rect, QRectF(10, 10, 50, 20));

    // Shapes are filled and outlined in black; lines are black.
    const QImage drawn = renderImage(page, 200);
    auto at = [&drawn](double x, double y) {
        return drawn.pixelColor(QPointF(x * 200 / 25.4, y * 200 / 25.4).toPoint());
    };
    // The darkest pixel within a few pixels of a point on a line.
    auto darkest = [&drawn](double x, double y) {
        const QPoint c = QPointF(x * 200 / 25.4, y * 200 / 25.4).toPoint();
        // Lightness runs from 0 to 255; starting at 255 means a window of pure white gives 255.
        int least = 255;
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy)
                least = std::min(least, drawn.pixelColor(c + QPoint(dx, dy)).lightness());
        }
        return least;
    };
    // (45, 25) is inside shpBox, which covers 10 to 60 mm across and 10 to 30 mm down, and far
    // from its outline.
    QCOMPARE(at(45, 25), QColor(0xF0, 0xF8, 0xFF));
    // (10, 25) is on the box's left outline, (50, 70) on lineH and (15, 85) on lineV, which runs
    // from 70 to 100 mm down.
    QVERIFY(darkest(10, 25) < 60);
    QVERIFY(darkest(50, 70) < 60);
    QVERIFY(darkest(15, 85) < 60);
    // (50, 75) is 5 mm below lineH and clear of every object, so the whole window must be
    // untouched paper.
    QCOMPARE(darkest(50, 75), 255);
}

void TestReportEngine::templateFontsUseMetricCompatibleFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("sample");
    // The em fractions below are font units of a 2048-unit em: the first sample is 3300/2048,
    // about 1.611 em, the monospaced one 3687/2048, about 1.800 em.
    QTest::addColumn<double>("emWidth"); // advance of the sample in em of the original face
    // Advances of the original faces: Arial M 1706, a 1139, i 455 (of 2048);
    // every Courier New glyph 1229.
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans") << QStringLiteral("Mai")
                           << (1706 + 1139 + 455) / 2048.0;
    QTest::newRow("Courier New") << QStringLiteral("Courier New") << QStringLiteral("Liberation Mono")
                                 << QStringLiteral("Mai") << 3 * 1229 / 2048.0;
    // A row with no sample checks only which family the name resolves to.
    QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("DejaVu Sans") << QString() << 0.0;
}

void TestReportEngine::templateFontsUseMetricCompatibleFaces()
{
    QFETCH(QString, family);
    QFETCH(QString, resolved);
    QFETCH(QString, sample);
    QFETCH(double, emWidth);
    QCOMPARE(resolvedFamily(family), resolved);
    // Rows with no sample stop here, after the family check, because they give no width to
    // compare.
    if (sample.isEmpty())
        return;
    Report report = Report::fromJson(kFixture);
    ReportObject &value = report.textObject(QStringLiteral("txtValue"));
    value.font.family = family;
    value.setText(sample);
    const PreparedReport prepared = prepare(report);
    const double width = item(prepared.pages[0], QStringLiteral("txtValue")).lines[0].box.width();
    // At 9 pt the expected width is the em fraction times 9 points in millimetres, so a substitute
    // face with other advances fails by more than 0.01 mm.
    QVERIFY2(near(width, emWidth * 9 * kMmPerPoint, 0.01), qPrintable(QString::number(width)));
}

void TestReportEngine::turningThePageSwapsThePaper()
{
    Report report = Report::fromJson(kFixture);
    report.page(0).setOrientation(Orientation::Portrait);
    // Portrait keeps the paper as the template states it, 210 x 297.
    QCOMPARE(prepare(report).pages[0].paper, QSizeF(210, 297));
    report.page(0).setOrientation(Orientation::Landscape);
    const PreparedPage page = prepare(report).pages[0];
    // Landscape swaps width and height of the same sheet rather than picking another paper size.
    QCOMPARE(page.paper, QSizeF(297, 210));
    QCOMPARE(page.orientation, Orientation::Landscape);
    const QPageLayout layout = pageLayout(page);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    // The printer layout must still name A4 in landscape, not a custom 297 x 210 size.
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    // The fixture has one page, so asking for index 1 throws instead of returning anything.
    QVERIFY_THROWS_EXCEPTION(ReportError, report.page(1));
}

void TestReportEngine::extendedTemplateChangesOnlyItsObjects()
{
    const Report print = Report::load(QStringLiteral(":/templates/rental_agreement.json"));
    const Report preview = Report::load(QStringLiteral(":/templates/rental_agreement_preview.json"));
    QCOMPARE(preview.name(), print.name());
    const auto &a = print.page(0).objects;
    const auto &b = preview.page(0).objects;
    QCOMPARE(b.size(), a.size());
    QStringList changed;
    // Objects are compared by position in the list, so the preview template must keep the same
    // objects in the same order.
    for (std::size_t k = 0; k < a.size(); ++k) {
        QCOMPARE(b[k].name, a[k].name);
        QCOMPARE(b[k].text(), a[k].text());
        QCOMPARE(b[k].font.points, a[k].font.points);
        // Only rectangles may differ; names, text and font sizes must match object by object.
        if (b[k].rect != a[k].rect)
            changed.append(a[k].name);
    }
    // The changed names are compared as an ordered list, so they must appear here in template
    // order.
    QCOMPARE(changed,
             (QStringList{QStringLiteral("shpNumFatt"), QStringLiteral("txtNumber"), QStringLiteral("txtDate"),
                          QStringLiteral("txtCompany01"), QStringLiteral("txtCompany02"),
                          QStringLiteral("txtCompany03"), QStringLiteral("txtCompany04"), QStringLiteral("lineFirma"),
                          QStringLiteral("Memo12"), QStringLiteral("Line4"), QStringLiteral("Memo14")}));
}

void TestReportEngine::builtInTemplates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QString>("object");
    // The onSheet rectangle already includes the page margins, so it is where the object lands on
    // the paper.
    QTest::addColumn<QRectF>("onSheet"); // after the margins
    QTest::addColumn<int>("kind");
    QTest::newRow("agreement") << QStringLiteral(":/templates/rental_agreement.json")
                               << QStringLiteral("Rental Agreement") << QSizeF(210, 297) << QStringLiteral("imgVehicle")
                               << QRectF(113.0, 146.8, 72.4, 39.2) << int(ObjectKind::Picture);
    QTest::newRow("client card") << QStringLiteral(":/templates/client_card.json") << QStringLiteral("Client Data")
                                 << QSizeF(210, 297) << QStringLiteral("txtNotes") << QRectF(54.0, 142.5, 144.0, 3.5)
                                 << int(ObjectKind::Text);
    QTest::newRow("vehicle card") << QStringLiteral(":/templates/vehicle_card.json")
                                  << QStringLiteral("Vehicle Details") << QSizeF(210, 297) << QStringLiteral("txtVin")
                                  << QRectF(12.0, 161.4, 46.0, 4.0) << int(ObjectKind::Text);
    QTest::newRow("vehicle card, tires") << QStringLiteral(":/templates/vehicle_card.json")
                                         << QStringLiteral("Vehicle Details") << QSizeF(210, 297)
                                         << QStringLiteral("Memo8") << QRectF(12.0, 170.6, 89.8, 3.6)
                                         << int(ObjectKind::Text);
    QTest::newRow("list") << QStringLiteral(":/templates/search_results.json") << QStringLiteral("Search Results")
                          << QSizeF(297, 210) << QStringLiteral("txtTitolo") << QRectF(12.0, 11.0, 273.0, 5.0)
                          << int(ObjectKind::Text);
    QTest::newRow("planning board") << QStringLiteral(":/templates/planning_board.json")
                                    << QStringLiteral("Fleet Planning Board") << QSizeF(297, 210)
                                    << QStringLiteral("txtTitolo") << QRectF(8.0, 8.0, 281.0, 6.5)
                                    << int(ObjectKind::Text);
}

void TestReportEngine::builtInTemplates()
{
    QFETCH(QString, path);
    QFETCH(QString, report);
    QFETCH(QSizeF, paper);
    QFETCH(QString, object);
    QFETCH(QRectF, onSheet);
    QFETCH(int, kind);
    const Report loaded = Report::load(path);
    // The report name comes from the template file, and printer dialogs show it as the document
    // name.
    QCOMPARE(loaded.name(), report);
    const PreparedReport prepared = prepare(loaded);
    // Saves a PDF named after the template file, such as rental_agreement.pdf, only when the
    // output folder is set.
    keepCopy(prepared, QFileInfo(path).baseName());
    QCOMPARE(prepared.pages.size(), 1);
    QCOMPARE(prepared.pages[0].paper, paper);
    const PreparedItem &found = item(prepared.pages[0], object);
    QCOMPARE(int(found.kind), kind);
    // The frame is compared with a tolerance of 1e-9 mm, so margin and unit arithmetic must give
    // these numbers exactly.
    const QRectF frame = found.frame;
    QVERIFY2(
        near(frame.left(), onSheet.left(), 1e-9) && near(frame.top(), onSheet.top(), 1e-9)
            && near(frame.width(), onSheet.width(), 1e-9) && near(frame.height(), onSheet.height(), 1e-9),
        qPrintable(
            QStringLiteral("%1 %2 %3 %4").arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height())));
}

void TestReportEngine::listSplitsByWholeLinesAcrossPages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    // An empty list still gives one page, carrying both the title and the footer.
    QTest::newRow("empty list") << 0 << 1;
    QTest::newRow("one line") << 1 << 1;
    // 150 lines take about 509 mm, which needs three sheets with about 190 mm of printable height
    // each.
    QTest::newRow("150 lines") << 150 << 3;
}

void TestReportEngine::listSplitsByWholeLinesAcrossPages()
{
    QFETCH(int, count);
    QFETCH(int, pages);
    const QStringList lines = listLines(count);
    const PreparedReport prepared = prepare(listReport(lines));
    keepCopy(prepared, QStringLiteral("list_%1").arg(count));
    QCOMPARE(prepared.pages.size(), pages);
    // 12.822 units are 12.822 x 25.4 / 96, about 3.392 mm, the distance between list lines.
    const double pitch = unitsToMm(12.822);
    QStringList printed;
    for (int p = 0; p < prepared.pages.size(); ++p) {
        const PreparedPage &page = prepared.pages[p];
        QCOMPARE(page.paper, QSizeF(297, 210));
        // The title appears only on the first page and the footer only on the last.
        QCOMPARE(page.find(QStringLiteral("txtTitolo")) != nullptr, p == 0);
        QCOMPARE(page.find(QStringLiteral("txtPagina")) != nullptr, p == pages - 1);
        double previous = -1;
        for (const PreparedItem &i : page.items) {
            if (i.name != QLatin1String("txtRiepilogo"))
                continue;
            for (const PreparedLine &line : i.lines) {
                printed.append(line.text);
                // The sheet is 210 mm high with a 10 mm bottom margin, so no line may end below
                // 200 mm.
                QVERIFY(line.box.bottom() <= 200.0 + 1e-6); // inside the bottom margin
                if (previous >= 0)
                    QVERIFY(near(line.box.top() - previous, pitch, 1e-3));
                previous = line.box.top();
            }
        }
    }
    // Lines are split across pages only whole: joining the pages' lines must give the input list
    // with none cut, repeated or lost.
    QCOMPARE(printed, lines); // every line once, whole, in order

    const PreparedItem &title = item(prepared.pages.first(), QStringLiteral("txtTitolo"));
    QCOMPARE(title.rect, QRectF(12, 11, 273, 5));
    QCOMPARE(title.background, QColor(0x70, 0x80, 0x90));
    QCOMPARE(title.text(), QStringLiteral("Clients in database"));
    // The footer band follows the list: 8 mm of title band, the list, 10 units.
    const PreparedItem &footer = item(prepared.pages.last(), QStringLiteral("txtPagina"));
    QCOMPARE(footer.text(), QStringLiteral("Printed on 01/02/2026 at 10:11:12 hrs"));
    if (pages == 1) {
        // On one page the footer starts at the 10 mm margin plus the title band, the list band in
        // millimetres and 2 mm more; with one line that is 10 + 8 + 6.038 + 2 = 26.038.
        QVERIFY(near(footer.rect.top(), 10 + 8 + unitsToMm(count * 12.822 + 10) + 2, 1e-6));
    } else {
        const PreparedItem *list = prepared.pages.last().find(QStringLiteral("txtRiepilogo"));
        // On several pages the footer must follow the last list line, starting less than 5 mm
        // below it.
        QVERIFY(list);
        QVERIFY(footer.rect.top() > list->lines.last().box.bottom());
        QVERIFY(footer.rect.top() - list->lines.last().box.bottom() < 5.0);
    }
}

void TestReportEngine::longListLineIsCutNotWrapped()
{
    // About 160 characters of Courier New at 8 pt fit into 273 mm.
    const QStringList lines = {QString(200, QLatin1Char('x')), QStringLiteral("short")};
    // Uses the list template because its list lines are cut at the right edge rather than wrapped.
    const PreparedReport prepared = prepare(listReport(lines));
    const PreparedItem &list = item(prepared.pages[0], QStringLiteral("txtRiepilogo"));
    // Two input lines must stay two prepared lines; wrapping the long one would make more.
    QCOMPARE(list.lines.size(), 2);
    // The long line keeps exactly its first 160 characters.
    QCOMPARE(list.lines[0].text, QString(160, QLatin1Char('x')));
    QCOMPARE(list.lines[1].text, QStringLiteral("short"));
}

void TestReportEngine::pageHeaderTopsEveryPage()
{
    // Forty rows of 10 mm on pages of 277 mm with a header of 20 mm: 25 rows
    // fit on each page below the header, so the rows run onto a second page.
    const QByteArray json =
        R"({"report": "Header", "pages": [{"name": "P", "paper": {"width": 210, "height": 297, "code": 9},
        "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10},
        "bands": [
          {"name": "Rows", "kind": "masterData", "top": 30, "height": 10, "rows": 40, "objects": [
            {"name": "txtRow", "kind": "text", "left": 0, "top": 0, "width": 50, "height": 10, "text": "row"}]},
          {"name": "Head", "kind": "pageHeader", "top": 50, "height": 20, "objects": [
            {"name": "txtHead", "kind": "text", "left": 0, "top": 0, "width": 50, "height": 8, "text": "head"}]}
        ]}]})";
    // The header band is declared after the rows and with a top of 50, yet must come first on
    // every page.
    const PreparedReport prepared = prepare(Report::fromJson(json));
    QCOMPARE(prepared.pages.size(), 2);
    int rows = 0;
    for (const PreparedPage &page : prepared.pages) {
        const PreparedItem *head = page.find(QStringLiteral("txtHead"));
        QVERIFY(head);
        // On every page the header starts at the 10 mm top margin, whatever top the template gave
        // it.
        QCOMPARE(head->rect.top(), 10.0);
        double first = 1e9;
        for (const PreparedItem &i : page.items) {
            if (i.name == QLatin1String("txtRow")) {
                ++rows;
                first = std::min(first, i.rect.top());
            }
        }
        // Rows start right below the 20 mm header, at 10 + 20 = 30 mm, on the second page as on
        // the first.
        QCOMPARE(first, 30.0);
    }
    // Every one of the 40 rows is placed once across the two pages, 25 on the first and 15 on the
    // second.
    QCOMPARE(rows, 40);
}

void TestReportEngine::pdfMatchesThePreparedPage()
{
    Report report = Report::fromJson(kFixture);
    report.textObject(QStringLiteral("txtValue")).setText(QStringLiteral("Via [Roma] 12"));
    const PreparedReport prepared = prepare(report);
    const QString file = m_data->root() + QStringLiteral("/fixture.pdf");
    exportPdf(prepared, file);
    // Reads words and their boxes back from the PDF in millimetres, so they can be compared with
    // the prepared lines.
    const testing::PdfText pdf = testing::readPdfText(file);
    QCOMPARE(pdf.pages.size(), 1);
    QVERIFY(near(pdf.pages[0].width(), 210, 0.2) && near(pdf.pages[0].height(), 297, 0.2));
    for (const QString &name : {QStringLiteral("txtValue"), QStringLiteral("txtCentred"), QStringLiteral("txtTop")}) {
        const PreparedItem &text = item(prepared.pages[0], name);
        const PreparedLine &line = text.lines[0];
        // Only the first word of each line is looked up; its box must start where the line does.
        const QString first = line.text.section(QLatin1Char(' '), 0, 0);
        // The prepared line's top-left corner is passed so the search can tell apart equal words
        // elsewhere on the page.
        const testing::PdfWord word = pdf.find(0, first, line.box.topLeft());
        QVERIFY2(!word.box.isNull(), qPrintable(first));
        QVERIFY2(near(word.box.left(), line.box.left(), 0.2), qPrintable(QString::number(word.box.left())));
        // The vertical tolerance of 0.5 mm allows for the way the PDF reader measures a word's
        // height.
        QVERIFY2(near(word.box.center().y(), line.box.center().y(), 0.5), qPrintable(QString::number(word.box.top())));
    }
    // All the text inside txtValue's rectangle must read back unchanged, square brackets included.
    QCOMPARE(pdf.textIn(0, item(prepared.pages[0], QStringLiteral("txtValue")).rect), QStringLiteral("Via [Roma] 12"));
}

void TestReportEngine::printCancelledPrintsNothing()
{
    m_dialogs->printFile = m_data->root() + QStringLiteral("/printed.pdf");
    // false makes the scripted print dialog be cancelled.
    m_dialogs->printerChoices.enqueue(false);
    // A cancelled print returns false, writes no output file and shows no message.
    QVERIFY(!printReport(nullptr, prepare(Report::fromJson(kFixture))));
    QCOMPARE(m_dialogs->printDialogs, 1);
    QVERIFY(!QFile::exists(m_dialogs->printFile));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestReportEngine::printGoesToThePrinterChosen()
{
    m_dialogs->printFile = m_data->root() + QStringLiteral("/printed.pdf");
    // true accepts the print dialog, so the pages are printed to printFile.
    m_dialogs->printerChoices.enqueue(true);
    QVERIFY(printReport(nullptr, prepare(listReport(listLines(150)))));
    // value(0) gives a default offer if none was recorded, so the checks below still run and fail.
    const ui::ScriptedDialogs::PrinterOffer offer = m_dialogs->printerOffers.value(0);
    QCOMPARE(offer.copies, 1);
    QVERIFY(offer.allPages);
    // The printer is offered one copy of all pages under the template's report name.
    QCOMPARE(offer.documentName, QStringLiteral("Search Results"));
    const testing::PdfText pdf = testing::readPdfText(m_dialogs->printFile);
    QCOMPARE(pdf.pages.size(), 3);
    QVERIFY(near(pdf.pages[0].width(), 297, 0.2)); // landscape sheets
    // The title word appears only on the first sheet and the footer word on the last, as on the
    // prepared pages.
    QVERIFY(!pdf.find(0, QStringLiteral("Clients")).box.isNull());
    QVERIFY(pdf.find(1, QStringLiteral("Clients")).box.isNull());
    QVERIFY(!pdf.find(2, QStringLiteral("Printed")).box.isNull());
}

void TestReportEngine::previewOffersExactlyItsButtons()
{
    const PreparedReport prepared = prepare(Report::load(QStringLiteral(":/templates/rental_agreement.json")));
    // QVERIFY cannot be used inside the handler, which must return an int, so checks are gathered
    // here and verified after the preview closes.
    QStringList failures;
    // The queued handler runs when the next modal dialog is shown; it returns the dialog's result,
    // or 0 if the dialog is not a preview.
    m_dialogs->modalHandlers.enqueue([&failures](QDialog *dialog) {
        auto *preview = qobject_cast<TfrmReportPreview *>(dialog);
        if (!preview)
            return 0;
        QStringList buttons;
        for (const QToolButton *b : preview->findChildren<QToolButton *>())
            buttons.append(b->objectName() + QLatin1Char('=') + b->text());
        // Sorted so the comparison below does not depend on the order the buttons were created in.
        buttons.sort();
        auto expect = [&failures](bool ok, const char *what) {
            if (!ok)
                failures.append(QString::fromLatin1(what));
        };
        expect(buttons
                   == QStringList{QStringLiteral("btnClose=Close"), QStringLiteral("btnFullScreen=Full screen"),
                                  QStringLiteral("btnPdf=Save as PDF"), QStringLiteral("btnPrint=Print"),
                                  QStringLiteral("btnZoom=Zoom")},
               "buttons");
        expect(preview->windowTitle() == QLatin1String("Rental Agreement"), "title");
        expect(preview->windowState().testFlag(Qt::WindowMaximized), "maximised");
        // The page is drawn on screen: white paper with dark print on it.
        const QImage shot = preview->findChild<QWidget *>(QStringLiteral("pnlPages"))->grab().toImage();
        int white = 0;
        int dark = 0;
        // Every third pixel in each direction is sampled; the page counts as drawn with over 1000
        // pure-white samples and over 100 dark ones.
        for (int y = 0; y < shot.height(); y += 3) {
            for (int x = 0; x < shot.width(); x += 3) {
                const int lightness = shot.pixelColor(x, y).lightness();
                white += lightness == 255 ? 1 : 0;
                dark += lightness < 100 ? 1 : 0;
            }
        }
        expect(white > 1000 && dark > 100, "page drawn");
        // Zoom changes the scale of the pages; full screen toggles.
        preview->setZoom(TfrmReportPreview::ZoomMode::Factor, 2.0);
        // A zoom factor of 2 must give exactly twice the pixels per millimetre of factor 1.
        const double twice = preview->pixelsPerMm();
        preview->setZoom(TfrmReportPreview::ZoomMode::Factor, 1.0);
        expect(std::abs(twice - 2 * preview->pixelsPerMm()) < 1e-9, "zoom");
        auto *zoom = preview->findChild<QToolButton *>(QStringLiteral("btnZoom"));
        // The zoom button must carry a menu of at least five zoom choices.
        expect(zoom->menu() && zoom->menu()->actions().size() >= 5, "zoom menu");
        // The first click must enter full screen and the second leave it.
        preview->findChild<QToolButton *>(QStringLiteral("btnFullScreen"))->click();
        expect(preview->windowState().testFlag(Qt::WindowFullScreen), "full screen");
        preview->findChild<QToolButton *>(QStringLiteral("btnFullScreen"))->click();
        expect(!preview->windowState().testFlag(Qt::WindowFullScreen), "back from full screen");
        preview->findChild<QToolButton *>(QStringLiteral("btnClose"))->click();
        // Clicking Close ends the preview, so its result can be returned to the scripted dialogs.
        return preview->result();
    });
    showPreview(nullptr, prepared);
    // Exactly one modal dialog, the preview, must have been shown.
    QCOMPARE(m_dialogs->modalShown, QStringList{QStringLiteral("TfrmReportPreview")});
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char(','))));
}

void TestReportEngine::previewPrintsAndSavesTheSamePages()
{
    Report report = Report::fromJson(kFixture);
    report.textObject(QStringLiteral("txtValue")).setText(QStringLiteral("Bianchi"));
    const PreparedReport prepared = prepare(report);
    // The name is queued without an extension; the saved file is then looked up as this name plus
    // ".pdf".
    const QString saved = m_data->root() + QStringLiteral("/copy");
    m_dialogs->fileNames.enqueue(saved);
    m_dialogs->printFile = m_data->root() + QStringLiteral("/printed.pdf");
    m_dialogs->printerChoices.enqueue(true);
    // The handler clicks Save as PDF and then Print, so both run while the preview is open and use
    // the queued answers.
    m_dialogs->modalHandlers.enqueue([](QDialog *dialog) {
        dialog->findChild<QToolButton *>(QStringLiteral("btnPdf"))->click();
        dialog->findChild<QToolButton *>(QStringLiteral("btnPrint"))->click();
        return 0;
    });
    showPreview(nullptr, prepared);
    // One file request, filtered for PDF files, and one print dialog, with no messages, show both
    // actions ran once without errors.
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QVERIFY(m_dialogs->fileRequests[0].filter.contains(QLatin1String("*.pdf")));
    QCOMPARE(m_dialogs->printDialogs, 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    const QRectF box = item(prepared.pages[0], QStringLiteral("txtValue")).rect;
    // Both files must carry the text set on txtValue inside that object's rectangle, so saving and
    // printing produce the same page.
    QCOMPARE(testing::readPdfText(saved + QStringLiteral(".pdf")).textIn(0, box), QStringLiteral("Bianchi"));
    QCOMPARE(testing::readPdfText(m_dialogs->printFile).textIn(0, box), QStringLiteral("Bianchi"));
}

QTEST_MAIN(TestReportEngine)
#include "test_reportengine.moc"
