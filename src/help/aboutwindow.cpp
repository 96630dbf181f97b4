/*
 * Builds the about window. It is a fixed-size gradient window with a white card holding the title
 * artwork, three tiles, the version line and the web link with its globe, and a "Chiudi" button
 * below the card. The link shell-opens the web site the caller passed in, and the button accepts
 * the dialog.
 */
#include "help/aboutwindow.h"

#include "ui/dialogs/tmisc.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/gradientwidget.h"
#include "ui/widgets/linklabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace help {

TfrmSplash::TfrmSplash(QWidget *caller, const QString &webSite)
    : ui::UseWindow(
        {QStringLiteral("TfrmSplash"), QStringLiteral(" About Carvello"), Qt::white, QColor(0x35, 0x25, 0x25)}, caller),
      m_webSite(webSite)
{
    // The window cannot be resized, so the layouts below only arrange their fixed-size contents
    // inside this area.
    setFixedSize(661, 467);

    // The artwork: the program's title and its three tiles on a white card.
    auto *card = ui::makeBox(Qt::white, this, 14);
    card->setObjectName(QStringLiteral("imgSplash"));
    card->setAccessibleName(QStringLiteral("Carvello"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 18, 24, 18);
    cardLayout->setSpacing(10);
    auto *title = new QSvgWidget(QStringLiteral(":/artwork/title.svg"), card);
    title->setFixedSize(420, 68);
    cardLayout->addWidget(title, 0, Qt::AlignHCenter);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(14);
    // Each name becomes a resource path, so "tile_fleet" loads ":/artwork/tile_fleet.svg"; the
    // three tiles sit side by side at 150 by 100 each.
    for (const char *art : {"tile_fleet", "tile_clients", "tile_agreements"}) {
        auto *tile = new QSvgWidget(QStringLiteral(":/artwork/%1.svg").arg(QLatin1String(art)), card);
        tile->setFixedSize(150, 100);
        tiles->addWidget(tile);
    }
    cardLayout->addLayout(tiles);
    // CARVELLO_VERSION must expand to a string literal, because QStringLiteral accepts only
    // literals; it follows "Version " on the second line.
    auto *line = new QLabel(QStringLiteral("Rental agreements, clients and vehicle fleet for the rental desk.\n"
                                           "Version ")
                                + QStringLiteral(CARVELLO_VERSION),
                            card);
    line->setObjectName(QStringLiteral("lblVersione"));
    line->setAlignment(Qt::AlignCenter);
    line->setFont(ui::windowFont(QStringLiteral("Tahoma"), 13));
    line->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    cardLayout->addWidget(line);

    auto *web = new QHBoxLayout;
    // On the card: the dark end of the gradient would swallow the link.
    auto *imgWeb = new QSvgWidget(QStringLiteral(":/artwork/globe.svg"), card);
    imgWeb->setObjectName(QStringLiteral("imgWeb"));
    imgWeb->setFixedSize(26, 26);
    auto *lnkWeb = new ui::LinkLabel(QStringLiteral("lnkWeb"), m_webSite, card);
    lnkWeb->setFont(ui::windowFont(QStringLiteral("Tahoma"), 14));
    lnkWeb->attachPicture(imgWeb);
    web->addStretch(1);
    web->addWidget(imgWeb);
    web->addWidget(lnkWeb);
    web->addStretch(1);
    cardLayout->addLayout(web);

    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    close->setFont(ui::windowFont(QStringLiteral("Tahoma"), 13, true));
    close->setMinimumSize(130, 32);
    close->setCursor(Qt::PointingHandCursor);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(24, 20, 24, 18);
    main->setSpacing(12);
    // Stretch factor 1 gives the card all the height the button leaves over; the button keeps its
    // own size and sits at the right.
    main->addWidget(card, 1);
    main->addWidget(close, 0, Qt::AlignRight);

    connect(lnkWeb, &ui::LinkLabel::activated, this, &TfrmSplash::lnkWebClick);
    connect(close, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
}

// The address stored at construction goes to TMisc::Open unchanged, so the caller decides both the
// link text shown and what opens.
void TfrmSplash::lnkWebClick() { TMisc::Open(m_webSite); }

// accept() closes the dialog with an accepted result, which is the only result this window gives.
void TfrmSplash::btnChiudiClick() { accept(); }

} // namespace help
