/*
 * The rental agreement editor: a window that builds its toolbar, fields and company header, then
 * hands record work to the shared editor engine through hooks. The hooks fill a new or copied
 * agreement, ask about dates, licence and booking clashes before a write, and make the shared
 * agreement index read the saved year file again. The year file being edited lives only in the
 * hidden m_file label; showAgreement sets it, and yearFile, recordFile and the export read it
 * back. The four company header lines are read from the settings each time the program shows the
 * window and written back on every close.
 */
#include "agreements/agreementeditor.h"

#include "agreements/agreementcommon.h"
#include "agreements/agreementdocument.h"
#include "agreements/agreementfields.h"
#include "agreements/agreementimport.h"
#include "agreements/agreementsearch.h"
#include "agreements/logowindow.h"
#include "agreements/numerationwindow.h"
#include "exchange/exportwindow.h"
#include "fleet/vehiclesearch.h"
#include "help/helpwindow.h"
#include "planning/planningtexts.h"
#include "planning/planningwindow.h"
#include "records/agreementsettings.h"
#include "records/browse.h"
#include "records/datafolder.h"
#include "records/inifile.h"
#include "records/layout.h"
#include "records/planningboard.h"
#include "records/planningfiles.h"
#include "records/recordfile.h"
#include "records/recordfiles.h"
#include "search/searchwindow.h"
#include "ui/dialogs/dialogs.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/hintbar.h"
#include "ui/widgets/navigation.h"
#include "ui/widgets/picturebutton.h"
#include "ui/widgets/usewindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace agreements {

namespace {

// Messages the engine shows for an empty required field; setRequired pairs each one with its
// field's object name in the constructor.
const QString kCompanyRequired = QStringLiteral("Enter the rental company's name to save the record.");
const QString kNumberRequired = QStringLiteral("Enter the number of the Rental Agreement to save the record.");
const QString kDateRequired = QStringLiteral("Enter the date of the Rental Agreement to save the record.");
const QString kNameRequired = QStringLiteral("Enter the driver's name to save the record.");
const QString kMakeRequired = QStringLiteral("Enter the vehicle make to save the record.");
const QString kPlateRequired = QStringLiteral("Enter the vehicle plate number to save the record.");

// The four company header lines, in line-number order 1 to 4: FormShow reads them,
// writeHeaderLines writes them back, emptyAllButHeader leaves them alone, and buildHeader moves
// them into the header box.
constexpr const char *kHeaderFields[] = {"Company01", "Company02", "Company03", "Company04"};

// Appended to every question in confirmBeforeSave; the line breaks set the question apart from the
// warning text above it.
const QString kSaveAnyway = QStringLiteral("\n\r\n\rSave the Rental Agreement all the same?");
// The longest list of clashing agreements a question names one by one.
constexpr std::size_t kClashesNamed = 5;

// Right-aligned caption for the number box; the label is created with parent as its Qt parent, so
// it is deleted with that widget.
QLabel *captionLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setFont(ui::windowFont(QStringLiteral("Verdana"), 13, true));
    label->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// The order of the steps matters: makeFields must run before placeAfter, field() or buildHeader
// look the fields up, and the engine is created only after the whole layout exists.
TfrmRent_Receipts::TfrmRent_Receipts(QWidget *parent)
    : ui::EditorWindow(QStringLiteral("TfrmRent_Receipts"), QStringLiteral(" Carvello - Rental Agreements"),
                       QColor(0x3E, 0x74, 0x9E), QStringLiteral("Ready to enter a new Rental Agreement..."), parent)
{
    setPanelSize(1180, 604);
    QWidget *root = panel();

    // Toolbar.
    const ui::RecordButtons b = makeRecordButtons(
        {"cmdNuovo", "cmdDuplica", "cmdSalva", "cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo", "cmdEsci"}, root);
    auto *cmdPreview = makeButton(QStringLiteral("cmdPreview"), QStringLiteral(":/artwork/btn_preview.svg"),
                                  QStringLiteral("Show preview window."), root, QSize(112, 33));
    auto *cmdPrint = makeButton(QStringLiteral("cmdPrint"), QStringLiteral(":/artwork/btn_print.svg"),
                                QStringLiteral("Show print window."), root, QSize(112, 33));
    auto *cmdNumeration = makeButton(QStringLiteral("cmdNumeration"), QStringLiteral(":/artwork/numeration.svg"),
                                     QStringLiteral("Set Rental Agreements starting number."), root);
    auto *cmdEsporta = makeButton(QStringLiteral("cmdEsporta"), QStringLiteral(":/artwork/export.svg"),
                                  QStringLiteral("Export database to Excel."), root);
    auto *cmdPlanning = makeButton(QStringLiteral("cmdPlanning"), QStringLiteral(":/artwork/planning.svg"),
                                   QStringLiteral("Show the fleet planning board."), root);
    auto *cmdGuida = makeButton(QStringLiteral("cmdGuida"), QStringLiteral(":/artwork/help.svg"),
                                QStringLiteral("Get context-sensitive help."), root);
    QLabel *position = makePositionLabel(root);

    auto *toolbar = new QHBoxLayout;
    toolbar->setObjectName(QStringLiteral("layToolbar"));
    toolbar->setSpacing(10);
    auto *cmdTrova = makeButton(QStringLiteral("cmdTrova"), QStringLiteral(":/artwork/find.svg"),
                                QStringLiteral("Find record in database."), root);
    // Keys for the pictures a desk uses most, as the record buttons have.
    cmdTrova->setShortcut(QKeySequence::Find);
    cmdPrint->setShortcut(QKeySequence::Print);
    cmdGuida->setShortcut(QKeySequence::HelpContents);
    toolbar->addWidget(makeToolbarBox({b.newRecord, b.duplicate, b.save, cmdTrova}, root));
    toolbar->addWidget(makeToolbarBox({cmdPreview}, root));
    toolbar->addWidget(makeToolbarBox({cmdPrint}, root));
    toolbar->addStretch(1);
    toolbar->addWidget(makeToolbarBox({b.first, b.previous, position, b.next, b.last}, root));
    toolbar->addStretch(1);
    toolbar->addWidget(makeToolbarBox({cmdEsporta, cmdNumeration, cmdPlanning}, root));
    toolbar->addWidget(makeToolbarBox({cmdGuida, b.close}, root));

    // Creates every field named in agreementFields on the agreement layout; each later field() and
    // placeAfter call depends on these fields.
    makeFields(agreementFields(), records::agreementLayout(), QStringLiteral("lblField"));
    auto *impDriver = makeButton(QStringLiteral("impDriver"), QStringLiteral(":/artwork/import.svg"),
                                 QStringLiteral("Import data from Client Database."), root, QSize(22, 22));
    auto *impVehicle = makeButton(QStringLiteral("impVehicle"), QStringLiteral(":/artwork/import.svg"),
                                  QStringLiteral("Import data from Vehicle Fleet."), root, QSize(22, 22));
    // Filling an agreement from the keyboard: the driver and the vehicle
    // imported, the result looked at, the year exported.
    impDriver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    impVehicle->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    cmdPreview->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    cmdEsporta->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    placeAfter("Name", impDriver);
    placeAfter("VIN", impVehicle);
    for (const char *name : {"Number", "Date", "Gender", "PickUpDate", "PickUpTime", "ReturnDate", "ReturnTime"})
        field(name)->setAlignment(Qt::AlignCenter);

    // Hidden holder of the year file's path. It is empty until showAgreement sets it, and yearFile
    // and the export read its text.
    m_file = new QLabel(root);
    m_file->setObjectName(QStringLiteral("lblFile"));
    m_file->hide();

    // buildHeader takes the header, number and date fields out of the general area into its own
    // boxes, so it must run after makeFields.
    QWidget *header = buildHeader(root);

    auto *recordArea = ui::makeBox(QColor(0xC8, 0xD6, 0xE3), root, 8);
    recordArea->setObjectName(QStringLiteral("shpRecord"));
    auto *areaLayout = new QVBoxLayout(recordArea);
    areaLayout->setContentsMargins(12, 10, 12, 10);
    auto *fieldsBox = ui::makeBox(Qt::white, recordArea, 6);
    fieldsBox->setObjectName(QStringLiteral("shpFields"));
    auto *fieldsLayout = new QVBoxLayout(fieldsBox);
    fieldsLayout->setContentsMargins(14, 8, 14, 8);
    fieldsLayout->addWidget(buildArea(0, fieldsBox, 5, 10));
    areaLayout->addWidget(fieldsBox);
    clearsHint({recordArea, fieldsBox});

    auto *main = new QVBoxLayout(root);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(8);
    main->addLayout(toolbar);
    main->addWidget(header);
    main->addWidget(recordArea, 1);
    main->addWidget(hintBar());

    // The lambda, not a path, is passed so the engine gets the year file as m_file holds it when
    // the engine asks; at construction the label is still empty.
    createEngine(records::agreementFile(), [this] { return yearFile(); });
    engine()->setRequired({
        {QStringLiteral("txtCompany01"), kCompanyRequired},
        {QStringLiteral("txtNumber"), kNumberRequired},
        {QStringLiteral("txtDate"), kDateRequired},
        {QStringLiteral("txtName"), kNameRequired},
        {QStringLiteral("txtMake"), kMakeRequired},
        {QStringLiteral("txtPlate"), kPlateRequired},
    });
    // Hooks the engine calls: the first two fill the form for a new or copied record, and
    // beforeWrite passes on confirmBeforeSave's answer, false when the user turns a warning down.
    engine()->newRecordSteps = [this] { newAgreementSteps(); };
    engine()->duplicateSteps = [this] { duplicateSteps(); };
    engine()->beforeWrite = [this] { return confirmBeforeSave(); };
    // The board and the warnings read this file again after a save of ours,
    // even one landing within the resolution of the file's time stamp.
    engine()->afterSave = [this](std::size_t) { records::agreementIndex().forget(recordFile()); };

    connect(b.newRecord, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdNuovoClick);
    connect(b.duplicate, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdDuplicaClick);
    connect(b.save, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdSalvaClick);
    connect(cmdPreview, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdPreviewClick);
    connect(cmdPrint, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdPrintClick);
    connect(b.first, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdPrimoClick);
    connect(b.previous, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdIndietroClick);
    connect(b.next, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdAvantiClick);
    connect(b.last, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdUltimoClick);
    connect(cmdNumeration, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdNumerationClick);
    connect(cmdTrova, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdTrovaClick);
    connect(cmdEsporta, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdEsportaClick);
    connect(cmdGuida, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdGuidaClick);
    connect(impDriver, &QAbstractButton::clicked, this, &TfrmRent_Receipts::impDriverClick);
    connect(impVehicle, &QAbstractButton::clicked, this, &TfrmRent_Receipts::impVehicleClick);
    connect(cmdPlanning, &QAbstractButton::clicked, this, &TfrmRent_Receipts::cmdPlanningClick);
}

QWidget *TfrmRent_Receipts::buildHeader(QWidget *parent)
{
    auto *box = ui::makeBox(Qt::white, parent, 8);
    box->setObjectName(QStringLiteral("shpHeader"));
    box->setBorder(QColor(0xC8, 0xD6, 0xE3));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(14);

    auto *btnLogo =
        makeButton(QStringLiteral("btnLogo"), QStringLiteral(":/artwork/btn_logo.svg"),
                   QStringLiteral("Load a picture to use as the company's logo when printing Rental Agreements."), box,
                   QSize(100, 100));
    connect(btnLogo, &QAbstractButton::clicked, this, &TfrmRent_Receipts::btnLogoClick);
    row->addWidget(btnLogo, 0, Qt::AlignVCenter);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    int number = 1;
    for (const char *name : kHeaderFields) {
        QLineEdit *line = field(name);
        line->setParent(box);
        line->setAccessibleName(number == 1 ? QStringLiteral("Rental company's name")
                                            : QStringLiteral("Rental company header line %1").arg(number));
        ++number;
        lines->addWidget(line);
    }
    row->addLayout(lines);
    row->addStretch(1);

    auto *numberBox = ui::makeBox(QColor(0xE3, 0xEC, 0xF5), box, 6);
    numberBox->setObjectName(QStringLiteral("shpNumber"));
    auto *grid = new QGridLayout(numberBox);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const QString numberCaption = QStringLiteral("Rental Agreement No.");
    const QString dateCaption = QStringLiteral("Date:");
    QLineEdit *txtNumber = field("Number");
    QLineEdit *txtDate = field("Date");
    txtNumber->setParent(numberBox);
    txtDate->setParent(numberBox);
    txtNumber->setAccessibleName(numberCaption);
    txtDate->setAccessibleName(dateCaption);
    grid->addWidget(captionLabel(QStringLiteral("imgNumero"), numberCaption, numberBox), 0, 0);
    grid->addWidget(txtNumber, 0, 1);
    grid->addWidget(captionLabel(QStringLiteral("imgData"), dateCaption, numberBox), 1, 0);
    grid->addWidget(txtDate, 1, 1);
    grid->addWidget(makeFlags(numberBox), 2, 0, 1, 2, Qt::AlignRight);
    row->addWidget(numberBox, 0, Qt::AlignVCenter);

    clearsHint({box, numberBox});
    return box;
}

// The label's text with control characters trimmed, turned back into a path; recordFile then maps
// it through the agreement file's own path rule.
std::filesystem::path TfrmRent_Receipts::yearFile() const { return ui::fromQtPath(ui::trimControl(m_file->text())); }

std::filesystem::path TfrmRent_Receipts::recordFile() const { return records::agreementFile().path(yearFile()); }

// Only non-spontaneous shows reset the form: those the program asks for, not the window system
// restoring a minimized window. An agreement being typed therefore survives a minimize and
// restore.
void TfrmRent_Receipts::showEvent(QShowEvent *event)
{
    ui::EditorWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmRent_Receipts::FormShow()
{
    // Every showing starts a new agreement under the remembered header.
    int line = 1;
    for (const char *name : kHeaderFields)
        ui::RecordEditorEngine::setText(field(name), ui::toQt(records::readCompanyLine(line++)));
    emptyAllButHeader();
    field("Number")->setFocus(Qt::OtherFocusReason);
}

// Every field outside kHeaderFields is cleared, Date gets today and the position is blanked, so
// the form stands as a new, unsaved record.
void TfrmRent_Receipts::emptyAllButHeader()
{
    const auto header = std::span(kHeaderFields);
    for (const ui::EditorFieldDef &def : agreementFields()) {
        if (std::find(header.begin(), header.end(), def.name) == header.end())
            field(def.name)->clear();
    }
    field("Date")->setText(ui::todayText());
    engine()->setPosition(QString());
}

// The start number and the count are read before the form is emptied, so a year file that cannot
// be counted throws with the form untouched. A start number that proposedAgreementNumber cannot
// use throws after emptying, leaving the form blank with no number proposed.
void TfrmRent_Receipts::newAgreementSteps()
{
    const std::string start = records::readStartNumber();
    const std::size_t count = records::recordCount(recordFile(), records::kAgreementRecordLength);
    emptyAllButHeader();
    const std::optional<std::string> number = records::proposedAgreementNumber(start, count);
    if (!number)
        throw records::RecordFileError("the starting number is not a whole number");
    field("Number")->setText(ui::toQt(*number));
    field("Name")->setFocus(Qt::OtherFocusReason);
}

// The copy keeps every field but two: Number is left for the user to type, and Date becomes today.
void TfrmRent_Receipts::duplicateSteps()
{
    // Opening the file tells at once whether the copy can be saved.
    (void)records::recordCount(recordFile(), records::kAgreementRecordLength);
    field("Number")->clear();
    field("Date")->setText(ui::todayText());
    field("Number")->setFocus(Qt::OtherFocusReason);
}

void TfrmRent_Receipts::cmdNuovoClick() { engine()->newRecord(); }
void TfrmRent_Receipts::cmdDuplicaClick() { engine()->duplicate(); }
void TfrmRent_Receipts::cmdSalvaClick() { engine()->save(); }
void TfrmRent_Receipts::cmdPrimoClick() { engine()->first(); }
void TfrmRent_Receipts::cmdIndietroClick() { engine()->previous(); }
void TfrmRent_Receipts::cmdAvantiClick() { engine()->next(); }
void TfrmRent_Receipts::cmdUltimoClick() { engine()->last(); }

// Both read the fields as they stand on screen, saved or not.
void TfrmRent_Receipts::cmdPreviewClick() { previewAgreement(this); }
void TfrmRent_Receipts::cmdPrintClick() { printAgreement(this); }

// The caller word tells the starting-number window which editor opened it.
void TfrmRent_Receipts::cmdNumerationClick()
{
    auto *window = new TfrmNumeration(this);
    window->setCallerWord(kCallerAgreements);
    ui::runUseWindow(window);
}

// The export gets the year file's path text as the hidden label holds it, trimmed of control
// characters.
void TfrmRent_Receipts::cmdEsportaClick() { exchange::openAgreementExport(this, ui::trimControl(m_file->text())); }

void TfrmRent_Receipts::cmdGuidaClick() { help::showHelp(this, help::Topic::Agreements); }

// The three searches differ only in their definition; each opens with this window as parent and
// the same caller tag.
void TfrmRent_Receipts::cmdTrovaClick()
{
    search::openSearch(agreementSearch(), this, QStringLiteral("rent_receipts"));
}

void TfrmRent_Receipts::impDriverClick()
{
    search::openSearch(driverImportSearch(), this, QStringLiteral("rent_receipts"));
}

void TfrmRent_Receipts::impVehicleClick()
{
    search::openSearch(vehicleImportSearch(), this, QStringLiteral("rent_receipts"));
}

void TfrmRent_Receipts::cmdPlanningClick() { planning::openBoard(this); }

// m_file and the title are set first, so showing the window (which runs FormShow and empties the
// form) already works on the chosen year file. A window that is already visible is not shown
// again, so it is not reset, and the record only replaces what is on screen. Opening from another
// window goes through switchPrimary; opening from this one, or with no window given, uses
// showPrimary.
void TfrmRent_Receipts::showAgreement(const std::filesystem::path &file, const QString &year,
                                      const records::Record &record, std::size_t position, QWidget *from)
{
    m_file->setText(ui::toQtPath(file));
    setWindowTitle(kYearCaption + year);
    if (!isVisible()) {
        // Showing starts a new agreement; the chosen one is put in after.
        if (from && from != this)
            ui::switchPrimary(this, from);
        else
            ui::showPrimary(this);
    }
    engine()->showRecord(record, position);
}

// Returns true to let the save go on. The questions come in a fixed order: return before pick-up,
// licence expired at pick-up, licence expiring before return, clashes. The first one the user
// declines stops the save, and later questions are not asked.
bool TfrmRent_Receipts::confirmBeforeSave()
{
    if (!records::saveWarningsOn())
        return true;
    const auto text = [this](const char *name) { return ui::toStd(field(name)->text()); };
    records::AgreementDraft draft;
    draft.plate = text("Plate");
    draft.pickUpDate = text("PickUpDate");
    draft.pickUpTime = text("PickUpTime");
    draft.returnDate = text("ReturnDate");
    draft.returnTime = text("ReturnTime");
    draft.licenceExpiry = text("ExpDate");
    draft.odometerIn = text("OdoIn");
    // Stays 0 when the engine's position text does not parse; checkBeforeSave then leaves no
    // record of this file out of the comparison.
    std::size_t position = 0;
    try {
        position = records::parsePosition(ui::toStd(engine()->position()));
    } catch (const records::RecordFileError &) {
        // Not a position: Save will say so; nothing to leave out here.
    }
    // Only this plate key's agreements are fetched, from the shared index that afterSave tells to
    // forget this file after each save.
    const auto agreements =
        records::agreementIndex().agreementsOf(records::dataFolderPath(), records::plateKey(draft.plate));
    const records::SaveWarnings w = records::checkBeforeSave(draft, *agreements, recordFile(), position);
    // Without a period read from the dates there is nothing to compare, so no question is asked
    // and the save goes on.
    if (!w.period)
        return true;
    const records::Period &period = *w.period;
    if (w.returnBeforePickUp
        && !ui::confirm(this, QStringLiteral("The return (%1) is before the pick-up (%2).")
                                      .arg(planning::momentText(period.ret), planning::momentText(period.pickUp))
                                  + kSaveAnyway))
        return false;
    // Formatted once for both licence questions; at most one of them can be asked, since w.licence
    // holds a single value.
    const QString expiry = ui::formatDate(planning::toDate(w.licenceExpiry));
    if (w.licence == records::LicenceWarning::ExpiredAtPickUp
        && !ui::confirm(this, QStringLiteral("The driver's licence expired on %1, before the pick-up (%2).")
                                      .arg(expiry, planning::momentText(period.pickUp))
                                  + kSaveAnyway))
        return false;
    if (w.licence == records::LicenceWarning::ExpiresBeforeReturn
        && !ui::confirm(this, QStringLiteral("The driver's licence expires on %1, before the return (%2).")
                                      .arg(expiry, planning::momentText(period.ret))
                                  + kSaveAnyway))
        return false;
    // Each clash names the agreement's number, year, pick-up and return. For example, 7 clashes
    // list the first 5 and end with "and 2 more."
    if (!w.clashes.empty()) {
        QString question = QStringLiteral("The vehicle %1 is already out or booked for an overlapping period:")
                               .arg(ui::trimControl(field("Plate")->text()));
        for (std::size_t k = 0; k < w.clashes.size() && k < kClashesNamed; ++k) {
            const records::ClashingAgreement &c = w.clashes[k];
            question += QStringLiteral("\nRental Agreement No. %1 of %2, from %3 to %4")
                            .arg(ui::toQt(c.number), ui::toQt(c.year), planning::momentText(c.period.pickUp),
                                 planning::momentText(c.period.ret));
            // The driver's name is added only when the clashing record has one, so no dangling
            // comma is left.
            if (!c.name.empty())
                question += QStringLiteral(", ") + ui::toQt(c.name);
        }
        if (w.clashes.size() > kClashesNamed)
            question += QStringLiteral("\nand %1 more.").arg(w.clashes.size() - kClashesNamed);
        if (!ui::confirm(this, question + kSaveAnyway))
            return false;
    }
    return true;
}

void TfrmRent_Receipts::btnLogoClick() { ui::runUseWindow(new TfrmLogo(this)); }

// The writes sit inside one try, so a failure stops at that line: earlier lines stay written and
// the later ones are not tried.
void TfrmRent_Receipts::writeHeaderLines()
{
    int line = 1;
    try {
        for (const char *name : kHeaderFields)
            records::writeCompanyLine(line++, ui::toStd(field(name)->text()));
    } catch (const records::IniFileError &e) {
        // Reported once; the window closes all the same so the user is
        // never kept in it by a folder that cannot be written.
        ui::error(this, settingsWriteFailure(e.file()));
    }
}

// The header lines are written on every close event, before the base class handles the close.
void TfrmRent_Receipts::closeEvent(QCloseEvent *event)
{
    writeHeaderLines();
    ui::EditorWindow::closeEvent(event);
}

} // namespace agreements
