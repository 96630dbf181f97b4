/*
 * Drives the fleet planning board through its public widgets and checks what it shows, says,
 * paints, prints and opens, against a small desk of vehicles and agreements written to a temporary
 * folder before each test. The board's clock is pinned to kNow, so every agreement state is
 * computed against Thursday 10 December 2026. A test either opens its own non-modal board, kept in
 * m_board, or clicks a launcher or editor control and works on the modal board from inside a
 * handler queued on the scripted dialogs. The scripted dialogs also record messages, file-name
 * requests and modal windows, so no real dialog waits for a person. init builds the folder,
 * dialogs and windows in that order, and cleanup tears them down in the reverse order, releasing
 * the board first.
 */
#include "app/launcher.h"
#include "app/startup.h"
#include "planning/boardreport.h"
#include "planning/boardview.h"
#include "planning/planninghooks.h"
#include "planning/planningtexts.h"
#include "planning/planningwindow.h"
#include "records/layout.h"
#include "records/planningfiles.h"
#include "records/recordfile.h"
#include "support/pdfwords.h"
#include "support/planningdata.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/widgets/navigation.h"
#include "ui/widgets/picturebutton.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using testing::rentalRecord;
using testing::vehicleRecord;

namespace {

// Thursday 10 December 2026, ten in the morning: the board's now in every
// test, so the states do not depend on the day the tests run.
const QDateTime kNow(QDate(2026, 12, 10), QTime(10, 0));

// Text of the message expected when the record under a bar no longer holds the agreement the board
// read; compared whole, its line-break characters included.
const QString kChanged = QStringLiteral("The agreement has changed since the board was read.\n\r\n\rThe board is "
                                        "read again: choose the agreement once more.");

// The desk's files, written as an independent writer lays them out.
void writeDesk(const testing::TempDataFolder &data)
{
    // Five vehicles: four of type Car and one Van. AB 123 CD is stored with spaces, and its
    // agreement 1044 is written as ab-123-cd, yet the tests expect that agreement on the AB 123 CD
    // row.
    testing::writeFleet(data, vehicleRecord("Car", "Fiat", "Panda", "GX123ZZ")
                                  + vehicleRecord("Car", "Alfa Romeo", "Giulia", "AB 123 CD")
                                  + vehicleRecord("Van", "Ford", "Transit", "VN456AA")
                                  + vehicleRecord("Car", "Lancia", "Ypsilon", "LY777LY")
                                  + vehicleRecord("Car", "Toyota", "Yaris", "TY100TY"));
    // Eight 2026 records at positions 1 to 8, one case each against kNow: 1043 out, 1044 due back
    // today at 18:00, 1045 over but not checked in, 1046 and 1047 overlapping on LY777LY from the
    // 18th to the 20th, 1048 with a sixth argument and shown as returned, 1049 on a plate outside
    // the fleet, and 1050 with a pick-up year of two digits that cannot be read.
    testing::writeYear(data, QStringLiteral("2026"),
                       rentalRecord("1043", "GX123ZZ", "08/12/2026", "14/12/2026", "Rossi")
                           + rentalRecord("1044", "ab-123-cd", "05/12/2026 09:00", "10/12/2026 18:00", "Bianchi")
                           + rentalRecord("1045", "VN456AA", "01/12/2026", "07/12/2026", "Verdi")
                           + rentalRecord("1046", "LY777LY", "12/12/2026", "20/12/2026", "Neri")
                           + rentalRecord("1047", "LY777LY", "18/12/2026", "22/12/2026", "Gialli")
                           + rentalRecord("1048", "TY100TY", "01/12/2026", "04/12/2026", "Rosa", "12345")
                           + rentalRecord("1049", "ZZ999ZZ", "09/12/2026", "11/12/2026", "Blu")
                           + rentalRecord("1050", "GX123ZZ", "15/12/26", "18/12/2026", "Viola"));
    // A second year file of two records: 2027/1, written with spaces, crosses the year end and
    // shows as booked on the GX123ZZ row; 7 falls in October, outside the default period. Together
    // with 2026 this gives the ten agreements counted once both files are read.
    testing::writeYear(data, QStringLiteral("2027"),
                       rentalRecord("2027/1", "GX 123 ZZ", "28/12/2026", "03/01/2027", "Marrone")
                           + rentalRecord("7", "TY100TY", "01/10/2026", "05/10/2026", "Grigi"));
}

// Item texts in list order, so comparisons check the order as well; an empty list gives an empty
// QStringList.
QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int k = 0; k < list->count(); ++k)
        out << list->item(k)->text();
    return out;
}

} // namespace

// Each private slot is one test and each _data slot feeds the slot of the same name; QTest runs
// init before and cleanup after every test and every data row, so each starts from a fresh desk
// and fresh windows.
class TestPlanningWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheLauncherAndBothEditors_data();
    void opensFromTheLauncherAndBothEditors();
    void defaultPeriodAndMoves();
    void rowsSayWhatTheyShow_data();
    void rowsSayWhatTheyShow();
    void daysSayWhatTheyShow();
    void barsArePaintedInTheColourOfTheirState_data();
    void barsArePaintedInTheColourOfTheirState();
    void typeFilter();
    void freeFromTo();
    void freeFromToRefusesWhatItCannotRead_data();
    void freeFromToRefusesWhatItCannotRead();
    void problemsAreListed();
    void aYearFileThatCannotBeReadIsListed();
    void enterOpensTheAgreementAtItsPosition();
    void doubleClickOpensTheBarUnderTheMouse();
    void anAgreementChangedSinceTheReadingIsNotOpened();
    void aProblemLineOpensItsAgreement();
    void openedFromTheAgreementEditorLoadsIntoIt();
    void keyboardWalk();
    void savedAsPdf();
    void helpOpensTheBoardsTopic();
    void launcherLineCountsTheDay();
    void pictures();

private:
    // Opens a board owned by the fixture; returns null when the window is never exposed, so the
    // caller's QVERIFY fails instead of dereferencing it.
    planning::TfrmPlanning *openOwnBoard();
    // Primary windows are looked up by their class name.
    QWidget *launcher() const { return ui::primaryWindow(QStringLiteral("TfrmAvvio")); }
    QWidget *agreementEditor() const { return ui::primaryWindow(QStringLiteral("TfrmRent_Receipts")); }
    // Runs `during` while a board opened by `open` is shown, then lets it close.
    void withBoard(const std::function<void()> &open, const std::function<void(planning::TfrmPlanning *)> &during);
    // Index of a vehicle's cell for a day, or of its vehicle column when the day is invalid.
    static QModelIndex cell(planning::TfrmPlanning *board, const QString &plate, const QDate &day);

    // Recreated by init and deleted by cleanup for every test.
    testing::TempDataFolder *m_data = nullptr;
    // Stands in for message boxes, file dialogs and modal execution; tests queue answers on it and
    // read back what was asked.
    ui::ScriptedDialogs *m_dialogs = nullptr;
    QList<QWidget *> m_windows;
    // Set only by openOwnBoard; boards opened modally through withBoard are not held here.
    std::unique_ptr<planning::TfrmPlanning> m_board;
};

// Runs once before all tests: the clock must be set before any board or launcher line is computed,
// or states would follow the real date.
void TestPlanningWindow::initTestCase()
{
    app::prepareApplication(*qApp);
    planning::setClock([] { return kNow; });
}

// The desk's files are written before the windows are created, and the launcher is the window
// shown at the start of every test.
void TestPlanningWindow::init()
{
    m_data = new testing::TempDataFolder;
    writeDesk(*m_data);
    m_dialogs = new ui::ScriptedDialogs;
    m_windows = app::createWindows();
    ui::showPrimary(launcher());
}

// The board is parented to the launcher, so it is released before the windows are destroyed; the
// data folder goes last.
void TestPlanningWindow::cleanup()
{
    m_board.reset();
    app::destroyWindows(m_windows);
    delete m_dialogs;
    delete m_data;
}

// Non-modal so the call returns and the test can drive the board directly. The 1500 by 900 size
// gives the view room for the pixel and layout checks that follow.
planning::TfrmPlanning *TestPlanningWindow::openOwnBoard()
{
    m_board = std::make_unique<planning::TfrmPlanning>(launcher());
    m_board->setModal(false);
    m_board->showNormal();
    m_board->resize(1500, 900);
    if (!QTest::qWaitForWindowExposed(m_board.get()))
        return nullptr;
    return m_board.get();
}

// The handler must be queued before open runs, because open triggers the board's modal execution
// and the scripted dialogs take the next handler from the queue.
void TestPlanningWindow::withBoard(const std::function<void()> &open,
                                   const std::function<void(planning::TfrmPlanning *)> &during)
{
    bool seen = false;
    // seen is captured by reference and records whether the modal window was a board; during runs
    // only on a board.
    m_dialogs->modalHandlers.enqueue([&](QDialog *dialog) {
        auto *board = qobject_cast<planning::TfrmPlanning *>(dialog);
        seen = board != nullptr;
        if (board)
            during(board);
        // Returns what the board itself set, such as accepting when an agreement is opened or
        // reject, so the opener sees the same outcome as with a real modal loop.
        return dialog->result();
    });
    open();
    // Fails the calling test when the control showed no board at all.
    QVERIFY2(seen, "the planning board was not shown");
}

// Rows are searched in order by their displayed name; an unknown plate gives an invalid index.
QModelIndex TestPlanningWindow::cell(planning::TfrmPlanning *board, const QString &plate, const QDate &day)
{
    planning::BoardModel *model = board->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (planning::rowName(model->boardRow(r)) == plate)
            return model->index(r, day.isValid() ? planning::dayOf(day) - model->firstDay() + 1 : 0);
    }
    return {};
}

// Each row names the window class and the object name of the control that should open the board.
void TestPlanningWindow::opensFromTheLauncherAndBothEditors_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("launcher's line") << "TfrmAvvio"
                                     << "lnkOggi";
    QTest::newRow("launcher's picture") << "TfrmAvvio"
                                        << "imgPlanning";
    QTest::newRow("vehicle editor") << "TfrmFleet"
                                    << "cmdPlanning";
    QTest::newRow("agreement editor") << "TfrmRent_Receipts"
                                      << "cmdPlanning";
}

void TestPlanningWindow::opensFromTheLauncherAndBothEditors()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QWidget *opener = ui::primaryWindow(window);
    // Any opener other than the launcher is brought forward in the launcher's place first, so its
    // button is visible and clickable.
    if (opener != launcher())
        ui::switchPrimary(opener, launcher());
    auto *button = opener->findChild<ui::PictureButton *>(control);
    QVERIFY(button);
    // The opening controls show a pointing hand.
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    withBoard([button] { button->click(); },
              [opener](planning::TfrmPlanning *board) {
                  // The board remembers which window opened it; its title starts with a space.
                  QCOMPARE(board->caller(), opener);
                  QCOMPARE(board->windowTitle(), QStringLiteral(" Fleet planning board"));
                  // Six rows: the five fleet vehicles plus ZZ999ZZ, which appears only through
                  // agreement 1049.
                  QCOMPARE(board->model()->rowCount(), 6);
              });
    // The opener stays visible once the board has closed.
    QVERIFY(opener->isVisible());
}

// With kNow on Thursday 10 December, the default period starts a week back on 3 December and runs
// 36 days to 7 January: 29 December days plus 7 January days. Column count is 37, the days plus
// the vehicle column.
void TestPlanningWindow::defaultPeriodAndMoves()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    auto *period = board->findChild<QLabel *>(QStringLiteral("lblPeriod"));
    // The last week and the next four.
    QCOMPARE(board->model()->firstDay(), planning::dayOf(QDate(2026, 12, 3)));
    QCOMPARE(board->model()->days(), 36);
    QCOMPARE(period->text(), QStringLiteral("Thu 03/12/2026 to Thu 07/01/2027"));
    QCOMPARE(board->model()->columnCount(), 37);
    // Finds and clicks a named button; the QVERIFY returns only from the lambda.
    const auto press = [board](const char *name) {
        auto *b = board->findChild<QPushButton *>(QString::fromLatin1(name));
        QVERIFY(b);
        b->click();
    };
    const auto first = [board] { return planning::toDate(board->model()->firstDay()); };
    press("cmdNextDay");
    QCOMPARE(first(), QDate(2026, 12, 4));
    press("cmdNextWeek");
    QCOMPARE(first(), QDate(2026, 12, 11));
    // A month moves by calendar month: 11 December becomes 11 January. The three backward moves
    // then undo the three forward ones, back to 3 December.
    press("cmdNextMonth");
    QCOMPARE(first(), QDate(2027, 1, 11));
    press("cmdPrevMonth");
    press("cmdPrevWeek");
    press("cmdPrevDay");
    QCOMPARE(first(), QDate(2026, 12, 3));
    press("cmdPrevMonth");
    QCOMPARE(first(), QDate(2026, 11, 3));
    // The period keeps its 36 days rather than following the month: 3 November plus 35 days is 8
    // December (28 November days plus 8).
    QCOMPARE(period->text(), QStringLiteral("Tue 03/11/2026 to Tue 08/12/2026"));
    // Today restores both the default first day and the default length.
    press("cmdToday");
    QCOMPARE(first(), QDate(2026, 12, 3));
    QCOMPARE(board->model()->days(), 36);
}

// Expected vehicle-column summary per case. LY777LY is free on the 10th, so its summary names the
// next booking, then the clash between its two agreements. TY100TY's only agreement ended on the
// 4th, so it reads just free.
void TestPlanningWindow::rowsSayWhatTheyShow_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("summary");
    // clang-format off
    QTest::newRow("out")            << "GX123ZZ"   << "GX123ZZ, out until 14/12/2026, agreement 1043, Rossi";
    QTest::newRow("due back today") << "AB 123 CD" << "AB 123 CD, due back today at 18:00, agreement 1044, Bianchi";
    QTest::newRow("not checked in") << "VN456AA"   << "VN456AA, not checked in since 07/12/2026, agreement 1045, Verdi";
    QTest::newRow("booked, clash")  << "LY777LY"   << "LY777LY, free, booked from 12/12/2026, agreement 1046, Neri, clash of agreements 1046 and 1047";
    QTest::newRow("returned: free") << "TY100TY"   << "TY100TY, free";
    QTest::newRow("not in fleet")   << "ZZ999ZZ"   << "ZZ999ZZ, out until 11/12/2026, agreement 1049, Blu, not in the fleet";
    // clang-format on
}

// The summary is checked twice: as the model's AccessibleTextRole and as the Name the view's
// accessibility table reports for column 0 of that row.
void TestPlanningWindow::rowsSayWhatTheyShow()
{
    QFETCH(QString, plate);
    QFETCH(QString, summary);
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    const QModelIndex vehicle = cell(board, plate, QDate());
    QVERIFY(vehicle.isValid());
    QCOMPARE(vehicle.data(Qt::AccessibleTextRole).toString(), summary);
    // What a screen reader gets for the cell.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(board->view());
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface *read = table->tableInterface()->cellAt(vehicle.row(), 0);
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Name), summary);
}

// Day cells name the date and every agreement covering it.
void TestPlanningWindow::daysSayWhatTheyShow()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    QCOMPARE(cell(board, QStringLiteral("GX123ZZ"), QDate(2026, 12, 10)).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Thu 10/12/2026: agreement 1043, Rossi, 08/12/2026 to 14/12/2026, out now"));
    // The 20th is free for GX123ZZ: 1043 ended on the 14th and 1050's dates cannot be read, so it
    // has no bar.
    QCOMPARE(cell(board, QStringLiteral("GX123ZZ"), QDate(2026, 12, 20)).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Sun 20/12/2026: free"));
    // On the 19th both LY777LY agreements cover the day (12 to 20 and 18 to 22); each is described
    // in full and the two are joined by a semicolon.
    QCOMPARE(cell(board, QStringLiteral("LY777LY"), QDate(2026, 12, 19)).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Sat 19/12/2026: agreement 1046, Neri, 12/12/2026 to 20/12/2026, booked, clash; "
                            "agreement 1047, Gialli, 18/12/2026 to 22/12/2026, booked, clash"));
    // Column 8 is 10 December: the 3rd plus seven days, plus one for the vehicle column.
    QCOMPARE(board->model()->headerData(8, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Thu 10/12/2026"));
}

// Each row gives a cell, the lane within the row, and the fill expected there. A state's colour
// covers the whole bar: 1044 is due back today and is painted so on the 7th too.
void TestPlanningWindow::barsArePaintedInTheColourOfTheirState_data()
{
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("lane");
    QTest::addColumn<QColor>("colour");
    using records::AgreementState;
    const auto fill = [](AgreementState s) { return planning::stateLook(s).fill; };
    // clang-format off
    QTest::newRow("out now")        << "GX123ZZ"   << QDate(2026, 12, 11) << 0 << fill(AgreementState::Out);
    QTest::newRow("booked")         << "GX123ZZ"   << QDate(2026, 12, 30) << 0 << fill(AgreementState::Booked);
    QTest::newRow("due back today") << "AB 123 CD" << QDate(2026, 12, 7)  << 0 << fill(AgreementState::DueToday);
    QTest::newRow("not checked in") << "VN456AA"   << QDate(2026, 12, 5)  << 0 << fill(AgreementState::NotCheckedIn);
    QTest::newRow("returned")       << "TY100TY"   << QDate(2026, 12, 3)  << 0 << fill(AgreementState::Returned);
    // On the 15th only 1046 covers LY777LY and it sits in lane 0; on the 21st 1046 has ended and
    // 1047 sits in lane 1. Both bars take the clash fill.
    QTest::newRow("clash, first")   << "LY777LY"   << QDate(2026, 12, 15) << 0 << planning::clashFill();
    QTest::newRow("clash, second")  << "LY777LY"   << QDate(2026, 12, 21) << 1 << planning::clashFill();
    // On the 22nd GX123ZZ has no readable agreement, so the cell stays white.
    QTest::newRow("free day")       << "GX123ZZ"   << QDate(2026, 12, 22) << 0 << QColor(Qt::white);
    // clang-format on
}

// The cell is scrolled into view, the viewport grabbed, and the lane's band found inside the cell
// for the row's number of lanes.
void TestPlanningWindow::barsArePaintedInTheColourOfTheirState()
{
    QFETCH(QString, plate);
    QFETCH(QDate, day);
    QFETCH(int, lane);
    QFETCH(QColor, colour);
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    const QModelIndex index = cell(board, plate, day);
    QVERIFY(index.isValid());
    board->view()->scrollTo(index);
    const QRect where = board->view()->visualRect(index);
    const QImage picture = board->view()->viewport()->grab().toImage();
    const QRectF line = planning::BarDelegate::laneRect(where, lane, board->model()->boardRow(index.row()).lanes);
    // A hatched bar shows its colour between the hatching.
    bool found = false;
    // Scans along the lane's middle line, 4 pixels in from each edge, and stops at the first pixel
    // of exactly the expected colour. Points are scaled by the grab's device pixel ratio, because
    // the image is in device pixels.
    for (int dx = 4; dx < where.width() - 4 && !found; ++dx) {
        const QPoint p(where.left() + dx, int(line.center().y()));
        found = picture.pixelColor(p * picture.devicePixelRatio()) == colour;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("%1 on %2").arg(plate, day.toString())));
}

// The type list is All types followed by the fleet's types. Car keeps four rows, ZZ999ZZ, having
// no fleet type, drops out, and All types brings back six.
void TestPlanningWindow::typeFilter()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    auto *type = board->findChild<QComboBox *>(QStringLiteral("cboType"));
    QVERIFY(type);
    QStringList types;
    for (int k = 0; k < type->count(); ++k)
        types << type->itemText(k);
    QCOMPARE(types, (QStringList{QStringLiteral("All types"), QStringLiteral("Car"), QStringLiteral("Van")}));
    type->setCurrentIndex(2);
    QCOMPARE(board->model()->rowCount(), 1);
    QCOMPARE(planning::rowName(board->model()->boardRow(0)), QStringLiteral("VN456AA"));
    type->setCurrentIndex(1);
    QCOMPARE(board->model()->rowCount(), 4);
    // The filter holds across a refresh.
    board->findChild<QPushButton *>(QStringLiteral("cmdRefresh"))->click();
    QCOMPARE(type->currentText(), QStringLiteral("Car"));
    QCOMPARE(board->model()->rowCount(), 4);
    type->setCurrentIndex(0);
    QCOMPARE(board->model()->rowCount(), 6);
}

void TestPlanningWindow::freeFromTo()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    // The last day is typed with dots, yet the count line reports it as 13/12/2026.
    board->findChild<QLineEdit *>(QStringLiteral("txtFreeFrom"))->setText(QStringLiteral("11/12/2026"));
    board->findChild<QLineEdit *>(QStringLiteral("txtFreeTo"))->setText(QStringLiteral("13.12.2026"));
    board->findChild<QPushButton *>(QStringLiteral("cmdFree"))->click();
    auto *free = board->findChild<QListWidget *>(QStringLiteral("lstFree"));
    // For the 11th to the 13th, GX123ZZ is out under 1043 and LY777LY is booked from the 12th
    // under 1046, so three fleet vehicles remain. VN456AA is free but carries its not-checked-in
    // note; ZZ999ZZ, outside the fleet, is never offered.
    QCOMPARE(
        listTexts(free),
        (QStringList{QStringLiteral("AB 123 CD, Car, Alfa Romeo Giulia"), QStringLiteral("TY100TY, Car, Toyota Yaris"),
                     QStringLiteral("VN456AA, Van, Ford Transit (not checked in since 07/12/2026)")}));
    QCOMPARE(board->findChild<QLabel *>(QStringLiteral("lblFreeCount"))->text(),
             QStringLiteral("3 vehicles free from 11/12/2026 to 13/12/2026:"));
    // The type filter narrows the answer.
    board->findChild<QComboBox *>(QStringLiteral("cboType"))->setCurrentIndex(2);
    QCOMPARE(listTexts(free),
             QStringList{QStringLiteral("VN456AA, Van, Ford Transit (not checked in since 07/12/2026)")});
    board->findChild<QComboBox *>(QStringLiteral("cboType"))->setCurrentIndex(0);
    // A day on which every car is out.
    board->findChild<QLineEdit *>(QStringLiteral("txtFreeFrom"))->setText(QStringLiteral("15/12/2026"));
    board->findChild<QLineEdit *>(QStringLiteral("txtFreeTo"))->setText(QStringLiteral("15/12/2026"));
    QTest::keyClick(board->findChild<QLineEdit *>(QStringLiteral("txtFreeTo")), Qt::Key_Return);
    QCOMPARE(listTexts(free),
             (QStringList{QStringLiteral("AB 123 CD, Car, Alfa Romeo Giulia"),
                          QStringLiteral("GX123ZZ, Car, Fiat Panda (check agreement 1050: its dates cannot be read)"),
                          QStringLiteral("TY100TY, Car, Toyota Yaris"),
                          QStringLiteral("VN456AA, Van, Ford Transit (not checked in since 07/12/2026)")}));
    // Choosing a free vehicle shows its row.
    free->setCurrentRow(2);
    Q_EMIT free->itemActivated(free->item(2));
    QCOMPARE(planning::rowName(board->model()->boardRow(board->view()->currentIndex().row())),
             QStringLiteral("TY100TY"));
    QVERIFY(board->isVisible());

    // Each agreement that may hold a free vehicle says what is wrong with it.
    QFile year(m_data->file(QStringLiteral("2026.rnt")));
    QVERIFY(year.open(QIODevice::Append));
    year.write(rentalRecord("1051", "AB123CD", "16/12/2026", "14/12/2026", "Grigi")
               + rentalRecord("1052", "TY100TY", "15/12/2026", "", "Neri"));
    year.close();
    board->findChild<QPushButton *>(QStringLiteral("cmdRefresh"))->click();
    board->findChild<QPushButton *>(QStringLiteral("cmdFree"))->click();
    // 1051 is written AB123CD without spaces and still lands on AB 123 CD. Each vehicle's note
    // names the agreement to check and what is wrong with it.
    QCOMPARE(
        listTexts(free),
        (QStringList{QStringLiteral("AB 123 CD, Car, Alfa Romeo Giulia (check agreement 1051: its return is before its "
                                    "pick-up)"),
                     QStringLiteral("GX123ZZ, Car, Fiat Panda (check agreement 1050: its dates cannot be read)"),
                     QStringLiteral("TY100TY, Car, Toyota Yaris (check agreement 1052: a date is missing)"),
                     QStringLiteral("VN456AA, Van, Ford Transit (not checked in since 07/12/2026)")}));
}

// Each row gives the two fields and the single warning expected. A two-digit year is refused here,
// as it is in agreement 1050; 31/11/2026 is no date; and a reversed period has its own message.
void TestPlanningWindow::freeFromToRefusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("warning");
    const QString first = QStringLiteral("Enter the first day of the period (dd/mm/yyyy).");
    const QString last = QStringLiteral("Enter the last day of the period (dd/mm/yyyy).");
    QTest::newRow("empty") << ""
                           << "13/12/2026" << first;
    QTest::newRow("two-digit year") << "11/12/26"
                                    << "13/12/2026" << first;
    QTest::newRow("no last day") << "11/12/2026"
                                 << "" << last;
    QTest::newRow("31 November") << "11/12/2026"
                                 << "31/11/2026" << last;
    QTest::newRow("the wrong way round") << "13/12/2026"
                                         << "11/12/2026"
                                         << "The last day of the period is before the first one.";
}

void TestPlanningWindow::freeFromToRefusesWhatItCannotRead()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, warning);
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    board->findChild<QLineEdit *>(QStringLiteral("txtFreeFrom"))->setText(from);
    board->findChild<QLineEdit *>(QStringLiteral("txtFreeTo"))->setText(to);
    // Cleared just before the click, so only this question's messages are counted: exactly one
    // warning, and the free list stays empty.
    m_dialogs->clear();
    board->findChild<QPushButton *>(QStringLiteral("cmdFree"))->click();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().kind, ui::MessageKind::Warning);
    QCOMPARE(m_dialogs->lastText(), warning);
    QCOMPARE(board->findChild<QListWidget *>(QStringLiteral("lstFree"))->count(), 0);
}

// The problem list holds one line per vehicle outside the fleet, with its agreement count, and one
// per agreement whose dates cannot be read. The second line gives the year, the record position
// and the raw text.
void TestPlanningWindow::problemsAreListed()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    QCOMPARE(listTexts(board->findChild<QListWidget *>(QStringLiteral("lstProblems"))),
             (QStringList{QStringLiteral("ZZ999ZZ is not in the vehicle fleet (1 agreement)."),
                          QStringLiteral("Agreement 1050 (2026, record 8), Viola, GX123ZZ: the pick-up date cannot be "
                                         "read (\"15/12/26\").")}));
    // The vehicle's own list names the agreement to check as well.
    board->view()->setCurrentIndex(cell(board, QStringLiteral("GX123ZZ"), QDate()));
    // Selecting GX123ZZ's vehicle cell fills its side list: readable agreements first, 1043 then
    // 2027/1, and 1050 last, marked dates to check.
    QCOMPARE(listTexts(board->findChild<QListWidget *>(QStringLiteral("lstAgreements"))),
             (QStringList{QStringLiteral("Agreement 1043, Rossi, 08/12/2026 to 14/12/2026, out now"),
                          QStringLiteral("Agreement 2027/1, Marrone, 28/12/2026 to 03/01/2027, booked"),
                          QStringLiteral("Agreement 1050, Viola, dates to check")}));
}

void TestPlanningWindow::aYearFileThatCannotBeReadIsListed()
{
    // The launcher's line of the day reads every year file into the shared
    // index in the background: once it is done, what it read is forgotten,
    // so that the board has to read 2027's file itself.
    auto *avvio = qobject_cast<app::TfrmAvvio *>(launcher());
    QSignalSpy ready(avvio, &app::TfrmAvvio::dayLineReady);
    avvio->updateDayLine();
    QVERIFY(ready.wait(5000));
    // The result is ignored; the pause only lets such a pending recount finish before the index is
    // cleared below.
    ready.wait(300); // a count asked for meanwhile
    // Another copy of the program holds 2027's file; a partial record ends
    // 2026's.
    records::RecordFile::setLockWait(std::chrono::milliseconds(100));
    // Appends 300 bytes to the 2026 file after its eight records.
    QByteArray file = testing::readFile(m_data->file(QStringLiteral("2026.rnt")));
    testing::writeFile(m_data->file(QStringLiteral("2026.rnt")), file + QByteArray(300, 'z'));
    // Opening the 2027 file here holds it, so the board's own open of that file fails on the lock.
    auto holder = std::make_unique<records::RecordFile>(m_data->path(QStringLiteral("2027.rnt")),
                                                        records::kAgreementRecordLength);
    // Emptied so the board cannot reuse agreements the launcher read and must open each file
    // itself.
    records::agreementIndex().clear();
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    const QStringList problems = listTexts(board->findChild<QListWidget *>(QStringLiteral("lstProblems")));
    // The lock is reported first in the problem list.
    QVERIFY2(problems.first().startsWith(QStringLiteral("The agreements of 2027 could not be read (locked by another "
                                                        "program")),
             qPrintable(problems.first()));
    // 2026 is still read: its eight records appear, 1043 included, and the appended bytes do not
    // add a ninth.
    QCOMPARE(cell(board, QStringLiteral("GX123ZZ"), QDate()).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("GX123ZZ, out until 14/12/2026, agreement 1043, Rossi"));
    QCOMPARE(board->model()->board()->agreements->agreementCount(), std::size_t(8));
    // Freed, the file is read at Refresh.
    holder->close();
    holder.reset();
    board->findChild<QPushButton *>(QStringLiteral("cmdRefresh"))->click();
    QVERIFY(!listTexts(board->findChild<QListWidget *>(QStringLiteral("lstProblems")))
                 .first()
                 .startsWith(QStringLiteral("The agreements of 2027")));
    QCOMPARE(board->model()->board()->agreements->agreementCount(), std::size_t(10));
    records::RecordFile::setLockWait(std::chrono::seconds(5));
}

void TestPlanningWindow::enterOpensTheAgreementAtItsPosition()
{
    // From the keyboard: the day's line reached, pressed with Space.
    auto *line = launcher()->findChild<ui::PictureButton *>(QStringLiteral("lnkOggi"));
    launcher()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(launcher()));
    line->setFocus(Qt::TabFocusReason);
    // Space on the focused line opens the board modally. Inside, the current cell is set to AB 123
    // CD on the 9th, which lies in 1044; Return opens that agreement and closes the board.
    withBoard([line] { QTest::keyClick(line, Qt::Key_Space); },
              [this](planning::TfrmPlanning *board) {
                  const QModelIndex day = cell(board, QStringLiteral("AB 123 CD"), QDate(2026, 12, 9));
                  board->view()->setFocus();
                  board->view()->setCurrentIndex(day);
                  QTest::keyClick(board->view(), Qt::Key_Return);
                  QVERIFY(!board->isVisible());
              });
    // The editor replaces the launcher and is loaded with 1044 at its position, 2 in the 2026
    // file, with the year in its title.
    QWidget *editor = agreementEditor();
    QVERIFY(editor->isVisible());
    QVERIFY(!launcher()->isVisible());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("2"));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblFile"))->text(), m_data->file(QStringLiteral("2026.rnt")));
    QCOMPARE(editor->windowTitle(), QStringLiteral(" Carvello - Rental Agreements for the year 2026"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtNumber"))->text(), QStringLiteral("1044"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtName"))->text(), QStringLiteral("Bianchi"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtReturnTime"))->text(), QStringLiteral("18:00"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtCompany01"))->text(), QStringLiteral("Rent"));
    // Closed, the editor hands back to the launcher with the keyboard on the
    // line it left from, not on whatever the window system picked meanwhile.
    editor->close();
    QTRY_VERIFY(launcher()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(launcher()));
    QTRY_COMPARE(QApplication::focusWidget(), line);
}

// Opened from the vehicle editor. A double click on GX123ZZ's 30 December cell hits 2027/1, record
// 1 of the 2027 file, and the editor replaces the vehicle editor.
void TestPlanningWindow::doubleClickOpensTheBarUnderTheMouse()
{
    QWidget *fleet = ui::primaryWindow(QStringLiteral("TfrmFleet"));
    ui::switchPrimary(fleet, launcher());
    auto *button = fleet->findChild<ui::PictureButton *>(QStringLiteral("cmdPlanning"));
    withBoard([button] { button->click(); },
              [this](planning::TfrmPlanning *board) {
                  board->resize(1500, 900);
                  const QModelIndex day = cell(board, QStringLiteral("GX123ZZ"), QDate(2026, 12, 30));
                  board->view()->scrollTo(day);
                  const QRect r = board->view()->visualRect(day);
                  QTest::mouseDClick(board->view()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
              });
    QWidget *editor = agreementEditor();
    QVERIFY(editor->isVisible());
    QVERIFY(!fleet->isVisible());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("1"));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblFile"))->text(), m_data->file(QStringLiteral("2027.rnt")));
    QCOMPARE(editor->windowTitle(), QStringLiteral(" Carvello - Rental Agreements for the year 2027"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtNumber"))->text(), QStringLiteral("2027/1"));
    // A save now overwrites that record: nothing else is asked of it.
    m_dialogs->clear();
    editor->findChild<QLineEdit *>(QStringLiteral("txtOdoIn"))->setText(QStringLiteral("5000"));
    editor->findChild<ui::PictureButton *>(QStringLiteral("cmdSalva"))->click();
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Changes to record saved successfully."));
    const QByteArray file = testing::readFile(m_data->file(QStringLiteral("2027.rnt")));
    QCOMPARE(file.size(), qsizetype(2 * records::kAgreementRecordLength));
    QCOMPARE(testing::fieldBytes(records::agreementLayout(), file.left(records::kAgreementRecordLength), "OdoIn"),
             QByteArray("5000"));
}

// Between the board's reading and the open, record 1 of 2026 is replaced by 1099. Pressing Enter
// on a 1043 cell then warns, keeps the board open and rereads it, so the row now shows 1099.
// reject closes the board without opening the editor, and the launcher stays shown.
void TestPlanningWindow::anAgreementChangedSinceTheReadingIsNotOpened()
{
    auto *button = launcher()->findChild<ui::PictureButton *>(QStringLiteral("lnkOggi"));
    withBoard([button] { button->click(); },
              [this](planning::TfrmPlanning *board) {
                  // Another desk overwrites record 1 with another agreement.
                  QByteArray file = testing::readFile(m_data->file(QStringLiteral("2026.rnt")));
                  file.replace(0, records::kAgreementRecordLength,
                               testing::rentalRecord("1099", "GX123ZZ", "08/12/2026", "14/12/2026", "Rossi"));
                  testing::writeFile(m_data->file(QStringLiteral("2026.rnt")), file);
                  m_dialogs->clear();
                  board->view()->setCurrentIndex(cell(board, QStringLiteral("GX123ZZ"), QDate(2026, 12, 10)));
                  QTest::keyClick(board->view(), Qt::Key_Enter);
                  QCOMPARE(m_dialogs->lastText(), kChanged);
                  QVERIFY(board->isVisible());
                  // Read again: the bar is the new agreement now.
                  QCOMPARE(cell(board, QStringLiteral("GX123ZZ"), QDate()).data(Qt::AccessibleTextRole).toString(),
                           QStringLiteral("GX123ZZ, out until 14/12/2026, agreement 1099, Rossi"));
                  board->reject();
              });
    QVERIFY(launcher()->isVisible());
    QVERIFY(!agreementEditor()->isVisible());
}

// Row 1 of the problem list is agreement 1050. Return opens it at position 8, and the editor shows
// the pick-up date exactly as stored, 15/12/26.
void TestPlanningWindow::aProblemLineOpensItsAgreement()
{
    auto *button = launcher()->findChild<ui::PictureButton *>(QStringLiteral("imgPlanning"));
    withBoard([button] { button->click(); },
              [](planning::TfrmPlanning *board) {
                  auto *problems = board->findChild<QListWidget *>(QStringLiteral("lstProblems"));
                  problems->setFocus();
                  problems->setCurrentRow(1);
                  QTest::keyClick(problems, Qt::Key_Return);
              });
    QWidget *editor = agreementEditor();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("8"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtPickUpDate"))->text(), QStringLiteral("15/12/26"));
}

// The editor is pointed at the 2027 file and has an unsaved name typed in. Choosing LY777LY on the
// 21st, where only 1047 lies, loads record 5 of the 2026 file into that same editor, and the typed
// name is replaced by the record's.
void TestPlanningWindow::openedFromTheAgreementEditorLoadsIntoIt()
{
    QWidget *editor = agreementEditor();
    editor->findChild<QLabel *>(QStringLiteral("lblFile"))->setText(m_data->file(QStringLiteral("2027.rnt")));
    ui::switchPrimary(editor, launcher());
    editor->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("typed, not saved"));
    auto *button = editor->findChild<ui::PictureButton *>(QStringLiteral("cmdPlanning"));
    withBoard([button] { button->click(); },
              [this](planning::TfrmPlanning *board) {
                  board->view()->setCurrentIndex(cell(board, QStringLiteral("LY777LY"), QDate(2026, 12, 21)));
                  QTest::keyClick(board->view(), Qt::Key_Return);
              });
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblFile"))->text(), m_data->file(QStringLiteral("2026.rnt")));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QStringLiteral("5"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("txtName"))->text(), QStringLiteral("Gialli"));
}

// On activation the view has focus at cell (0, 0). Down then Right reach (1, 1), and row 1 is
// GX123ZZ, as the side list's label shows.
void TestPlanningWindow::keyboardWalk()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(board));
    QCOMPARE(QApplication::focusWidget(), board->view());
    QCOMPARE(board->view()->currentIndex(), board->model()->index(0, 0));
    // Arrows walk the cells; the side list follows the current vehicle.
    QTest::keyClick(board->view(), Qt::Key_Down);
    QTest::keyClick(board->view(), Qt::Key_Right);
    QCOMPARE(board->view()->currentIndex(), board->model()->index(1, 1));
    QCOMPARE(board->findChild<QLabel *>(QStringLiteral("lblAgreements"))->text(),
             QStringLiteral("Agreements of GX123ZZ in the period"));
    // Tab leaves the board for the free question, and on to the lists.
    QStringList order;
    // Six Tab presses, recording the object name focused after each.
    for (int k = 0; k < 6; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order,
             (QStringList{QStringLiteral("txtFreeFrom"), QStringLiteral("txtFreeTo"), QStringLiteral("cmdFree"),
                          QStringLiteral("lstFree"), QStringLiteral("lstAgreements"), QStringLiteral("lstProblems")}));
    // Enter on a focused button presses it.
    auto *next = board->findChild<QPushButton *>(QStringLiteral("cmdNextWeek"));
    // Return on a focused button clicks it: 3 December plus a week is the 10th.
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    QCOMPARE(planning::toDate(board->model()->firstDay()), QDate(2026, 12, 10));
    // Escape closes the board.
    QTest::keyClick(board, Qt::Key_Escape);
    QVERIFY(!board->isVisible());
}

void TestPlanningWindow::savedAsPdf()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    const QString pdf = m_data->root() + QStringLiteral("/board.pdf");
    // The queued name answers the board's save request, so the PDF is written there without a
    // dialog. The name the board proposes carries the period's first day.
    m_dialogs->fileNames.enqueue(pdf);
    board->findChild<QPushButton *>(QStringLiteral("cmdPdf"))->click();
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(m_dialogs->fileRequests.first().proposedName, QStringLiteral("Planning board 2026-12-03.pdf"));
    const testing::PdfText text = testing::readPdfText(pdf);
    // One page, 297 by 210: A4 in landscape, checked to half a unit.
    QCOMPARE(text.pages.size(), 1);
    // Landscape A4.
    QVERIFY(qAbs(text.pages.first().width() - 297) < 0.5);
    QVERIFY(qAbs(text.pages.first().height() - 210) < 0.5);
    QString all;
    // Page 0's words are joined with spaces, then each expected word is searched in the result.
    for (const testing::PdfWord &w : text.onPage(0))
        all += w.text + QLatin1Char(' ');
    for (const char *word : {"FLEET", "PLANNING", "BOARD", "03/12/2026", "07/01/2027", "GX123ZZ", "ZZ999ZZ", "Rossi",
                             "1043", "Marrone", "Gialli", "1047", "Clash", "Booked", "Returned"})
        QVERIFY2(all.contains(QString::fromLatin1(word)), word);
    // The plates stand in the vehicle column, top to bottom in board order.
    QVERIFY(text.find(0, QStringLiteral("AB")).box.top() < text.find(0, QStringLiteral("GX123ZZ")).box.top());
    QVERIFY(text.find(0, QStringLiteral("GX123ZZ")).box.left() < 50);
    // The bar of 1043 starts on the 8th: the sixth of 36 day columns.
    const double dayWidth = (297 - 16 - 45) / 36.0;
    const double left = 8 + 45 + 5 * dayWidth;
    const testing::PdfWord rossi = text.find(0, QStringLiteral("Rossi"));
    QVERIFY2(qAbs(rossi.box.left() - left) < 2.5, qPrintable(QString::number(rossi.box.left())));
}

void TestPlanningWindow::helpOpensTheBoardsTopic()
{
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    m_dialogs->clear();
    QString title;
    // The queued handler reads the help window's title label and returns 0 to close it.
    m_dialogs->modalHandlers.enqueue([&title](QDialog *dialog) {
        if (const auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblTitolo")))
            title = label->text();
        return 0;
    });
    board->findChild<QPushButton *>(QStringLiteral("cmdHelp"))->click();
    // The help is the only modal window shown, and it opens on the board's topic.
    QCOMPARE(m_dialogs->modalShown, QStringList{QStringLiteral("TfrmGuida")});
    QCOMPARE(title, QStringLiteral("Fleet Planning Board (Tabellone della flotta)"));
}

void TestPlanningWindow::launcherLineCountsTheDay()
{
    auto *avvio = qobject_cast<app::TfrmAvvio *>(launcher());
    auto *line = avvio->findChild<ui::PictureButton *>(QStringLiteral("lnkOggi"));
    QSignalSpy ready(avvio, &app::TfrmAvvio::dayLineReady);
    avvio->updateDayLine();
    QVERIFY(ready.wait(5000));
    // Counted against 10 December: out are 1043 and 1049; due back is 1044; not checked in is
    // 1045; the clash is 1046 with 1047; and the two to check match the problem list's two lines.
    // The same text is the button's hint and its accessible name.
    const QString expected =
        QStringLiteral("Today 10/12/2026: 2 vehicles out \u00B7 1 due back \u00B7 1 not checked in "
                       "\u00B7 1 clash \u00B7 2 to check");
    QCOMPARE(line->hint(), expected);
    QCOMPARE(line->accessibleName(), expected);
    // The line follows the files when the launcher comes back.
    testing::writeYear(*m_data, QStringLiteral("2025"),
                       rentalRecord("9", "TY100TY", "09/12/2026", "12/12/2026", "Ocra"));
    QWidget *clients = ui::primaryWindow(QStringLiteral("TfrmClients"));
    // Switching to the clients window and back shows the launcher again, which recounts; the spy
    // waits for the new line.
    ui::switchPrimary(clients, launcher());
    ui::switchPrimary(launcher(), clients);
    QVERIFY(ready.wait(5000));
    QCOMPARE(line->hint(), QStringLiteral("Today 10/12/2026: 3 vehicles out \u00B7 1 due back \u00B7 1 not checked in "
                                          "\u00B7 1 clash \u00B7 2 to check"));
}

void TestPlanningWindow::pictures()
{
    // Writes pictures only when the variable names a folder; otherwise the test is skipped.
    const QString folder = qEnvironmentVariable("CARVELLO_TEST_OUTPUT");
    if (folder.isEmpty())
        QSKIP("CARVELLO_TEST_OUTPUT names no folder for the pictures");
    planning::TfrmPlanning *board = openOwnBoard();
    QVERIFY(board);
    // Sized and given a moment to lay out, with a clash cell selected, before the grab. The PDF is
    // saved straight from the model, without the board's dialog.
    board->resize(1600, 900);
    QTest::qWait(50);
    board->view()->setCurrentIndex(cell(board, QStringLiteral("LY777LY"), QDate(2026, 12, 19)));
    board->grab().save(folder + QStringLiteral("/planning_board.png"));
    planning::saveBoardPdf(*board->model(), folder + QStringLiteral("/planning_board.pdf"));
    // The launcher is shown again, sized and given time to settle before its picture is taken.
    ui::showPrimary(launcher());
    launcher()->resize(1366, 768);
    QTest::qWait(300);
    launcher()->grab().save(folder + QStringLiteral("/launcher.png"));
}

// Creates the application object and runs every test slot; the moc include is needed because the
// Q_OBJECT class is declared in this source.
QTEST_MAIN(TestPlanningWindow)
#include "test_planningwindow.moc"
