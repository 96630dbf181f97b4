/*
 * Builds and drives the client editor window. The constructor lays out a toolbar, a record area
 * with a photograph and the client fields, and a hint bar, then creates the record engine over the
 * client file and wires every button. Record moves and saves go straight to that engine. The other
 * buttons open the search, pending-issue, attachment, print, export and help windows, passing this
 * editor and, where needed, the caller word "clients". Each non-spontaneous show starts on a new
 * record.
 */
#include "clients/clienteditor.h"

#include "clients/clientcard.h"
#include "clients/clientfields.h"
#include "clients/clientsearch.h"
#include "exchange/attachmentswindow.h"
#include "exchange/exportwindow.h"
#include "help/helpwindow.h"
#include "records/recordfiles.h"
#include "search/searchwindow.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/tmisc.h"
#include "ui/qtext.h"
#include "ui/widgets/hintbar.h"
#include "ui/widgets/picturebutton.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace clients {

namespace {
const QString kIssuesInfo = QStringLiteral(
    "Describe any pending issues you have with your client in this text box.\n\r\n\r"
    "If you don't have any pending issues, just leave this text box empty.\n\r\n\r"
    "Click on the button with the yellow triangle icon to get the list of pending issues you have with all of your "
    "clients.");
// Paired with txtName in engine()->setRequired below.
const QString kNameRequired = QStringLiteral("Enter the client's name to save the record.");
} // namespace

TfrmClients::TfrmClients(QWidget *parent)
    : ui::EditorWindow(QStringLiteral("TfrmClients"), QStringLiteral(" Carvello - Client Database"),
                       QColor(0x42, 0x7A, 0xA8), QStringLiteral("Ready to enter new record..."), parent)
{
    // The client file's layout is handed to makeFields below, so the fields on screen follow the
    // record's field list.
    const records::Layout &layout = records::clientFile().layout;
    setPanelSize(994, 692);
    QWidget *root = panel();

    // Toolbar.
    const ui::RecordButtons b = makeRecordButtons(
        {"cmdNew", "cmdDuplicate", "cmdSave", "cmdFirst", "cmdPrevious", "cmdNext", "cmdLast", "cmdClose"}, root);
    QLabel *position = makePositionLabel(root);
    auto *cmdFind = makeButton(QStringLiteral("cmdFind"), QStringLiteral(":/artwork/find.svg"),
                               QStringLiteral("Find record in database."), root);
    auto *cmdDefaulting = makeButton(QStringLiteral("cmdDefaulting"), QStringLiteral(":/artwork/issues.svg"),
                                     QStringLiteral("Show list of pending issues with your clients."), root);
    auto *cmdAttach = makeButton(QStringLiteral("cmdAttach"), QStringLiteral(":/artwork/btn_attach_files.svg"),
                                 QStringLiteral("Attach files to record."), root, QSize(112, 33));
    auto *cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral(":/artwork/btn_print.svg"),
                                QStringLiteral("Show print window."), root, QSize(112, 33));
    auto *cmdExport = makeButton(QStringLiteral("cmdExport"), QStringLiteral(":/artwork/export.svg"),
                                 QStringLiteral("Export database to Excel."), root);
    auto *cmdHelp = makeButton(QStringLiteral("cmdHelp"), QStringLiteral(":/artwork/help.svg"),
                               QStringLiteral("Get context-sensitive help."), root);
    // Keys for the pictures a desk uses most, as the record buttons have.
    cmdFind->setShortcut(QKeySequence::Find);
    cmdPrint->setShortcut(QKeySequence::Print);
    cmdHelp->setShortcut(QKeySequence::HelpContents);
    // Export has no standard key sequence, so it takes Ctrl+E.
    cmdExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    // Toolbar groups, left to right: record actions with Find, then Attach, then Print, then the
    // navigation group between two equal stretches, then Export with the issues list, then Help
    // with Close.
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    toolbar->addWidget(makeToolbarBox({b.newRecord, b.duplicate, b.save, cmdFind}, root));
    toolbar->addWidget(makeToolbarBox({cmdAttach}, root));
    toolbar->addWidget(makeToolbarBox({cmdPrint}, root));
    toolbar->addStretch(1);
    toolbar->addWidget(makeToolbarBox({b.first, b.previous, position, b.next, b.last}, root));
    toolbar->addStretch(1);
    toolbar->addWidget(makeToolbarBox({cmdExport, cmdDefaulting}, root));
    toolbar->addWidget(makeToolbarBox({cmdHelp, b.close}, root));

    // Record area: decorative photograph and the fields.
    makeFields(clientFields(), layout, QStringLiteral("lblField"));
    field("Gender")->setAlignment(Qt::AlignCenter);
    auto *btnEmail = makeButton(QStringLiteral("btnEmail"), QStringLiteral(":/artwork/email.svg"),
                                QStringLiteral("Send an e-mail to the client."), root, QSize(26, 22));
    auto *icoIssues = makeButton(QStringLiteral("icoIssues"), QStringLiteral(":/artwork/info.svg"),
                                 QStringLiteral("Info about pending issues with clients."), root, QSize(22, 22));
    // The e-mail and issues buttons are placed after the Email and Issues fields made by
    // makeFields.
    placeAfter("Email", btnEmail);
    placeAfter("Issues", icoIssues);

    auto *recordArea = ui::makeBox(QColor(0xC8, 0xD6, 0xE3), root, 8);
    recordArea->setObjectName(QStringLiteral("shpRecord"));
    auto *areaLayout = new QHBoxLayout(recordArea);
    areaLayout->setContentsMargins(12, 12, 12, 12);
    areaLayout->setSpacing(12);

    auto *photoBox = ui::makeBox(Qt::white, recordArea, 6);
    photoBox->setObjectName(QStringLiteral("shpPhoto"));
    photoBox->setFixedWidth(212);
    auto *photoLayout = new QVBoxLayout(photoBox);
    photoLayout->setContentsMargins(6, 6, 6, 6);
    auto *photo = new QSvgWidget(QStringLiteral(":/artwork/client_photo.svg"), photoBox);
    photo->setObjectName(QStringLiteral("imgPhoto"));
    photo->setFixedSize(200, 260);
    photoLayout->addStretch(1);
    photoLayout->addWidget(photo, 0, Qt::AlignHCenter);
    photoLayout->addStretch(1);

    auto *fieldsBox = ui::makeBox(Qt::white, recordArea, 6);
    fieldsBox->setObjectName(QStringLiteral("shpFields"));
    auto *fieldsLayout = new QVBoxLayout(fieldsBox);
    fieldsLayout->setContentsMargins(14, 10, 14, 10);
    fieldsLayout->setSpacing(0);
    QWidget *area = buildArea(0, fieldsBox, 11, 10);
    fieldsLayout->addWidget(area, 1);
    // The flags stand at the right end of the Notes row.
    if (auto *notesRow = area->layout()->itemAt(10)) {
        // itemAt returns null when index 10 is past the end, and a row that is a widget rather
        // than a layout has no layout(); in either case the flags are not placed.
        if (auto *row = notesRow->layout())
            row->addWidget(makeFlags(area));
    }

    areaLayout->addWidget(photoBox);
    areaLayout->addWidget(fieldsBox, 1);
    clearsHint({recordArea, photoBox, fieldsBox, photo});

    // The window's main column holds the toolbar, then the record area taking all spare height
    // (stretch 1), then the hint bar.
    auto *main = new QVBoxLayout(root);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(10);
    main->addLayout(toolbar);
    main->addWidget(recordArea, 1);
    main->addWidget(hintBar());

    // The engine must exist before setRequired and before any button can reach engine(), which is
    // why it is created after the widgets and before the connections.
    createEngine(records::clientFile());
    engine()->setRequired({{QStringLiteral("txtName"), kNameRequired}});

    connect(b.newRecord, &QAbstractButton::clicked, this, &TfrmClients::cmdNewClick);
    connect(b.duplicate, &QAbstractButton::clicked, this, &TfrmClients::cmdDuplicateClick);
    connect(b.save, &QAbstractButton::clicked, this, &TfrmClients::cmdSaveClick);
    connect(b.first, &QAbstractButton::clicked, this, &TfrmClients::cmdFirstClick);
    connect(b.previous, &QAbstractButton::clicked, this, &TfrmClients::cmdPreviousClick);
    connect(b.next, &QAbstractButton::clicked, this, &TfrmClients::cmdNextClick);
    connect(b.last, &QAbstractButton::clicked, this, &TfrmClients::cmdLastClick);
    connect(btnEmail, &QAbstractButton::clicked, this, &TfrmClients::btnEmailClick);
    connect(icoIssues, &QAbstractButton::clicked, this, &TfrmClients::icoIssuesClick);
    connect(cmdFind, &QAbstractButton::clicked, this, &TfrmClients::cmdFindClick);
    connect(cmdDefaulting, &QAbstractButton::clicked, this, &TfrmClients::cmdDefaultingClick);
    connect(cmdAttach, &QAbstractButton::clicked, this, &TfrmClients::cmdAttachClick);
    connect(cmdPrint, &QAbstractButton::clicked, this, &TfrmClients::cmdPrintClick);
    connect(cmdExport, &QAbstractButton::clicked, this, &TfrmClients::cmdExportClick);
    connect(cmdHelp, &QAbstractButton::clicked, this, &TfrmClients::cmdHelpClick);
}

void TfrmClients::showEvent(QShowEvent *event)
{
    // spontaneous() is true for shows coming from the window system, such as restoring a minimized
    // window, so those keep the record being edited; only show() calls from the program reset it.
    ui::EditorWindow::showEvent(event);
    // Every showing starts on an empty new record.
    if (!event->spontaneous())
        cmdNewClick();
}

// Each record button is a direct call on the engine; navigation and saving happen there.
void TfrmClients::cmdNewClick() { engine()->newRecord(); }
void TfrmClients::cmdDuplicateClick() { engine()->duplicate(); }
void TfrmClients::cmdSaveClick() { engine()->save(); }
void TfrmClients::cmdFirstClick() { engine()->first(); }
void TfrmClients::cmdPreviousClick() { engine()->previous(); }
void TfrmClients::cmdNextClick() { engine()->next(); }
void TfrmClients::cmdLastClick() { engine()->last(); }

void TfrmClients::btnEmailClick()
{
    // The address is cleaned with ui::trimControl and wrapped, with its mailto: prefix, in double
    // quotes before being passed to TMisc::Open, the same form the attachment window uses for file
    // paths.
    TMisc::Open(QStringLiteral("\"mailto:") + ui::trimControl(field("Email")->text()) + QStringLiteral("\""));
}

// The word "clients" selects the showInEditor hand-back that clientSearch registers under that
// key.
void TfrmClients::cmdFindClick() { search::openSearch(clientSearch(), this, QStringLiteral("clients")); }

// An empty caller word, matching the empty key of the pending-issues hand-back.
void TfrmClients::cmdDefaultingClick() { search::openSearch(pendingIssues(), this, QString()); }

// The word "clients" makes the attachment window's Apply write into the editor named TfrmClients,
// which is this window's own object name.
void TfrmClients::cmdAttachClick() { exchange::openAttachments(this, QStringLiteral("clients")); }
// Each call opens a new TfrmPrintClient over this editor, which collects the record only when its
// print button is clicked.
void TfrmClients::cmdPrintClick() { printClientCard(this); }
void TfrmClients::cmdExportClick() { exchange::openClientExport(this); }
void TfrmClients::cmdHelpClick() { help::showHelp(this, help::Topic::Clients); }

void TfrmClients::icoIssuesClick()
{
    // After the explanation, focus goes to the Issues field so the user can type there at once.
    ui::information(this, kIssuesInfo);
    field("Issues")->setFocus(Qt::OtherFocusReason);
}

} // namespace clients
