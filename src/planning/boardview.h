#pragma once

#include "records/planningboard.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>
#include <span>
#include <vector>

namespace planning {

// The board as a table: one row per vehicle shown (the type filter applied),
// the vehicle in column 0 and one column per day of the period. Every cell
// says in words what it shows, so a screen reader reads the board row by
// row; the bars are painted by BarDelegate.
class BoardModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit BoardModel(QObject *parent = nullptr);

    void setBoard(std::shared_ptr<const records::Board> board);
    void setPeriod(records::DayNumber first, int days);
    // Empty: every type.
    void setTypeFilter(const QString &type);

    const records::Board *board() const { return m_board.get(); }
    std::shared_ptr<const records::Board> sharedBoard() const { return m_board; }
    records::DayNumber firstDay() const { return m_first; }
    int days() const { return m_days; }
    QString typeFilter() const { return m_type; }
    // Column 1 is the first day.
    records::DayNumber dayOfColumn(int column) const { return m_first + column - 1; }

    const records::BoardRow &boardRow(int row) const;
    std::size_t boardRowIndex(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // -1 when the row is not shown (filtered out).
    int rowOf(std::size_t boardRow) const;
    // The bars of a shown row that lie in the period, by pick-up.
    std::span<const std::size_t> shownBars(int row) const;
    // The bars of a shown row drawn on a day, top line first.
    std::vector<std::size_t> barsOnDay(int row, records::DayNumber day) const;
    // The bar Enter chooses in a cell: the first one drawn on its day, or for
    // the vehicle's cell the one its summary speaks of; kNoIndex for none.
    std::size_t barOf(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rebuild();
    QString dayCellText(int row, records::DayNumber day) const;

    std::shared_ptr<const records::Board> m_board;
    records::DayNumber m_first = 0;
    int m_days = 1;
    QString m_type;
    std::vector<std::size_t> m_rows;
    std::vector<std::vector<std::size_t>> m_shown;
};

// Paints the vehicle cell and, in each day cell, the part of every bar that
// falls on that day, on its line, in the colour of its state; the label of a
// bar runs on across the cells it covers.
class BarDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    BarDelegate(const BoardModel *model, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The rectangle of a line of a row's cell.
    static QRectF laneRect(const QRect &cell, int lane, int lanes);
    // Row height for a row of `lanes` lines.
    static int rowHeight(int lanes);
    static constexpr int kVehicleWidth = 230;
    static constexpr int kDayWidth = 36;

    // Paints the bars of `row` on `day` in `cell`; `firstDayLeft` is where
    // the period's first day begins, so that labels run on across cells.
    static void paintBars(QPainter &painter, const BoardModel &model, int row, records::DayNumber day,
                          const QRect &cell, qreal firstDayLeft, qreal dayWidth);

private:
    void paintVehicle(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintDay(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    const BoardModel *m_model;
};

// The table of the board: Enter, or a double-click on a bar, chooses the
// agreement of that bar.
class BoardView final : public QTableView
{
    Q_OBJECT

public:
    explicit BoardView(QWidget *parent = nullptr);

    BoardModel *boardModel() const;
    // The bar under a point of the viewport; kNoIndex for none.
    std::size_t barAt(const QPoint &point) const;
    // Heights of the rows after the model changed.
    void fitRows();

Q_SIGNALS:
    void barChosen(std::size_t bar);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace planning
