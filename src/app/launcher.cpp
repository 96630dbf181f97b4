/*
 * Builds and runs the launcher window. Three tiles switch to the fleet, client and agreement year
 * windows, and a strip opens the web site. Smaller pictures and a backup menu handle about, help,
 * backup and exit. A line of the day counts the planning board in a background thread and opens
 * the board when clicked. Focus is kept by hand: one Tab stop per tile and per picture, with the
 * last focused control given focus again on each show the program makes. Exit and closing make the
 * automatic backup and then emit endProgram; a successful restore emits it at once.
 */
#include "app/launcher.h"

#include "help/aboutwindow.h"
#include "help/helpwindow.h"
#include "planning/planninghooks.h"
#include "planning/planningtexts.h"
#include "planning/planningwindow.h"
#include "records/datafolder.h"
#include "records/planningfiles.h"
#include "records/recordfiles.h"
#include "ui/backup/backupactions.h"
#include "ui/dialogs/tmisc.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/navigation.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/usewindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace app {

namespace {

// One launcher tile: a picture, a button picture and an Italian caption, all switching to the same
// target window.
struct Tile {
    const char *number; // suffix of the three controls
    const char *picture;
    const char *button;
    const char *english;
    const char *italian;
    const char *target; // primary window the tile opens
};

// The number is only joined into object names such as imgApp04; the array order is the
// left-to-right and Tab order of the tiles.
constexpr Tile kTiles[] = {
    {"01", ":/artwork/tile_fleet.svg", ":/artwork/tilebtn_fleet.svg", "VEHICLE FLEET", "FLOTTA VEICOLI", "TfrmFleet"},
    {"02", ":/artwork/tile_clients.svg", ":/artwork/tilebtn_clients.svg", "CLIENT DATABASE", "ARCHIVIO CLIENTI",
     "TfrmClients"},
    {"04", ":/artwork/tile_agreements.svg", ":/artwork/tilebtn_agreements.svg", "RENTAL AGREEMENTS",
     "CONTRATTI NOLEGGIO", "TfrmMenuRicevute"},
};

} // namespace

TfrmAvvio::TfrmAvvio(QWidget *parent) : ui::GradientWidget(QColor(0x40, 0x8A, 0xB3), Qt::white, parent)
{
    setObjectName(QStringLiteral("TfrmAvvio"));
    setWindowTitle(QStringLiteral(" Carvello"));
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *outer = new QGridLayout(this);
    auto *card = ui::makeBox(Qt::white, this, 14);
    card->setObjectName(QStringLiteral("panCard"));
    card->setFixedSize(820, 560);
    outer->addWidget(card, 0, 0, Qt::AlignCenter);

    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 18, 24, 14);
    cardLayout->setSpacing(8);

    auto *title = new QSvgWidget(QStringLiteral(":/artwork/title.svg"), card);
    title->setObjectName(QStringLiteral("imgTitle"));
    title->setFixedSize(560, 90);
    auto *subtitle = new QSvgWidget(QStringLiteral(":/artwork/subtitle.svg"), card);
    subtitle->setObjectName(QStringLiteral("imgSubtitle"));
    subtitle->setFixedSize(560, 36);
    cardLayout->addWidget(title, 0, Qt::AlignHCenter);
    cardLayout->addWidget(subtitle, 0, Qt::AlignHCenter);
    cardLayout->addSpacing(6);

    auto *band = ui::makeBox(QColor(0xA9, 0xC4, 0xDB), card, 10);
    band->setObjectName(QStringLiteral("shpBand"));
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(16, 16, 16, 16);
    bandLayout->setSpacing(16);
    // The launcher has no fields: Tab walks its pictures, the tiles first.
    QList<QWidget *> tabStops;
    // The tile buttons are appended first, so they lead the Tab chain built further down.
    for (const Tile &t : kTiles) {
        const QString english = QString::fromUtf8(t.english);
        const QString target = QString::fromUtf8(t.target);
        auto *tile = ui::makeBox(Qt::white, band, 8);
        tile->setObjectName(QStringLiteral("shpApp") + QString::fromUtf8(t.number));
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(8, 8, 8, 8);
        tileLayout->setSpacing(6);
        auto *img = new ui::PictureButton(QStringLiteral("imgApp") + QString::fromUtf8(t.number),
                                          QString::fromUtf8(t.picture), english, tile);
        img->setFixedSize(220, 150);
        auto *btn = new ui::PictureButton(QStringLiteral("btnApp") + QString::fromUtf8(t.number),
                                          QString::fromUtf8(t.button), english, tile);
        btn->setFixedSize(220, 40);
        // The picture path is empty, so this control shows the Italian text drawn by setCaption.
        auto *ita = new ui::PictureButton(QStringLiteral("ItaApp") + QString::fromUtf8(t.number), QString(),
                                          QString::fromUtf8(t.italian), tile);
        ita->setCaption(QString::fromUtf8(t.italian), ui::windowFont(QStringLiteral("Verdana"), 12, true),
                        QColor(0x42, 0x7A, 0xA8));
        ita->setFixedSize(220, 22);
        // One tab stop a tile: its three pictures do the same.
        btn->setTabStop();
        tabStops.append(btn);
        for (ui::PictureButton *b : {img, btn, ita}) {
            tileLayout->addWidget(b, 0, Qt::AlignHCenter);
            // target is captured by value, so each lambda keeps its own window name after the loop
            // moves on.
            connect(b, &QAbstractButton::clicked, this, [this, target] { openTile(target); });
        }
        bandLayout->addWidget(tile);
    }
    cardLayout->addWidget(band, 0, Qt::AlignHCenter);

    auto *icoSito = new ui::PictureButton(QStringLiteral("icoSito"), QStringLiteral(":/artwork/strip.svg"),
                                          QStringLiteral("Visit our web site"), card);
    icoSito->setFixedSize(700, 40);
    connect(icoSito, &QAbstractButton::clicked, this, &TfrmAvvio::icoSitoClick);
    cardLayout->addWidget(icoSito, 0, Qt::AlignHCenter);
    cardLayout->addStretch(1);

    auto *corners = new QHBoxLayout;
    auto *imgCopyright =
        new ui::PictureButton(QStringLiteral("imgCopyright"), QStringLiteral(":/artwork/copyright.svg"),
                              QStringLiteral("About Carvello"), card);
    imgCopyright->setFixedSize(32, 32);
    connect(imgCopyright, &QAbstractButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    corners->addWidget(imgCopyright);
    corners->addSpacing(12);
    // Backups sit in the free corner beside the copyright, as a menu.
    auto *cmdBackup = new QPushButton(QStringLiteral("Backup"), card);
    cmdBackup->setObjectName(QStringLiteral("cmdBackup"));
    cmdBackup->setAccessibleName(QStringLiteral("Backup and restore"));
    cmdBackup->setToolTip(QStringLiteral("Back up the data, restore a backup, choose the backup folder"));
    cmdBackup->setFont(ui::windowFont(QStringLiteral("Tahoma"), 11, true));
    auto *menu = new QMenu(cmdBackup);
    menu->setObjectName(QStringLiteral("mnuBackup"));
    // Each action is added both to the menu and to the window itself; Restore and Backup folder
    // get an empty key sequence and so have no shortcut.
    auto menuAction = [this, menu](const char *name, const QString &text, const QKeySequence &keys,
                                   void (TfrmAvvio::*slot)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // Reachable from the keyboard also while the menu is closed.
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    menuAction("actBackupNow", QStringLiteral("Back up now"), QKeySequence(Qt::CTRL | Qt::Key_B),
               &TfrmAvvio::backUpNowClick);
    menuAction("actRestore", QStringLiteral("Restore..."), QKeySequence(), &TfrmAvvio::restoreClick);
    menuAction("actBackupFolder", QStringLiteral("Backup folder..."), QKeySequence(), &TfrmAvvio::backupFolderClick);
    cmdBackup->setMenu(menu);
    corners->addWidget(cmdBackup);
    corners->addStretch(1);
    // The day at a glance sits between the corner icons, where nothing else
    // does, and opens the planning board like the picture beside it.
    auto *imgPlanning = new ui::PictureButton(QStringLiteral("imgPlanning"), QStringLiteral(":/artwork/planning.svg"),
                                              QStringLiteral("Fleet planning board"), card);
    imgPlanning->setFixedSize(28, 28);
    connect(imgPlanning, &QAbstractButton::clicked, this, &TfrmAvvio::imgPlanningClick);
    corners->addWidget(imgPlanning);
    m_dayLine = new ui::PictureButton(QStringLiteral("lnkOggi"), QString(), QString(), card);
    m_dayLine->setFixedSize(540, 28);
    connect(m_dayLine, &QAbstractButton::clicked, this, &TfrmAvvio::lnkOggiClick);
    corners->addWidget(m_dayLine);
    corners->addStretch(1);
    auto *imgEsci = new ui::PictureButton(QStringLiteral("imgEsci"), QStringLiteral(":/artwork/exit.svg"),
                                          QStringLiteral("Exit"), card);
    imgEsci->setFixedSize(32, 32);
    connect(imgEsci, &QAbstractButton::clicked, this, &TfrmAvvio::imgEsciClick);
    corners->addWidget(imgEsci);
    cardLayout->addLayout(corners);

    // The help icon sits in the card's top right corner, over the margin
    // beside the title.
    auto *imgGuida = new ui::PictureButton(QStringLiteral("imgGuida"), QStringLiteral(":/artwork/help.svg"),
                                           QStringLiteral("Help"), card);
    imgGuida->setFixedSize(32, 32);
    // Placed by hand, outside the layout: the card is fixed at 820 wide, so x = 820 - 32 - 14 =
    // 774, the same 14-pixel gap as at the top.
    imgGuida->move(card->width() - 32 - 14, 14);
    connect(imgGuida, &QAbstractButton::clicked, this, &TfrmAvvio::imgGuidaClick);

    // The day's line opens the board as its picture does, and says more:
    // the picture needs no stop of its own.
    for (ui::PictureButton *b : {icoSito, imgCopyright, m_dayLine, imgEsci, imgGuida})
        b->setTabStop();
    tabStops << icoSito << imgCopyright << cmdBackup << m_dayLine << imgEsci << imgGuida;
    for (qsizetype k = 1; k < tabStops.size(); ++k)
        QWidget::setTabOrder(tabStops[k - 1], tabStops[k]);
    tabStops.first()->setFocus();
    m_lastFocus = tabStops.first();
    // Records focus only while the launcher is visible and the new focus is inside it, so leaving
    // for another window keeps the last launcher control.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this && isVisible())
            m_lastFocus = now;
    });
}

TfrmAvvio::~TfrmAvvio()
{
    // A joinable std::thread destroyed unjoined terminates the program, so a count still running
    // is waited for here.
    if (m_worker.joinable())
        m_worker.join();
}

namespace {

void writeLine(ui::PictureButton *line, const QString &text)
{
    line->setCaption(text, ui::windowFont(QStringLiteral("Verdana"), 11, true), QColor(0x1F, 0x3A, 0x5F));
    line->setHint(text);
}

} // namespace

void TfrmAvvio::showEvent(QShowEvent *event)
{
    ui::GradientWidget::showEvent(event);
    // Only shows made by the program restore focus and recount, not those coming from the window
    // system.
    if (!event->spontaneous()) {
        restoreFocus();
        updateDayLine();
    }
}

void TfrmAvvio::restoreFocus()
{
    if (m_lastFocus && m_lastFocus->isVisibleTo(this))
        m_lastFocus->setFocus(Qt::OtherFocusReason);
}

void TfrmAvvio::updateDayLine()
{
    // A request during a count is remembered rather than lost, so at most one thread runs at a
    // time and at most one more count follows it.
    if (m_counting) {
        m_countAgain = true;
        return;
    }
    // Assigning to a joinable std::thread terminates the program, so any earlier thread is joined
    // before m_worker is replaced.
    if (m_worker.joinable())
        m_worker.join();
    // The waiting text appears only before the first result; later counts keep the previous
    // figures on screen until new ones arrive.
    if (m_dayLine->hint().isEmpty())
        writeLine(m_dayLine, QStringLiteral("Today: reading the fleet and the agreements..."));
    // Paths and the moment are taken here; the files are read beside the
    // window, so that its first paint never waits for them.
    const std::filesystem::path fleet = records::vehicleFile().path();
    const std::filesystem::path folder = records::dataFolderPath();
    const records::Now now = planning::currentNow();
    m_counting = true;
    // The thread gets copies of its inputs and touches no widget; its result comes back through a
    // queued call run on the window's thread.
    m_worker = std::thread([this, fleet, folder, now] {
        bool read = true;
        records::BoardCounts counts;
        try {
            // A std::exception from reading the files becomes the could-not-be-read line instead
            // of escaping the thread.
            counts = records::readBoard(fleet, folder, records::agreementIndex(), now).counts;
        } catch (const std::exception &) {
            read = false;
        }
        QMetaObject::invokeMethod(
            this, [this, read, counts, now] { dayLineComputed(read, counts, now.day); }, Qt::QueuedConnection);
    });
}

void TfrmAvvio::dayLineComputed(bool read, const records::BoardCounts &counts, records::DayNumber today)
{
    // The result is posted as the thread's last act, so this join waits at most for it to return.
    if (m_worker.joinable())
        m_worker.join();
    m_counting = false;
    writeLine(m_dayLine, read ? planning::countsText(counts, today)
                              : QStringLiteral("Today: the fleet and the agreements could not be read."));
    // A request made during the count starts a fresh one here; dayLineReady is emitted only once a
    // count ends with no request pending.
    if (m_countAgain) {
        m_countAgain = false;
        updateDayLine();
        return;
    }
    Q_EMIT dayLineReady();
}

void TfrmAvvio::openBoard()
{
    // The control focused before the board opens is put back afterwards, whatever was recorded
    // while the board was open.
    const QPointer<QWidget> from = m_lastFocus;
    planning::openBoard(this);
    m_lastFocus = from;
    // What the board showed may have been changed meanwhile.
    if (isVisible()) {
        restoreFocus();
        updateDayLine();
    }
}

void TfrmAvvio::lnkOggiClick() { openBoard(); }
void TfrmAvvio::imgPlanningClick() { openBoard(); }

void TfrmAvvio::openTile(const QString &targetWindow)
{
    // An unknown window name does nothing.
    if (QWidget *target = ui::primaryWindow(targetWindow))
        ui::switchPrimary(target, this);
}

void TfrmAvvio::imgEsciClick() { endDay(); }

void TfrmAvvio::backUpNowClick() { ui::backUpNow(this); }

void TfrmAvvio::backupFolderClick() { ui::chooseBackupFolder(this); }

void TfrmAvvio::restoreClick()
{
    // The windows may hold records of the folder as it was: the program
    // ends rather than let them be saved over the restored data.
    if (ui::restoreBackup(this))
        Q_EMIT endProgram();
}

void TfrmAvvio::endDay()
{
    // The backup runs before endProgram, which main connects to quitting the event loop.
    ui::automaticBackup(this);
    Q_EMIT endProgram();
}

void TfrmAvvio::imgCopyrightClick() { ui::runUseWindow(new help::TfrmSplash(this, webSite())); }
void TfrmAvvio::imgGuidaClick() { help::showHelp(this, help::Topic::Overview); }

void TfrmAvvio::icoSitoClick() { TMisc::Open(webSite()); }

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    // Unlike the year window, the launcher accepts its close; endDay then ends the program.
    event->accept();
    endDay();
}

} // namespace app
