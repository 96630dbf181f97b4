/*
 * Shows the fleet planning board: a grid of vehicles by day with agreement bars, buttons that move
 * the period, a type filter, a colour legend, and side lists of free vehicles, of the current
 * vehicle's agreements and of problems to check. refresh reads the board as of the current moment
 * and gives it to the model that the view shares. showBoard then sets the period and keeps the
 * selected vehicle and column. Each side-list line stores its kind and indices in item data roles,
 * so itemChosen can open a bar or an agreement, or select a vehicle. Opening an agreement first
 * rereads its record and checks it still matches, then closes the window and hands the target to
 * the installed agreement opener.
 */
#include "planning/planningwindow.h"

#include "planning/boardreport.h"
#include "planning/boardview.h"
#include "planning/planninghooks.h"
#include "planning/planningtexts.h"
#include "records/browse.h"
#include "records/datafolder.h"
#include "records/layout.h"
#include "records/planningfiles.h"
#include "records/recordfile.h"
#include "records/recordfiles.h"
#include "records/textutil.h"
#include "ui/dialogs/dialogs.h"
#include "ui/editor/editorengine.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace planning {

namespace {

// Item 0 of the type combo; choosing it (index 0) means no type filter in cboTypeChange and
// fillTypes.
const QString kAllTypes = QStringLiteral("All types");
// Shown by openAgreement when the record at the planned position no longer matches the board; the
// board is then read again.
const QString kChanged = QStringLiteral("The agreement has changed since the board was read.\n\r\n\rThe board is "
                                        "read again: choose the agreement once more.");
// Warnings of cmdFreeClick, one per failing check, each followed by focus on the field to correct.
const QString kFreeFromMissing = QStringLiteral("Enter the first day of the period (dd/mm/yyyy).");
const QString kFreeToMissing = QStringLiteral("Enter the last day of the period (dd/mm/yyyy).");
const QString kFreeOrder = QStringLiteral("The last day of the period is before the first one.");

// What a line of the side lists stands for.
enum ItemKind { BarItem = 1, AgreementItem, RowItem };
// Data roles of side-list items: the kind as an int, then two indices as qulonglong. A BarItem
// uses first as a bar index, an AgreementItem uses file and entry, and a RowItem uses a board row
// index. Placeholder lines carry no kind, so it reads as 0, which matches no ItemKind because
// BarItem starts at 1.
constexpr int kKindRole = Qt::UserRole;
constexpr int kFirstRole = Qt::UserRole + 1;
constexpr int kSecondRole = Qt::UserRole + 2;

// Uses the text as the accessible name when the hint is empty, as for Help and Close. Auto-default
// lets Enter press the focused button.
QPushButton *makeButton(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint.isEmpty() ? text : hint);
    button->setAutoDefault(true);
    return button;
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(ui::windowFont(QStringLiteral("Verdana"), 12, bold));
    return label;
}

// Word wrap with non-uniform item sizes lets long lines, such as a free vehicle followed by its
// check notes, grow taller instead of being cut.
QListWidget *makeList(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    list->setFont(ui::windowFont(QStringLiteral("Verdana"), 11));
    list->setWordWrap(true);
    list->setUniformItemSizes(false);
    return list;
}

// The tooltip repeats the text so a line cut by the fixed-width panel can still be read. Indices
// are stored as qulonglong so std::size_t values fit in the QVariant.
QListWidgetItem *addItem(QListWidget *list, const QString &text, ItemKind kind, std::size_t first,
                         std::size_t second = 0)
{
    auto *item = new QListWidgetItem(text, list);
    item->setData(kKindRole, int(kind));
    item->setData(kFirstRole, QVariant::fromValue(qulonglong(first)));
    item->setData(kSecondRole, QVariant::fromValue(qulonglong(second)));
    item->setToolTip(text);
    return item;
}

// Upper-cases only the first character, so barText's "agreement 1043, Rossi, ..." becomes
// "Agreement 1043, Rossi, ..." in the list; an empty text is returned unchanged.
QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

void openBoard(QWidget *caller) { ui::runUseWindow(new TfrmPlanning(caller)); }

// The model and view are parented to the window; the board itself is read later, in formShow, not
// here.
TfrmPlanning::TfrmPlanning(QWidget *caller)
    : ui::UseWindow({QStringLiteral("TfrmPlanning"), QStringLiteral(" Fleet planning board"), QColor(0xC8, 0xD6, 0xE3),
                     QColor(0xF4, 0xF8, 0xFC), true, false},
                    caller),
      m_model(new BoardModel(this)),
      m_view(new BoardView(this))
{
    setFont(ui::windowFont(QStringLiteral("Verdana"), 12));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 10, 12, 10);
    main->setSpacing(8);

    // Title and the moment the states are computed for.
    auto *top = new QHBoxLayout;
    m_title = makeLabel(QStringLiteral("lblTitle"), QStringLiteral("FLEET PLANNING BOARD"), this, true);
    m_title->setFont(ui::windowFont(QStringLiteral("Verdana"), 18, true));
    m_title->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    m_asOf = makeLabel(QStringLiteral("lblAsOf"), QString(), this);
    m_asOf->setStyleSheet(QStringLiteral("color: #33475F;"));
    top->addWidget(m_title);
    top->addStretch(1);
    top->addWidget(m_asOf);
    main->addLayout(top);

    // The period and the type filter.
    auto *period = new QHBoxLayout;
    period->setSpacing(6);
    // Pairs each navigation button with its member handler; the loop creates and connects them in
    // table order, which is also their left-to-right order.
    struct Move {
        const char *name;
        const char *text;
        const char *hint;
        void (TfrmPlanning::*handler)();
    };
    // clang-format off
    const Move moves[] = {
        {"cmdPrevMonth", "\u00AB Month", "Show one month earlier", &TfrmPlanning::cmdPrevMonthClick},
        {"cmdPrevWeek",  "\u2039 Week",  "Show one week earlier",  &TfrmPlanning::cmdPrevWeekClick},
        {"cmdPrevDay",   "\u2039 Day",   "Show one day earlier",   &TfrmPlanning::cmdPrevDayClick},
        {"cmdToday",     "Today",        "Show the period around today", &TfrmPlanning::cmdTodayClick},
        {"cmdNextDay",   "Day \u203A",   "Show one day later",     &TfrmPlanning::cmdNextDayClick},
        {"cmdNextWeek",  "Week \u203A",  "Show one week later",    &TfrmPlanning::cmdNextWeekClick},
        {"cmdNextMonth", "Month \u00BB", "Show one month later",   &TfrmPlanning::cmdNextMonthClick},
    };
    // clang-format on
    for (const Move &m : moves) {
        // Names are plain ASCII, while texts and hints go through UTF-8 for the arrow and
        // guillemet characters.
        QPushButton *b =
            makeButton(QString::fromLatin1(m.name), QString::fromUtf8(m.text), QString::fromUtf8(m.hint), this);
        connect(b, &QPushButton::clicked, this, m.handler);
        period->addWidget(b);
    }
    m_period = makeLabel(QStringLiteral("lblPeriod"), QString(), this, true);
    m_period->setStyleSheet(QStringLiteral("color: #1F3A5F; padding-left: 10px;"));
    period->addWidget(m_period);
    period->addStretch(1);
    auto *typeLabel = makeLabel(QStringLiteral("lblType"), QStringLiteral("Type of vehicle:"), this);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("cboType"));
    m_type->setAccessibleName(QStringLiteral("Type of vehicle shown"));
    m_type->setMinimumWidth(180);
    typeLabel->setBuddy(m_type);
    connect(m_type, &QComboBox::currentIndexChanged, this, &TfrmPlanning::cboTypeChange);
    period->addWidget(typeLabel);
    period->addWidget(m_type);
    main->addLayout(period);

    // The legend: the colours the bars are painted in.
    auto *legend = new QHBoxLayout;
    legend->setSpacing(6);
    // Each legend entry is a small swatch filled with the colour and bordered by the same colour
    // darkened by factor 1.7, plus a label. Both get object names built from the given name, "shp"
    // and "lbl" prefixed.
    const auto addLegend = [this, legend](const QString &name, const QColor &fill, const QString &text) {
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("shp") + name);
        swatch->setFixedSize(22, 14);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid %2;").arg(fill.name(), fill.darker(170).name()));
        swatch->setAccessibleName(text);
        auto *label = makeLabel(QStringLiteral("lbl") + name, text, this);
        label->setFont(ui::windowFont(QStringLiteral("Verdana"), 11));
        legend->addWidget(swatch);
        legend->addWidget(label);
        legend->addSpacing(10);
    };
    for (const StateLook &look : stateLooks()) {
        // Spaces and commas are removed from the legend text to form the object name, so a legend
        // "Out, late" gives "shpOutlate" and "lblOutlate".
        QString name = QString::fromUtf8(look.legend);
        name.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        addLegend(name, look.fill, QString::fromUtf8(look.legend));
    }
    // The clash swatch follows every state swatch, so it is last in the legend.
    addLegend(QStringLiteral("Clash"), clashFill(), clashLegend());
    legend->addStretch(1);
    main->addLayout(legend);

    // The board and, beside it, the questions and lists.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    // The delegate paints bars from the same model. A chosen bar opens its agreement, a model
    // reset refits the rows, and a change of current row refills the agreements list.
    m_view->setModel(m_model);
    m_view->setItemDelegate(new BarDelegate(m_model, m_view));
    connect(m_view, &BoardView::barChosen, this, &TfrmPlanning::openBar);
    connect(m_model, &QAbstractItemModel::modelReset, m_view, &BoardView::fitRows);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmPlanning::fillAgreementsOfRow);
    middle->addWidget(m_view, 1);

    // Fixed width keeps the board taking all extra space; long side-list lines wrap instead of
    // widening the panel.
    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("panSide"));
    side->setFixedWidth(360);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(6);
    sideLayout->addWidget(makeLabel(QStringLiteral("lblFree"), QStringLiteral("Which vehicles are free?"), side, true));
    auto *freeRow = new QGridLayout;
    auto *fromLabel = makeLabel(QStringLiteral("lblFreeFrom"), QStringLiteral("From:"), side);
    auto *toLabel = makeLabel(QStringLiteral("lblFreeTo"), QStringLiteral("to:"), side);
    m_freeFrom = new QLineEdit(side);
    m_freeFrom->setObjectName(QStringLiteral("txtFreeFrom"));
    m_freeFrom->setAccessibleName(QStringLiteral("Free from (first day)"));
    m_freeFrom->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    m_freeFrom->setMaxLength(10);
    m_freeTo = new QLineEdit(side);
    m_freeTo->setObjectName(QStringLiteral("txtFreeTo"));
    m_freeTo->setAccessibleName(QStringLiteral("Free to (last day)"));
    m_freeTo->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    m_freeTo->setMaxLength(10);
    fromLabel->setBuddy(m_freeFrom);
    toLabel->setBuddy(m_freeTo);
    auto *cmdFree = makeButton(QStringLiteral("cmdFree"), QStringLiteral("Find"),
                               QStringLiteral("Find the vehicles free for the whole period"), side);
    connect(cmdFree, &QPushButton::clicked, this, &TfrmPlanning::cmdFreeClick);
    // Enter in the first field only moves on to the second; Enter in the second runs the search.
    connect(m_freeFrom, &QLineEdit::returnPressed, this, [this] { m_freeTo->setFocus(Qt::OtherFocusReason); });
    connect(m_freeTo, &QLineEdit::returnPressed, this, &TfrmPlanning::cmdFreeClick);
    freeRow->addWidget(fromLabel, 0, 0);
    freeRow->addWidget(m_freeFrom, 0, 1);
    freeRow->addWidget(toLabel, 0, 2);
    freeRow->addWidget(m_freeTo, 0, 3);
    freeRow->addWidget(cmdFree, 1, 3);
    sideLayout->addLayout(freeRow);
    m_freeCount = makeLabel(QStringLiteral("lblFreeCount"), QString(), side);
    m_freeCount->setWordWrap(true);
    sideLayout->addWidget(m_freeCount);
    m_free = makeList(QStringLiteral("lstFree"), QStringLiteral("Vehicles free for the whole period"), side);
    sideLayout->addWidget(m_free, 2);
    m_agreementsTitle =
        makeLabel(QStringLiteral("lblAgreements"), QStringLiteral("Agreements of the vehicle"), side, true);
    m_agreementsTitle->setWordWrap(true);
    sideLayout->addWidget(m_agreementsTitle);
    m_agreements = makeList(QStringLiteral("lstAgreements"), QStringLiteral("Agreements of the vehicle"), side);
    sideLayout->addWidget(m_agreements, 3);
    sideLayout->addWidget(makeLabel(QStringLiteral("lblProblems"), QStringLiteral("To check"), side, true));
    m_problems = makeList(QStringLiteral("lstProblems"), QStringLiteral("Agreements and files to check"), side);
    sideLayout->addWidget(m_problems, 3);
    // All three lists share itemChosen, which tells lines apart by the kind stored on each item;
    // itemActivated fires on double click or Enter.
    for (QListWidget *list : {m_free, m_agreements, m_problems})
        connect(list, &QListWidget::itemActivated, this, &TfrmPlanning::itemChosen);
    middle->addWidget(side);
    main->addLayout(middle, 1);

    // The actions of the window.
    auto *bottom = new QHBoxLayout;
    QPushButton *cmdRefresh = makeButton(QStringLiteral("cmdRefresh"), QStringLiteral("Refresh"),
                                         QStringLiteral("Read the fleet and the agreements again"), this);
    QPushButton *cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("Print..."),
                                       QStringLiteral("Print the board of the period shown"), this);
    QPushButton *cmdPdf = makeButton(QStringLiteral("cmdPdf"), QStringLiteral("Save as PDF..."),
                                     QStringLiteral("Save the board of the period shown as a PDF file"), this);
    QPushButton *cmdHelp = makeButton(QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString(), this);
    QPushButton *cmdClose = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Close"), QString(), this);
    connect(cmdRefresh, &QPushButton::clicked, this, &TfrmPlanning::cmdRefreshClick);
    connect(cmdPrint, &QPushButton::clicked, this, &TfrmPlanning::cmdPrintClick);
    connect(cmdPdf, &QPushButton::clicked, this, &TfrmPlanning::cmdPdfClick);
    connect(cmdHelp, &QPushButton::clicked, this, &TfrmPlanning::cmdHelpClick);
    connect(cmdClose, &QPushButton::clicked, this, &TfrmPlanning::cmdCloseClick);
    bottom->addWidget(cmdRefresh);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdPdf);
    bottom->addStretch(1);
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdClose);
    main->addLayout(bottom);

    setTabOrder(m_type, m_view);
    setTabOrder(m_view, m_freeFrom);
    setTabOrder(m_freeFrom, m_freeTo);
    setTabOrder(m_freeTo, cmdFree);
    setTabOrder(cmdFree, m_free);
    setTabOrder(m_free, m_agreements);
    setTabOrder(m_agreements, m_problems);
    setTabOrder(m_problems, cmdRefresh);

    // Starts kDaysBefore days before today, the same period cmdTodayClick shows.
    m_first = currentNow().day - kDaysBefore;
}

TfrmPlanning::~TfrmPlanning() = default;

// m_read is set by refresh, so showing the window again keeps the board and selection instead of
// rereading.
void TfrmPlanning::formShow()
{
    if (m_read)
        return;
    refresh();
    m_view->setFocus(Qt::OtherFocusReason);
}

void TfrmPlanning::refresh()
{
    m_read = true;
    const records::Now now = currentNow();
    // The board is built from the vehicle file, the data folder, the agreement index and the
    // moment now; the model shares ownership through the shared_ptr.
    auto board = std::make_shared<records::Board>(
        records::readBoard(records::vehicleFile().path(), records::dataFolderPath(), records::agreementIndex(), now));
    // The current vehicle stays current across a refresh.
    std::string key;
    // The key must be taken before setBoard, because afterwards the current view row refers to the
    // new board.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && m_model->board())
        key = m_model->boardRow(current.row()).key;
    m_model->setBoard(std::move(board));
    // fillTypes needs the new rows and may clear the model's filter, so it runs before showBoard
    // lays out the period.
    fillTypes();
    showBoard();
    fillProblems();
    const records::Board &b = *m_model->board();
    m_asOf->setText(QStringLiteral("States as of %1 %2: %3 vehicles, %4 agreements in %5 year files")
                        .arg(dayText(now.day), timeText(now.minute))
                        .arg(b.rows.size())
                        .arg(b.agreements->agreementCount())
                        .arg(b.agreements->files.size()));
    // Reselects the vehicle by key, since its row index can differ in the new board; if it is
    // gone, showBoard's choice stays.
    if (!key.empty()) {
        for (std::size_t r = 0; r < b.rows.size(); ++r) {
            if (b.rows[r].key == key) {
                selectBoardRow(r);
                break;
            }
        }
    }
    // Run again because selectBoardRow may have changed the current row after showBoard filled the
    // list.
    fillAgreementsOfRow();
}

void TfrmPlanning::showPeriod(records::DayNumber first)
{
    m_first = first;
    showBoard();
}

void TfrmPlanning::showBoard()
{
    const QModelIndex current = m_view->currentIndex();
    // Remembers the board row index, not the view row, and the column before setPeriod, so both
    // can be restored when the model changes.
    const std::size_t boardRow =
        current.isValid() && m_model->board() ? m_model->boardRowIndex(current.row()) : records::kNoIndex;
    const int column = current.isValid() ? current.column() : 0;
    m_model->setPeriod(m_first, m_days);
    // The last day shown is m_first + m_days - 1: with m_first at day 100 and m_days 35 the label
    // runs from day 100 to day 134.
    m_period->setText(QStringLiteral("%1 to %2").arg(dayText(m_first), dayText(m_first + m_days - 1)));
    if (boardRow != records::kNoIndex)
        selectBoardRow(boardRow);
    // A day column is restored but clamped to m_days, the last day column; column 0 is left as
    // reset by selectBoardRow.
    if (m_view->currentIndex().isValid() && column > 0)
        m_view->setCurrentIndex(m_model->index(m_view->currentIndex().row(), std::min(column, m_days)));
    // With no previous selection, or one hidden by the filter, the first row becomes current so
    // the agreements list has a vehicle.
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    fillAgreementsOfRow();
}

// Only vehicles in the fleet with a type left after trimming control characters give types. Two
// types are one when sameType says so, and the first spelling met is kept. The list is sorted
// without regard to case.
void TfrmPlanning::fillTypes()
{
    const QString chosen = m_model->typeFilter();
    QStringList types;
    for (const records::BoardRow &row : m_model->board()->rows) {
        const QString type = ui::toQt(records::trimControl(row.type));
        if (type.isEmpty() || !row.inFleet)
            continue;
        bool known = false;
        for (const QString &t : std::as_const(types))
            known = known || records::sameType(ui::toStd(t), ui::toStd(type));
        if (!known)
            types << type;
    }
    types.sort(Qt::CaseInsensitive);
    // Blocked so clearing and refilling the combo do not call cboTypeChange; the model filter is
    // therefore cleared directly below when the old choice is gone.
    const QSignalBlocker block(m_type);
    m_type->clear();
    m_type->addItem(kAllTypes);
    m_type->addItems(types);
    int index = 0;
    // The old choice is found again through sameType, not exact text; the last match wins.
    for (int k = 1; k < m_type->count(); ++k) {
        if (!chosen.isEmpty() && records::sameType(ui::toStd(m_type->itemText(k)), ui::toStd(chosen)))
            index = k;
    }
    m_type->setCurrentIndex(index);
    if (index == 0 && !chosen.isEmpty())
        m_model->setTypeFilter(QString());
}

// A problem with an agreement becomes an AgreementItem, one with only a vehicle becomes a RowItem,
// and any other is a plain line with no kind that itemChosen ignores.
void TfrmPlanning::fillProblems()
{
    m_problems->clear();
    const records::Board &board = *m_model->board();
    for (const records::BoardProblem &p : board.problems) {
        const QString text = problemText(board, p);
        if (p.agreement.valid())
            addItem(m_problems, text, AgreementItem, p.agreement.file, p.agreement.entry);
        else if (p.row != records::kNoIndex)
            addItem(m_problems, text, RowItem, p.row);
        else
            new QListWidgetItem(text, m_problems);
    }
    if (board.problems.empty())
        new QListWidgetItem(QStringLiteral("Nothing to check."), m_problems);
}

// Lists the bars the model shows for the current row in the period, then the agreements of that
// vehicle that could not be placed, then a placeholder if both are empty. With no current row or
// no board, only the title is reset.
void TfrmPlanning::fillAgreementsOfRow()
{
    m_agreements->clear();
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || !m_model->board()) {
        m_agreementsTitle->setText(QStringLiteral("Agreements of the vehicle"));
        return;
    }
    const records::Board &board = *m_model->board();
    const records::BoardRow &row = m_model->boardRow(current.row());
    m_agreementsTitle->setText(QStringLiteral("Agreements of %1 in the period").arg(rowName(row)));
    for (std::size_t bar : m_model->shownBars(current.row()))
        addItem(m_agreements, capitalised(barText(board, board.bars[bar])), BarItem, bar);
    for (const records::AgreementRef &ref : row.unplaced) {
        const records::PlannedAgreement &a = board.agreement(ref);
        addItem(m_agreements,
                QStringLiteral("Agreement %1%2, dates to check")
                    .arg(ui::toQt(a.number), a.name.empty() ? QString() : QStringLiteral(", ") + ui::toQt(a.name)),
                AgreementItem, ref.file, ref.entry);
    }
    if (m_agreements->count() == 0)
        new QListWidgetItem(QStringLiteral("None: free for the whole period."), m_agreements);
}

void TfrmPlanning::selectBoardRow(std::size_t boardRow)
{
    // rowOf maps a board row to its view row and is negative when the type filter hides it, in
    // which case nothing changes.
    const int row = m_model->rowOf(boardRow);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

void TfrmPlanning::itemChosen(QListWidgetItem *item)
{
    if (!item || !m_model->board())
        return;
    const std::size_t first = item->data(kFirstRole).toULongLong();
    const std::size_t second = item->data(kSecondRole).toULongLong();
    // Placeholder lines read as kind 0 and fall through to default.
    switch (item->data(kKindRole).toInt()) {
    case BarItem:
        openBar(first);
        break;
    case AgreementItem:
        openAgreement({first, second});
        break;
    case RowItem:
        // A vehicle hidden by the type filter is reached by choosing All types; the combo's signal
        // is not blocked here, so cboTypeChange clears the filter before the row is selected.
        if (m_model->rowOf(first) < 0) {
            m_type->setCurrentIndex(0);
        }
        selectBoardRow(first);
        m_view->setFocus(Qt::OtherFocusReason);
        break;
    default:
        break;
    }
}

// Months move through records::addMonths, while weeks and days move the day number directly.
void TfrmPlanning::cmdPrevMonthClick() { showPeriod(records::addMonths(m_first, -1)); }
void TfrmPlanning::cmdPrevWeekClick() { showPeriod(m_first - 7); }
void TfrmPlanning::cmdPrevDayClick() { showPeriod(m_first - 1); }
void TfrmPlanning::cmdTodayClick()
{
    // The today of the states shown, which Refresh brings up to date.
    showPeriod((m_model->board() ? m_model->board()->now.day : currentNow().day) - kDaysBefore);
}
void TfrmPlanning::cmdNextDayClick() { showPeriod(m_first + 1); }
void TfrmPlanning::cmdNextWeekClick() { showPeriod(m_first + 7); }
void TfrmPlanning::cmdNextMonthClick() { showPeriod(records::addMonths(m_first, 1)); }

void TfrmPlanning::cboTypeChange()
{
    // Index 0, or no selection at -1, clears the filter; any other index filters by the shown type
    // text.
    m_model->setTypeFilter(m_type->currentIndex() <= 0 ? QString() : m_type->currentText());
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(0, 0));
    fillAgreementsOfRow();
    // A search whose list has lines is run again so it follows the new type; an empty list is left
    // as it is.
    if (m_free->count() > 0)
        cmdFreeClick();
}

void TfrmPlanning::cmdFreeClick()
{
    const records::DateReading from = records::readDate(ui::toStd(m_freeFrom->text()));
    // Each field must read fully as a date with no time part; text with a time is refused like a
    // missing date.
    if (from.status != records::TextReading::Read || from.time.status == records::TextReading::Read) {
        ui::warning(this, kFreeFromMissing);
        m_freeFrom->setFocus(Qt::OtherFocusReason);
        return;
    }
    const records::DateReading to = records::readDate(ui::toStd(m_freeTo->text()));
    if (to.status != records::TextReading::Read || to.time.status == records::TextReading::Read) {
        ui::warning(this, kFreeToMissing);
        m_freeTo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Equal days are accepted, giving a one-day period.
    if (to.day < from.day) {
        ui::warning(this, kFreeOrder);
        m_freeTo->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_model->board())
        return;
    const records::Board &board = *m_model->board();
    const std::vector<records::FreeVehicle> free =
        records::freeVehicles(board, from.day, to.day, ui::toStd(m_model->typeFilter()));
    m_free->clear();
    for (const records::FreeVehicle &f : free) {
        const records::BoardRow &row = board.rows[f.row];
        QString text = rowName(row);
        const QString vehicle = vehicleText(row);
        // The vehicle description is added only when there is a plate, because without a plate
        // rowName already gives make and model: "GX123ZZ, Car, Fiat Panda".
        if (!vehicle.isEmpty() && !row.plate.empty())
            text += QStringLiteral(", ") + vehicle;
        for (const records::AgreementRef &ref : f.unreadable) {
            const records::PlannedAgreement &a = board.agreement(ref);
            // The reason depends on the agreement's date issue: return before pick-up, either date
            // missing, or any other unreadable date.
            const QString why =
                a.issue == records::DateIssue::ReturnBeforePickUp ? QStringLiteral("its return is before its pick-up")
                : a.issue == records::DateIssue::PickUpMissing || a.issue == records::DateIssue::ReturnMissing
                    ? QStringLiteral("a date is missing")
                    : QStringLiteral("its dates cannot be read");
            text += QStringLiteral(" (check agreement %1: %2)").arg(ui::toQt(a.number), why);
        }
        for (std::size_t bar : f.notCheckedIn)
            text += QStringLiteral(" (not checked in since %1)")
                        .arg(momentText(board.agreement(board.bars[bar].agreement).period.ret));
        addItem(m_free, text, RowItem, f.row);
    }
    const QString period =
        QStringLiteral("from %1 to %2").arg(ui::formatDate(toDate(from.day)), ui::formatDate(toDate(to.day)));
    // Gives "No vehicle is free from <first> to <last>.", "1 vehicle free from <first> to <last>:"
    // or "3 vehicles free from <first> to <last>:".
    m_freeCount->setText(free.empty() ? QStringLiteral("No vehicle is free %1.").arg(period)
                                      : QStringLiteral("%1 free %2:")
                                            .arg(free.size() == 1 ? QStringLiteral("1 vehicle")
                                                                  : QStringLiteral("%1 vehicles").arg(free.size()),
                                                 period));
    // A screen reader reaching the list hears the same count as the label above it.
    m_free->setAccessibleDescription(m_freeCount->text());
}

void TfrmPlanning::cmdRefreshClick() { refresh(); }

void TfrmPlanning::cmdPrintClick()
{
    if (!m_model->board())
        return;
    // Report failures are shown as an error; the board and the window stay as they were.
    try {
        printBoard(this, *m_model);
    } catch (const report::ReportError &e) {
        ui::error(this, e.message());
    }
}

void TfrmPlanning::cmdPdfClick()
{
    if (!m_model->board())
        return;
    // The suggested name carries the first day shown in ISO form, as "Planning board
    // yyyy-mm-dd.pdf"; an empty name means the user cancelled.
    const QString fileName =
        ui::askPdfFileName(this, QStringLiteral("Save the planning board as PDF"),
                           QStringLiteral("Planning board %1.pdf").arg(toDate(m_first).toString(Qt::ISODate)));
    if (fileName.isEmpty())
        return;
    try {
        saveBoardPdf(*m_model, fileName);
    } catch (const report::ReportError &e) {
        ui::error(this, e.message());
    }
}

void TfrmPlanning::cmdHelpClick()
{
    // Help does nothing unless an opener has been installed.
    if (helpOpener())
        helpOpener()(this);
}

// Closing uses reject, while opening an agreement closes with accept.
void TfrmPlanning::cmdCloseClick() { reject(); }

void TfrmPlanning::openBar(std::size_t bar)
{
    // Ignores a bar index out of range of the current board.
    if (m_model->board() && bar < m_model->board()->bars.size())
        openAgreement(m_model->board()->bars[bar].agreement);
}

void TfrmPlanning::openAgreement(const records::AgreementRef &ref)
{
    if (!m_model->board())
        return;
    const records::Board &board = *m_model->board();
    const records::YearFileAgreements &file = board.file(ref);
    const records::PlannedAgreement &planned = board.agreement(ref);
    // The target holds the year file path, its year, the record's position and an empty record
    // laid out as an agreement, filled by the read below.
    AgreementToOpen target{file.path, ui::toQt(file.year), planned.position,
                           records::Record(records::agreementLayout())};
    try {
        records::readRecordAt(file.path, target.record, planned.position);
    } catch (const records::RecordFileError &) {
        ui::error(this, ui::messages::cannotOpen);
        return;
    }
    // Records are never moved, but one may have been overwritten since.
    if (records::plateKey(target.record.text("Plate")) != planned.key
        || records::trimmedCopy(target.record.text("Number")) != planned.number) {
        ui::warning(this, kChanged);
        refresh();
        return;
    }
    const AgreementOpener &opener = agreementOpener();
    // With no opener installed, the window stays open.
    if (!opener)
        return;
    // The window is accepted first, then the opener runs with the window's caller, not this
    // window, as its parent.
    accept();
    opener(caller(), target);
}

} // namespace planning
