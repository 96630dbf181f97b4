#pragma once

#include "records/planningboard.h"
#include "ui/widgets/usewindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace planning {

class BoardModel;
class BoardView;

// Opens a fresh planning board over `caller` (the launcher, the vehicle
// editor or the agreement editor) and waits until it closes.
void openBoard(QWidget *caller);

// The fleet planning board: which vehicle is out, booked, due back, not
// checked in or clashing on each day of a period, read from the fleet and
// every year's agreements. Choosing a bar opens its agreement in the
// agreement editor at its position and closes the board.
class TfrmPlanning final : public ui::UseWindow
{
    Q_OBJECT

public:
    explicit TfrmPlanning(QWidget *caller);
    ~TfrmPlanning() override;

    // The period shown when the board opens: the last week and the next four.
    static constexpr int kDaysBefore = 7;
    static constexpr int kDaysAfter = 28;

    BoardModel *model() const { return m_model; }
    BoardView *view() const { return m_view; }

    // Reads the files again, keeping the period and the filter.
    void refresh();
    void showPeriod(records::DayNumber first);

    void cmdPrevMonthClick();
    void cmdPrevWeekClick();
    void cmdPrevDayClick();
    void cmdTodayClick();
    void cmdNextDayClick();
    void cmdNextWeekClick();
    void cmdNextMonthClick();
    void cboTypeChange();
    void cmdFreeClick();
    void cmdRefreshClick();
    void cmdPrintClick();
    void cmdPdfClick();
    void cmdHelpClick();
    void cmdCloseClick();

    // Puts the agreement into the agreement editor and closes the board.
    void openAgreement(const records::AgreementRef &agreement);
    void openBar(std::size_t bar);

protected:
    void formShow() override;

private:
    void showBoard();
    void fillTypes();
    void fillProblems();
    void fillAgreementsOfRow();
    void selectBoardRow(std::size_t boardRow);
    void itemChosen(QListWidgetItem *item);

    BoardModel *m_model;
    BoardView *m_view;
    QLabel *m_title;
    QLabel *m_asOf;
    QLabel *m_period;
    QComboBox *m_type;
    QLineEdit *m_freeFrom;
    QLineEdit *m_freeTo;
    QLabel *m_freeCount;
    QListWidget *m_free;
    QLabel *m_agreementsTitle;
    QListWidget *m_agreements;
    QListWidget *m_problems;
    records::DayNumber m_first = 0;
    int m_days = kDaysBefore + 1 + kDaysAfter;
    bool m_read = false;
};

} // namespace planning
