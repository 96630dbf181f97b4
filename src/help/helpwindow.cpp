/*
 * Builds the help window and fills it with one topic. showHelp creates a new window, sets the
 * topic's title and the text that topicText joins from its paragraphs, then runs it through
 * runUseWindow. The window holds a logo, the title label, a read-only text box, the link to the
 * PDF manual and "Chiudi". The constructor leaves only a placeholder title and an empty text, so
 * setTopic has to follow it. The link opens the manual through the quoted path that manualCommand
 * builds.
 */
#include "help/helpwindow.h"

#include "help/helptopics.h"
#include "ui/dialogs/tmisc.h"
#include "ui/programfolder.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/gradientwidget.h"
#include "ui/widgets/linklabel.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace help {

// Designated initialisers must follow the declaration order of the description's fields; setting
// the fields out of that order does not compile.
TfrmGuida::TfrmGuida(QWidget *caller)
    : ui::UseWindow({.className = QStringLiteral("TfrmGuida"),
                     .caption = QStringLiteral(" Guida all'utilizzo del software"),
                     .top = Qt::white,
                     .bottom = QColor(0xBF, 0xD8, 0xEF),
                     .overScreen = true},
                    caller)
{
    setFixedSize(670, 572);

    auto *logo = ui::makeBox(Qt::white, this, 10);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setAccessibleName(QStringLiteral("Carvello"));
    logo->setFixedSize(625, 84);
    auto *logoLayout = new QVBoxLayout(logo);
    logoLayout->setContentsMargins(0, 6, 0, 6);
    auto *art = new QSvgWidget(QStringLiteral(":/artwork/title.svg"), logo);
    art->setFixedSize(430, 69);
    logoLayout->addWidget(art, 0, Qt::AlignCenter);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitolo"));
    m_title->setAccessibleDescription(QStringLiteral("Argomento della guida"));
    // The placeholder goes through setTitle so the accessible name matches the shown text from the
    // start; setTopic replaces both.
    setTitle(QStringLiteral("Argomento della guida."));
    m_title->setFont(ui::windowFont(QStringLiteral("Arial"), 16, true));
    m_title->setStyleSheet(QStringLiteral("color: #DC143C;"));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtGuida"));
    m_text->setAccessibleName(QStringLiteral("Testo della guida"));
    m_text->setFont(ui::windowFont(QStringLiteral("Verdana"), 12, true));
    m_text->setFixedSize(625, 350);
    m_text->setReadOnly(true);
    // Read-only keeps the mouse selection; the keyboard may select and
    // scroll too, so the text can be copied without the mouse.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Words with no break point, such as a long path, are split anywhere, so nothing is hidden
    // while the horizontal bar is off.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // With the vertical bar always shown, the text width stays the same for short and long topics,
    // so the wrapping does not shift between them.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->document()->setDocumentMargin(8);

    auto *imgPDF = new QSvgWidget(QStringLiteral(":/artwork/pdf.svg"), this);
    imgPDF->setObjectName(QStringLiteral("imgPDF"));
    imgPDF->setAccessibleName(QStringLiteral("Guida in formato PDF"));
    imgPDF->setFixedSize(30, 30);
    // The label text is fixed; what opens comes from manualCommand, not from this text.
    auto *lnkWeb = new ui::LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"), this);
    QFont linkFont = ui::windowFont(QStringLiteral("Tahoma"), 14);
    linkFont.setUnderline(true);
    lnkWeb->setFont(linkFont);
    lnkWeb->attachPicture(imgPDF);

    auto *close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("btnChiudi"));
    close->setAccessibleName(QStringLiteral("Chiudi"));
    close->setFont(ui::windowFont(QStringLiteral("Tahoma"), 13, true));
    close->setMinimumSize(130, 32);
    close->setCursor(Qt::PointingHandCursor);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(imgPDF);
    bottom->addWidget(lnkWeb);
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(22, 16, 22, 16);
    main->setSpacing(10);
    main->addWidget(logo, 0, Qt::AlignHCenter);
    main->addSpacing(2);
    main->addWidget(m_title);
    main->addWidget(m_text, 0, Qt::AlignHCenter);
    // The stretch takes the leftover height of the fixed window and keeps the link row at its
    // foot.
    main->addStretch(1);
    main->addLayout(bottom);

    connect(lnkWeb, &ui::LinkLabel::activated, this, &TfrmGuida::lnkWebClick);
    connect(close, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
}

void TfrmGuida::setTitle(const QString &title)
{
    m_title->setText(title);
    // A screen reader reads the title shown, not what kind of label it is.
    m_title->setAccessibleName(title);
}

void TfrmGuida::setTopic(const QString &title, const QString &text)
{
    setTitle(title);
    // The box breaks lines at LF; a CR left in would show as a glyph.
    m_text->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Moving the cursor to the start and setting the bar to zero makes the view begin at the first
    // line of the new text.
    m_text->moveCursor(QTextCursor::Start);
    m_text->verticalScrollBar()->setValue(0);
}

QString TfrmGuida::manualCommand()
{
    // The separator is added only when the folder does not already end in the native separator or
    // '/', so the path never gets a doubled separator.
    QString folder = ui::toQtPath(ui::programFolder());
    if (!folder.endsWith(QDir::separator()) && !folder.endsWith(QLatin1Char('/')))
        folder += QDir::separator();
    return QLatin1Char('"') + folder + QStringLiteral("Guida.pdf") + QLatin1Char('"');
}

void TfrmGuida::lnkWebClick() { TMisc::Open(manualCommand()); }

void TfrmGuida::btnChiudiClick() { accept(); }

void showHelp(QWidget *caller, Topic topic)
{
    // Each call makes a new window, so no text or scroll position from an earlier topic carries
    // over.
    auto *window = new TfrmGuida(caller);
    window->setTopic(topicTitle(topic), topicText(topic));
    ui::runUseWindow(window);
}

} // namespace help
