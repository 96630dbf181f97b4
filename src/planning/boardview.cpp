/*
 * Turns a shared board of vehicle rows and agreement bars into a Qt table and paints it.
 * BoardModel keeps two parallel caches, built by rebuild() on every setter: for each shown table
 * row, the index of its board row and the bars that overlap the period. The other model methods
 * read these caches rather than filtering the board again. BarDelegate reads through the model to
 * paint the vehicle cells and each day's slice of the bars, stacking bars into lanes by the row's
 * lane count. BoardView sizes the sections from the delegate's constants, maps Enter and
 * double-clicks back to a bar index through the model, and emits barChosen. The vertical header is
 * fixed, so row heights change only through fitRows, which is called after the model changes.
 */
#include "planning/boardview.h"

#include "planning/planningtexts.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace planning {

namespace {

const QColor kGrid(0xDD, 0xE3, 0xEA);
const QColor kWeekStart(0x9A, 0xA8, 0xB8);
const QColor kWeekend(0xF0, 0xF3, 0xF7);
const QColor kToday(0xFF, 0xF4, 0xCC);
const QColor kNotInFleet(0xFB, 0xEE, 0xEE);
const QColor kFocus(0x1F, 0x3A, 0x5F);

// Counts minutes from the start of day 0, in 64 bits, so that multiplying a day number by
// kMinutesPerDay cannot overflow an int; dayStart(day + 1) is the first minute that no longer
// belongs to `day`.
constexpr std::int64_t dayStart(records::DayNumber day) { return std::int64_t{day} * records::kMinutesPerDay; }

// Tests whether a bar overlaps a day, treating both as half-open ranges: a bar whose drawEnd
// equals dayStart(day) ends exactly at midnight and is not drawn on that day, and a bar that
// starts at dayStart(day + 1) is not drawn on it either.
bool drawnOn(const records::BoardBar &bar, records::DayNumber day)
{
    return bar.drawStart < dayStart(day + 1) && bar.drawEnd > dayStart(day);
}

} // namespace

BoardModel::BoardModel(QObject *parent) : QAbstractTableModel(parent) { }

// The reset brackets make attached views drop every index and re-read rowCount and columnCount
// after rebuild() has replaced the caches.
void BoardModel::setBoard(std::shared_ptr<const records::Board> board)
{
    beginResetModel();
    m_board = std::move(board);
    rebuild();
    endResetModel();
}

// The day count is clamped to at least 1, so setPeriod(d, 0) still gives one day column, making
// columnCount 2.
void BoardModel::setPeriod(records::DayNumber first, int days)
{
    beginResetModel();
    m_first = first;
    m_days = std::max(1, days);
    rebuild();
    endResetModel();
}

void BoardModel::setTypeFilter(const QString &type)
{
    beginResetModel();
    m_type = type;
    rebuild();
    endResetModel();
}

// Keeps m_rows and m_shown the same length, with entry i of each describing table row i. A null
// board leaves both empty, so rowCount becomes 0. Bars keep the order of row.bars.
void BoardModel::rebuild()
{
    m_rows.clear();
    m_shown.clear();
    if (!m_board)
        return;
    const std::string type = ui::toStd(m_type);
    const std::int64_t from = dayStart(m_first);
    // The period runs from the first minute of m_first up to, but not including, the first minute
    // of the day after the last shown day.
    const std::int64_t to = dayStart(m_first + m_days);
    for (std::size_t r = 0; r < m_board->rows.size(); ++r) {
        const records::BoardRow &row = m_board->rows[r];
        // An empty filter keeps every row; otherwise records::sameType decides the match.
        if (!type.empty() && !records::sameType(row.type, type))
            continue;
        m_rows.push_back(r);
        std::vector<std::size_t> bars;
        for (std::size_t index : row.bars) {
            const records::BoardBar &bar = m_board->bars[index];
            // Uses the same half-open overlap test as drawnOn, applied to the whole period rather
            // than to one day.
            if (bar.drawStart < to && bar.drawEnd > from)
                bars.push_back(index);
        }
        m_shown.push_back(std::move(bars));
    }
}

// `row` must lie in 0..rowCount()-1 and a board must be set, because it indexes m_rows and then
// the board directly.
const records::BoardRow &BoardModel::boardRow(int row) const { return m_board->rows[boardRowIndex(row)]; }

// Does a linear search of the shown rows, so a board row that the type filter dropped gives -1.
int BoardModel::rowOf(std::size_t boardRow) const
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), boardRow);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

// The span points into m_shown, so it stays valid only until the next setBoard, setPeriod or
// setTypeFilter.
std::span<const std::size_t> BoardModel::shownBars(int row) const { return m_shown[static_cast<std::size_t>(row)]; }

std::vector<std::size_t> BoardModel::barsOnDay(int row, records::DayNumber day) const
{
    std::vector<std::size_t> out;
    for (std::size_t index : shownBars(row)) {
        if (drawnOn(m_board->bars[index], day))
            out.push_back(index);
    }
    // The sort is stable, so bars in the same lane keep their period order while the lowest lane
    // comes first; for example, lanes 1, 0, 1 become 0, 1, 1 with the two lane-1 bars still in
    // their original order.
    std::stable_sort(out.begin(), out.end(),
                     [this](std::size_t a, std::size_t b) { return m_board->bars[a].lane < m_board->bars[b].lane; });
    return out;
}

std::size_t BoardModel::barOf(const QModelIndex &index) const
{
    if (!index.isValid() || !m_board)
        return records::kNoIndex;
    // The vehicle column has no day, so it defers to records::currentBar, which is also the bar
    // that rowSummary describes.
    if (index.column() == 0)
        return records::currentBar(*m_board, boardRow(index.row()));
    const std::vector<std::size_t> bars = barsOnDay(index.row(), dayOfColumn(index.column()));
    // In a day cell the bar in the topmost lane wins.
    return bars.empty() ? records::kNoIndex : bars.front();
}

int BoardModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent never has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BoardModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1 + m_days; }

// Yields, for example, "<weekday> <date>: free" for an empty day; otherwise it yields each bar's
// barText, joined by "; " in lane order.
QString BoardModel::dayCellText(int row, records::DayNumber day) const
{
    QStringList parts;
    for (std::size_t index : barsOnDay(row, day))
        parts << barText(*m_board, m_board->bars[index]);
    return dayText(day) + QStringLiteral(": ")
           + (parts.isEmpty() ? QStringLiteral("free") : parts.join(QStringLiteral("; ")));
}

QVariant BoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_board)
        return {};
    const records::BoardRow &row = boardRow(index.row());
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
            return rowName(row);
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return rowSummary(*m_board, row);
        case Qt::AccessibleDescriptionRole:
            return vehicleText(row);
        default:
            return {};
        }
    }
    // Day cells give no display text, because the delegate paints them; they carry only the
    // tooltip and the text a screen reader speaks.
    switch (role) {
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return dayCellText(index.row(), dayOfColumn(index.column()));
    default:
        return {};
    }
}

QVariant BoardModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == 0) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QStringLiteral("Vehicle");
        return {};
    }
    const records::DayNumber day = dayOfColumn(section);
    switch (role) {
    case Qt::DisplayRole:
        // Shows the day of the month above the first two letters of the weekday, for example "14"
        // over "Mo".
        return QStringLiteral("%1\n%2").arg(toDate(day).day()).arg(weekdayName(day).left(2));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return dayText(day);
    case Qt::BackgroundRole:
        if (m_board && day == m_board->now.day)
            return kToday;
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags BoardModel::flags(const QModelIndex &index) const
{
    // Every valid cell is selectable, so keyboard focus can also stop on free days and on the
    // vehicle column.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

BarDelegate::BarDelegate(const BoardModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) { }

// Allows 8 pixels of margin and 16 per lane, with a floor of 38: one lane gives 38, two give 40
// and three give 56.
int BarDelegate::rowHeight(int lanes) { return std::max(38, 8 + 16 * lanes); }

// Keeps 3 pixels above and below, caps each lane at 20 pixels, centres the stack of lanes
// vertically, and takes 1 pixel off each side of a lane to leave a gap. For example, a 38-pixel
// cell with one lane has room 32 and lane height 20, so the stack starts 9 pixels down and the
// lane's rectangle starts at 10 and is 18 high.
QRectF BarDelegate::laneRect(const QRect &cell, int lane, int lanes)
{
    const qreal room = cell.height() - 6;
    const qreal height = std::min<qreal>(20, room / std::max(1, lanes));
    const qreal top = cell.top() + 3 + (room - height * lanes) / 2;
    return QRectF(cell.left(), top + lane * height + 1, cell.width(), height - 2);
}

QSize BarDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // An invalid index is sized as a single-lane row.
    const int lanes = index.isValid() ? m_model->boardRow(index.row()).lanes : 1;
    return QSize(index.column() == 0 ? kVehicleWidth : kDayWidth, rowHeight(lanes));
}

void BarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_model->board())
        return;
    if (index.column() == 0)
        paintVehicle(painter, option, index);
    else
        paintDay(painter, option, index);
    // The focus frame is drawn after the contents, so bars cannot cover it.
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setPen(QPen(kFocus, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

// Because the view hides the grid, each cell draws its own bottom and right lines. The plate goes
// in the upper half in bold, and the type and model go in the lower half, elided to the cell
// width. A selection replaces the not-in-fleet background.
void BarDelegate::paintVehicle(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const records::BoardRow &row = m_model->boardRow(index.row());
    const QRect r = option.rect;
    painter->save();
    QColor background = row.inFleet ? QColor(Qt::white) : kNotInFleet;
    if (option.state & QStyle::State_Selected)
        background = QColor(0xD6, 0xE6, 0xF5);
    painter->fillRect(r, background);
    painter->setPen(kGrid);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());

    QFont plate = ui::windowFont(QStringLiteral("Verdana"), 12, true);
    painter->setFont(plate);
    painter->setPen(QColor(0x1F, 0x3A, 0x5F));
    const QRect text = r.adjusted(8, 3, -6, -3);
    painter->drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2 + 2),
                      Qt::AlignLeft | Qt::AlignBottom, rowName(row));
    QFont small = ui::windowFont(QStringLiteral("Verdana"), 10);
    small.setItalic(!row.inFleet);
    painter->setFont(small);
    painter->setPen(row.inFleet ? QColor(0x55, 0x60, 0x6E) : QColor(0xA0, 0x30, 0x30));
    QString detail = vehicleText(row);
    if (!row.inFleet)
        detail = detail.isEmpty() ? QStringLiteral("not in the fleet") : detail + QStringLiteral(" (not in the fleet)");
    const QRect below(text.left(), text.top() + text.height() / 2 + 2, text.width(), text.height() / 2 - 2);
    painter->drawText(below, Qt::AlignLeft | Qt::AlignTop,
                      painter->fontMetrics().elidedText(detail, Qt::ElideRight, below.width()));
    painter->restore();
}

// The method is static and takes the model and the geometry as arguments, so painting needs no
// view or delegate instance.
void BarDelegate::paintBars(QPainter &painter, const BoardModel &model, int row, records::DayNumber day,
                            const QRect &cell, qreal firstDayLeft, qreal dayWidth)
{
    const records::Board &board = *model.board();
    const records::BoardRow &boardRow = model.boardRow(row);
    const std::int64_t from = dayStart(day);
    const std::int64_t periodStart = dayStart(model.firstDay());
    QFont font = ui::windowFont(QStringLiteral("Verdana"), 10);
    painter.setFont(font);
    for (std::size_t index : model.shownBars(row)) {
        const records::BoardBar &bar = board.bars[index];
        if (!drawnOn(bar, day))
            continue;
        const QRectF lane = laneRect(cell, bar.lane, boardRow.lanes);
        const qreal scale = dayWidth / records::kMinutesPerDay;
        // Clamps the bar to this day and scales minutes to pixels. For example, with a 36-pixel
        // day, a bar that starts half a day into `from` and runs past midnight gets left =
        // cell.left() + 18 and right = cell.left() + 36.
        const qreal left = cell.left() + (std::max(bar.drawStart, from) - from) * scale;
        const qreal right = cell.left() + (std::min(bar.drawEnd, from + records::kMinutesPerDay) - from) * scale;
        // The shape is at least 1 pixel wide, so a very short bar is still visible.
        QRectF shape(left, lane.top(), std::max<qreal>(1, right - left), lane.height());
        const StateLook &look = stateLook(bar.state);
        // A clash replaces the state's colour and adds a hatched overlay of a darker shade.
        const QColor fill = bar.clash ? clashFill() : look.fill;
        painter.fillRect(shape, fill);
        if (bar.clash)
            painter.fillRect(shape, QBrush(fill.darker(140), Qt::BDiagPattern));
        // The true ends of a bar are marked, so that two bars handing over on
        // one day can be told apart.
        painter.setPen(fill.darker(170));
        if (bar.drawStart >= from)
            painter.drawLine(QPointF(shape.left(), shape.top()), QPointF(shape.left(), shape.bottom()));
        if (bar.drawEnd <= from + records::kMinutesPerDay)
            painter.drawLine(QPointF(shape.right(), shape.top()), QPointF(shape.right(), shape.bottom()));

        // The label starts where the bar comes into the period and runs on.
        const qreal labelLeft = firstDayLeft + (std::max(bar.drawStart, periodStart) - periodStart) * scale + 3;
        painter.save();
        // Each cell writes the whole label, clipped to its own part of the
        // bar, so the letters run on across the cells without a seam.
        painter.setClipRect(shape);
        painter.setPen(bar.clash ? clashInk() : look.ink);
        // The 4000-pixel-wide box keeps long labels on one line; the clip to `shape` does the
        // cutting.
        painter.drawText(QRectF(labelLeft, shape.top(), 4000, shape.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         barLabel(board, bar));
        painter.restore();
    }
}

void BarDelegate::paintDay(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const records::DayNumber day = m_model->dayOfColumn(index.column());
    const QRect r = option.rect;
    painter->save();
    // records::weekday counts Monday as 0, as weekdayName's table shows, so values 5 and 6 are the
    // weekend. Today's colour overrides the weekend colour.
    QColor background = records::weekday(day) >= 5 ? kWeekend : QColor(Qt::white);
    if (day == m_model->board()->now.day)
        background = kToday;
    painter->fillRect(r, background);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r, QColor(0x2E, 0x6D, 0xB4, 40));
    painter->setPen(kGrid);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    // A darker left line marks each Monday, the start of a week.
    if (records::weekday(day) == 0) {
        painter->setPen(kWeekStart);
        painter->drawLine(r.topLeft(), r.bottomLeft());
    }
    // Works back from this cell to the left edge of column 1, which holds only while every day
    // column has this cell's width, as the fixed header sections ensure. For example, column 3 at
    // x = 300 with width 36 gives 300 − 72 = 228.
    const qreal firstDayLeft = r.left() - (index.column() - 1) * qreal(r.width());
    paintBars(*painter, *m_model, index.row(), day, r, firstDayLeft, r.width());
    painter->restore();
}

// Tab navigation is off, so Tab leaves the table while the arrow keys move between cells. The
// fixed header modes make the section sizes follow only the values set here and in fitRows.
BoardView::BoardView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("grdPlanning"));
    setAccessibleName(QStringLiteral("Fleet planning board"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(BarDelegate::kDayWidth);
    horizontalHeader()->setMinimumSectionSize(BarDelegate::kDayWidth);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setFixedHeight(40);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(BarDelegate::rowHeight(1));
}

// Returns null when no model is set or the model is not a BoardModel; every caller checks for
// this.
BoardModel *BoardView::boardModel() const { return qobject_cast<BoardModel *>(model()); }

// Resets the column widths and gives each multi-lane row its own height. Rows with one lane are
// skipped, since rowHeight(1) is already the default section size.
void BoardView::fitRows()
{
    BoardModel *m = boardModel();
    if (!m)
        return;
    horizontalHeader()->resizeSection(0, BarDelegate::kVehicleWidth);
    for (int c = 1; c < m->columnCount(); ++c)
        horizontalHeader()->resizeSection(c, BarDelegate::kDayWidth);
    const int normal = BarDelegate::rowHeight(1);
    for (int r = 0; r < m->rowCount(); ++r) {
        const int height = BarDelegate::rowHeight(m->boardRow(r).lanes);
        if (height != normal)
            verticalHeader()->resizeSection(r, height);
    }
}

// A point in the vehicle column gives the same bar as Enter. In a day cell, x becomes a minute of
// the day and y selects the lane; the lane test uses the cell's left x, so only the vertical
// position matters, and the lane is widened by 1 pixel each way to cover the gap between lanes.
// For example, a click 9 pixels into a 36-pixel cell is at dayStart + kMinutesPerDay / 4.
std::size_t BoardView::barAt(const QPoint &point) const
{
    const BoardModel *m = boardModel();
    const QModelIndex index = indexAt(point);
    if (!m || !index.isValid())
        return records::kNoIndex;
    if (index.column() == 0)
        return m->barOf(index);
    const QRect cell = visualRect(index);
    const records::DayNumber day = m->dayOfColumn(index.column());
    const records::BoardRow &row = m->boardRow(index.row());
    const std::int64_t minute =
        dayStart(day) + std::int64_t((point.x() - cell.left()) * double(records::kMinutesPerDay) / cell.width());
    std::size_t nearest = records::kNoIndex;
    for (std::size_t bar : m->barsOnDay(index.row(), day)) {
        const records::BoardBar &b = m->board()->bars[bar];
        if (!BarDelegate::laneRect(cell, b.lane, row.lanes)
                 .adjusted(0, -1, 0, 1)
                 .contains(QPointF(cell.left(), point.y())))
            continue;
        // A bar that covers the minute wins. Otherwise the first bar found in the clicked lane
        // that day is kept as a fallback, so a click beside a short bar still picks it.
        if (minute >= b.drawStart && minute < b.drawEnd)
            return bar;
        if (nearest == records::kNoIndex)
            nearest = bar;
    }
    return nearest;
}

void BoardView::keyPressEvent(QKeyEvent *event)
{
    // Enter with no modifiers is always consumed, even on a free cell, so the base table never
    // acts on it; every other key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        const BoardModel *m = boardModel();
        const std::size_t bar = m ? m->barOf(currentIndex()) : records::kNoIndex;
        if (bar != records::kNoIndex)
            Q_EMIT barChosen(bar);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void BoardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const std::size_t bar = barAt(event->position().toPoint());
        // A double-click that finds no bar falls through to the base class's normal handling.
        if (bar != records::kNoIndex) {
            Q_EMIT barChosen(bar);
            event->accept();
            return;
        }
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace planning
