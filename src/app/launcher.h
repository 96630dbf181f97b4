#pragma once

#include "records/planningboard.h"
#include "ui/widgets/gradientwidget.h"

#include <QPointer>

#include <atomic>
#include <thread>

namespace ui {
class PictureButton;
}

namespace app {

// The start window: three tiles open the vehicle fleet, the client database
// and the rental agreements; closing it ends the program.
class TfrmAvvio final : public ui::GradientWidget
{
    Q_OBJECT

public:
    explicit TfrmAvvio(QWidget *parent = nullptr);
    ~TfrmAvvio() override;

    // The vendor's web site, opened by the strip below the tiles.
    static QString webSite() { return QStringLiteral("https://www.carvello-rental.example"); }

    void openTile(const QString &targetWindow);
    void imgEsciClick();
    void imgCopyrightClick();
    void imgGuidaClick();
    void icoSitoClick();
    void backUpNowClick();
    void restoreClick();
    void backupFolderClick();
    void lnkOggiClick();
    void imgPlanningClick();

    // Counts the day's vehicles out, due back and not checked in, and the
    // clashes, in the background, and writes them into the line `lnkOggi`.
    void updateDayLine();

Q_SIGNALS:
    // The launcher is the only window that ends the program.
    void endProgram();
    // The line of the day has been written.
    void dayLineReady();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The launcher closes: the backup of the day, then the end.
    void endDay();
    void dayLineComputed(bool read, const records::BoardCounts &counts, records::DayNumber today);
    void openBoard();

    ui::PictureButton *m_dayLine = nullptr;
    // The control the keyboard last stood on, given the focus again when the
    // launcher comes back: the window system would otherwise pick one, and
    // Enter on the exit picture ends the day.
    QPointer<QWidget> m_lastFocus;
    void restoreFocus();
    std::thread m_worker;
    std::atomic<bool> m_counting{false};
    bool m_countAgain = false;
};

} // namespace app
