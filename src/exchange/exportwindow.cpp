/*
 * Shows a record file as an editable grid and writes that grid to a spreadsheet file in the data
 * folder. ExportModel holds an ExportGrid and puts a "No." column in front of the descriptor's
 * export columns. The grid is read from the record file the first time the window is shown, and
 * typing into editable cells changes only that grid. Before reading the grid, the export calls
 * ExportGridView::commitTyping, so a cell still being edited is included. The three open functions
 * differ only in the window class name, the record file descriptor and the help topic they pass.
 */
#include "exchange/exportwindow.h"

#include "records/codepage.h"
#include "records/datafolder.h"
#include "records/recordfiles.h"
#include "records/safefile.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/tmisc.h"
#include "ui/qtext.h"
#include "ui/widgets/appearance.h"
#include "ui/widgets/gradientwidget.h"
#include "ui/widgets/hintbar.h"
#include "ui/widgets/picturebutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QShortcut>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {

const QString kCaption = QStringLiteral(" Export database to Microsoft Excel");
const QString kGreeting = QStringLiteral("Export database to Excel.");
const QString kAskExport =
    QStringLiteral("Exporting the database to Excel can take a while depending on the number of records.\r\n\r\n"
                   "Do you confirm you want to export the data now?");
const QString kAskOpen =
    QStringLiteral("Data export completed successfully.\r\n\r\nDo you want to open the Excel file now?");
const QString kFailed =
    QStringLiteral("Unable to complete data export.\n\r\n\rMake sure that the Excel file is not already open.");
const QColor kBackground(0xEE, 0xED, 0xED);
const QColor kSlateBlue(0x6A, 0x5A, 0xCD);
constexpr int kRowHeight = 21;
constexpr int kNumberWidth = 60;

// Cells are held as Windows-1252 bytes. Every cell shown goes through this conversion, and setData
// converts typed text back before storing it.
QString toQt(std::string_view cp1252) { return QString::fromStdString(records::fromCp1252(cp1252)); }

} // namespace

// The grid starts with kExportEmptyRows blank rows, so the window shows an empty grid of that
// height before fill runs.
ExportModel::ExportModel(std::span<const records::ExportColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns), m_grid(columns.size())
{
    m_grid.resize(records::kExportEmptyRows);
}

void ExportModel::fill(const std::filesystem::path &file, const records::Layout &layout)
{
    // Reading into a separate grid leaves m_grid untouched until the move. The move happens inside
    // the reset, so attached views re-read every row only afterwards.
    beginResetModel();
    records::ExportGrid grid(m_columns.size());
    // Resizing first keeps the blank rows when the file yields none. fillExportGrid returns how
    // many rows it numbered, and data() numbers only those.
    grid.resize(records::kExportEmptyRows);
    // A failure part-way keeps the rows read so far, without a message:
    // the grid is a view, and the export shows what it holds.
    m_numbered = records::fillExportGrid(grid, file, layout, m_columns);
    m_grid = std::move(grid);
    endResetModel();
}

int ExportModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_grid.rowCount());
}

int ExportModel::columnCount(const QModelIndex &parent) const
{
    // There is one more column than the export has. Section 0 is the "No." column, so model column
    // c maps to export column c - 1 in every method below.
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size()) + 1;
}

QVariant ExportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // Only rows read from the file get a number. With 5 records, rows 0 to 4 read "1" to "5" and
    // the trailing blank rows show nothing here.
    if (index.column() == 0)
        return row < m_numbered ? QString::number(row + 1) : QString();
    return toQt(m_grid.cell(row, static_cast<std::size_t>(index.column() - 1)));
}

bool ExportModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checking flags() keeps out column 0 and the non-editable columns, so index.column() - 1
    // below is always a valid export column.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // The typed text is stored in the same Windows-1252 form the cells are read in.
    m_grid.setCell(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column() - 1),
                   records::toCp1252(ui::toStd(value.toString())));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ExportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Section 0 names the number column. Section s names export column s - 1, whose header text is
    // decoded as UTF-8, unlike the cell contents.
    if (section == 0)
        return QStringLiteral("No.");
    if (section > 0 && static_cast<std::size_t>(section) <= m_columns.size())
        return QString::fromUtf8(m_columns[section - 1].header.data(),
                                 static_cast<qsizetype>(m_columns[section - 1].header.size()));
    return {};
}

Qt::ItemFlags ExportModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only export columns marked editable take typing; column 0 never does.
    if (index.isValid() && index.column() > 0 && m_columns[index.column() - 1].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void ExportGridView::commitTyping()
{
    // With no editor open there is nothing to hand over. Otherwise commitData runs setData with
    // the typed text before the editor closes, so the grid holds it.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

ExportWindow::ExportWindow(const Design &design, QWidget *caller, const std::filesystem::path &chosenFile)
    : ui::UseWindow({design.className, kCaption, kBackground, kBackground, false, true}, caller),
      m_file(design.file),
      m_topic(design.topic),
      m_chosen(chosenFile),
      m_model(new ExportModel(design.file.exportTable.columns, this)),
      m_grid(new ExportGridView(this)),
      m_hintBar(new ui::HintBar(kSlateBlue, kGreeting, this))
{
    setFixedSize(862, 560);

    auto *panel = ui::makeBox(QColor(0xF8, 0xF8, 0xF8), this, 6);
    panel->setObjectName(QStringLiteral("panMain"));
    panel->setFixedSize(837, 533);

    auto *strip = ui::makeBox(Qt::white, panel, 4);
    strip->setObjectName(QStringLiteral("shpStrip"));
    strip->setFixedHeight(84);
    auto *banner = new QSvgWidget(QStringLiteral(":/artwork/export_banner.svg"), strip);
    banner->setObjectName(QStringLiteral("imgBanner"));
    banner->setFixedSize(420, 64);
    auto *hand = new QSvgWidget(QStringLiteral(":/artwork/hand.svg"), strip);
    hand->setObjectName(QStringLiteral("imgMano"));
    hand->setFixedSize(40, 40);
    auto makeImage = [&](const QString &name, const QString &picture, const QString &hint) {
        auto *b = new ui::PictureButton(name, picture, hint, strip);
        b->setFixedSize(48, 48);
        m_hintBar->addHint(b, hint);
        return b;
    };
    auto *cmdEsporta = makeImage(QStringLiteral("cmdEsporta"), QStringLiteral(":/artwork/export.svg"),
                                 QStringLiteral("Export database to Microsoft Excel."));
    auto *cmdGuida = makeImage(QStringLiteral("cmdGuida"), QStringLiteral(":/artwork/help.svg"),
                               QStringLiteral("Get context-sensitive help."));
    auto *cmdEsci =
        makeImage(QStringLiteral("cmdEsci"), QStringLiteral(":/artwork/close.svg"), QStringLiteral("Close window."));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(12, 10, 16, 10);
    stripLayout->setSpacing(14);
    stripLayout->addWidget(banner);
    stripLayout->addStretch(1);
    stripLayout->addWidget(hand);
    stripLayout->addWidget(cmdEsporta);
    stripLayout->addWidget(cmdGuida);
    stripLayout->addWidget(cmdEsci);

    m_grid->setObjectName(QStringLiteral("grdRecords"));
    m_grid->setAccessibleName(QStringLiteral("Records to export"));
    m_grid->setModel(m_model);
    m_grid->setFixedSize(821, 409);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key pressed on a selected cell starts editing it, so typing needs no double click first.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // With Tab navigation off, Tab leaves the grid for the next widget instead of moving between
    // cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->setWordWrap(false);
    m_grid->setFont(ui::windowFont(QStringLiteral("Verdana"), 12));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setFont(ui::windowFont(QStringLiteral("Verdana"), 12, true));
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Section 0 takes the number column's width and section k + 1 takes the gridWidth of export
    // column k, matching the model's one-column shift.
    header->resizeSection(0, kNumberWidth);
    const auto columns = design.file.exportTable.columns;
    for (std::size_t k = 0; k < columns.size(); ++k)
        header->resizeSection(static_cast<int>(k) + 1, columns[k].gridWidth);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->setSpacing(8);
    panelLayout->addWidget(strip);
    panelLayout->addWidget(m_grid);
    panelLayout->addWidget(m_hintBar);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel, 0, Qt::AlignCenter);

    // The grid clears the hint over every part of it: its cells, its column
    // header and its scroll bars, each of which takes the mouse moves over it.
    const QList<QWidget *> areas{this,
                                 panel,
                                 strip,
                                 m_grid,
                                 m_grid->viewport(),
                                 m_grid->horizontalHeader(),
                                 m_grid->horizontalHeader()->viewport(),
                                 m_grid->horizontalScrollBar(),
                                 m_grid->verticalScrollBar(),
                                 m_hintBar,
                                 m_hintBar->label(),
                                 banner,
                                 hand};
    for (QWidget *area : areas)
        m_hintBar->clearOver(area);

    connect(cmdEsporta, &QAbstractButton::clicked, this, &ExportWindow::cmdEsportaClick);
    connect(cmdGuida, &QAbstractButton::clicked, this, &ExportWindow::cmdGuidaClick);
    connect(cmdEsci, &QAbstractButton::clicked, this, &ExportWindow::cmdEsciClick);
    // The pictures take no focus, like every picture button of the program;
    // the keyboard reaches them through these keys (Esc closes the dialog).
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this,
            &ExportWindow::cmdEsportaClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &ExportWindow::cmdGuidaClick);
}

void ExportWindow::formShow()
{
    // Shown once per opening; a second showing must not drop the typing.
    if (m_filled)
        return;
    m_filled = true;
    // The descriptor builds the record file path from m_chosen. m_chosen is empty for the client
    // and fleet exports and holds the agreement file for the agreement export.
    m_model->fill(m_file.path(m_chosen), m_file.layout);
    m_grid->setFocus(Qt::OtherFocusReason);
    // Column 1 is the first export column; column 0 holds row numbers and takes no typing.
    m_grid->setCurrentIndex(m_model->index(0, 1));
}

void ExportWindow::cmdEsportaClick()
{
    // The typed text is committed before the question, so it stays in the grid even when the user
    // declines the export.
    m_grid->commitTyping();
    if (!ui::confirm(this, kAskExport))
        return;
    const records::ExportTable &table = m_file.exportTable;
    // The target's name comes from the database's export table, inside the data folder. The whole
    // spreadsheet is built in memory before anything is written.
    const std::filesystem::path target = records::dataFile(table.fileName);
    const std::string content = records::spreadsheetFile(table.worksheet, table.columns, m_model->grid());
    // The new file replaces the old one only once it is whole on the disk:
    // a refused or failed export leaves the last good one in place.
    if (!records::replaceFile(target, content)) {
        ui::notice(this, kFailed);
        return;
    }
    if (ui::confirm(this, kAskOpen))
        TMisc::Open(QLatin1Char('"') + ui::toQtPath(target) + QLatin1Char('"'));
}

void ExportWindow::cmdGuidaClick() { help::showHelp(this, m_topic); }

void ExportWindow::cmdEsciClick() { close(); }

// Each opener hands a new window to runUseWindow with its class name, record file descriptor and
// help topic.
void openClientExport(QWidget *caller)
{
    ui::runUseWindow(
        new ExportWindow({QStringLiteral("TfrmExpClients"), records::clientFile(), help::Topic::Export}, caller));
}

void openFleetExport(QWidget *caller)
{
    ui::runUseWindow(
        new ExportWindow({QStringLiteral("TfrmExpFleet"), records::vehicleFile(), help::Topic::ExportFleet}, caller));
}

void openAgreementExport(QWidget *caller, const QString &agreementFile)
{
    // Control characters are trimmed from the file name the agreement editor hands over before it
    // becomes a path.
    ui::runUseWindow(
        new ExportWindow({QStringLiteral("TfrmExpServices"), records::agreementFile(), help::Topic::Export}, caller,
                         ui::fromQtPath(ui::trimControl(agreementFile))));
}

} // namespace exchange
