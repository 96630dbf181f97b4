/*
 * Tests the attachments window that an editor opens to give a record up to three attached files,
 * each with a name and a description. Before each test function and data row, init() makes a
 * temporary data folder, a scratch folder for the files to be chosen, a ui::ScriptedDialogs, and a
 * client editor and a vehicle editor; cleanup() deletes them all afterwards. ScriptedDialogs
 * answers from queues that the tests fill: file names for the picker, answers to questions and
 * modal handlers. It also records the messages shown, the file requests and the targets opened.
 * window() sets the caller word, copies the editor's six hidden labels into the slots and shows
 * the window. Each test then clicks the window's controls and compares the slot fields, the
 * editor's labels and the files under the Attachments folder.
 */
#include "app/startup.h"
#include "clients/clienteditor.h"
#include "exchange/attachmentswindow.h"
#include "fleet/fleeteditor.h"
#include "records/osfile.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/qtext.h"
#include "ui/widgets/picturebutton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSvgWidget>
#include <QTemporaryDir>
#include <QTest>

using exchange::TfrmAllegaCartella;

namespace {

// The editor's six hidden labels, with file and description alternating for each slot. Index 2k is
// slot k's file name and 2k+1 is its description, so labelsOf, setLabels and the tests' expected
// lists all use this order.
const QStringList kLabels = {QStringLiteral("lblFile01"), QStringLiteral("lblDesc01"), QStringLiteral("lblFile02"),
                             QStringLiteral("lblDesc02"), QStringLiteral("lblFile03"), QStringLiteral("lblDesc03")};

// Two-digit, one-based suffix used in control names: slot 0 gives "01" and slot 2 gives "03". For
// the lblCampo captions the test passes slot*2 and slot*2+1, so slot 1 uses "03" and "04".
QString nn(int slot) { return QStringLiteral("%1").arg(slot + 1, 2, 10, QLatin1Char('0')); }

// Reads all six labels in kLabels order. The result of findChild is used without a check, so the
// editor must own every label named in kLabels.
QStringList labelsOf(const QWidget *editor)
{
    QStringList out;
    for (const QString &name : kLabels)
        out.append(editor->findChild<QLabel *>(name)->text());
    return out;
}

// values.value(k) returns an empty string past the end of the list, so a shorter list clears the
// remaining labels. For example, {"kept.pdf"} sets lblFile01 and empties the other five, which is
// why apply() pads its lists before comparing.
void setLabels(QWidget *editor, const QStringList &values)
{
    for (qsizetype k = 0; k < kLabels.size(); ++k)
        editor->findChild<QLabel *>(kLabels[k])->setText(values.value(k));
}

// Returns null when the window has no push button with that name.
QPushButton *button(const QWidget *window, const QString &name) { return window->findChild<QPushButton *>(name); }

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    QDir dir(folder);
    // A folder that does not exist gives an empty list, so a test can compare against
    // QStringList() whether or not the Attachments folder was ever made.
    if (!dir.exists())
        return out;
    // Hidden entries are included so that dot files and temporary leftovers also show up.
    // Subfolders are walked recursively and their entries are prefixed with the folder name, as in
    // "sub/a.txt".
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir()) {
            for (const QString &inner : filesBelow(info.filePath()))
                out.append(info.fileName() + QLatin1Char('/') + inner);
        } else {
            out.append(info.fileName());
        }
    }
    // Sorting at each level makes the comparisons independent of the order in which the directory
    // is listed.
    out.sort();
    return out;
}

} // namespace

// Each slot below is one test function. The pointers are created in init() and deleted in
// cleanup(), so nothing carries over between test functions or between data rows.
class TestAttachments final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowLooksAsDesigned();
    void editorButtonsOpenTheWindowWithTheirWord_data();
    void editorButtonsOpenTheWindowWithTheirWord();
    void openingFillsTheSlotsAndEnablesOpen_data();
    void openingFillsTheSlotsAndEnablesOpen();
    void browse_data();
    void browse();
    void browseNeverWritesOutsideTheFolder_data();
    void browseNeverWritesOutsideTheFolder();
    void refusedNamesAreNeitherStoredNorCopied_data();
    void refusedNamesAreNeitherStoredNorCopied();
    void failedCopyKeepsTheSlotAndTheStoredCopy_data();
    void failedCopyKeepsTheSlotAndTheStoredCopy();
    void twoRecordsShareOneStoredCopy_data();
    void twoRecordsShareOneStoredCopy();
    void open_data();
    void open();
    void eraserClearsTheNameOnly();
    void apply_data();
    void apply();
    void cancelChangesNothingButKeepsTheCopies();
    void keyboard();

private:
    // The window copies chosen files into this folder. The fixture never creates it: a Browse or
    // an Open makes it when needed.
    QString folder() const { return m_data->dataFolder() + QStringLiteral("/Attachments"); }
    // Writes `content` to `name` inside the scratch folder, outside the data folder. It first
    // creates any folders in the name, so names such as "one/contract.pdf" work. It returns the
    // absolute path, ready to be queued for the file picker.
    QString source(const QString &name, const QByteArray &content);
    // Builds a window that the caller owns and shows it without a modal loop, so the test can
    // drive it directly. The editor's own attach buttons instead go through the modal handlers.
    std::unique_ptr<TfrmAllegaCartella> window(ui::EditorWindow *editor, const QString &word);

    testing::TempDataFolder *m_data = nullptr;
    QTemporaryDir *m_elsewhere = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
    clients::TfrmClients *m_clients = nullptr;
    fleet::TfrmFleet *m_fleet = nullptr;
};

// Runs once, before any test, to set up the application as the program does.
void TestAttachments::initTestCase() { app::prepareApplication(*qApp); }

void TestAttachments::init()
{
    m_data = new testing::TempDataFolder;
    m_elsewhere = new QTemporaryDir;
    m_dialogs = new ui::ScriptedDialogs;
    m_clients = new clients::TfrmClients;
    // The editors are shown at a fixed size so that their child controls exist and are visible
    // while the test reads and writes them.
    m_clients->setGeometry(0, 0, 1366, 768);
    m_clients->show();
    m_fleet = new fleet::TfrmFleet;
    m_fleet->setGeometry(0, 0, 1366, 768);
    m_fleet->show();
}

void TestAttachments::cleanup()
{
    // The objects are deleted in the reverse order of their creation, so both editors go before
    // the scripted dialogs and the folders.
    delete m_fleet;
    delete m_clients;
    delete m_dialogs;
    delete m_elsewhere;
    delete m_data;
}

QString TestAttachments::source(const QString &name, const QByteArray &content)
{
    const QString path = m_elsewhere->path() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    testing::writeFile(path, content);
    return path;
}

std::unique_ptr<TfrmAllegaCartella> TestAttachments::window(ui::EditorWindow *editor, const QString &word)
{
    auto w = std::make_unique<TfrmAllegaCartella>(editor);
    // The caller word is set before loadFrom. The word is what lblMemory shows, and apply() shows
    // that it also decides which editor receives the values.
    w->setCallerWord(word);
    w->loadFrom(editor);
    w->show();
    return w;
}

// Checks the fixed layout: min and max size are equal, there is no close or min/max button, the
// window is centred, and lblMemory is hidden but holds the word. Each of the three slots has a
// read-only file field, an editable description, both limited to 250 characters, an eraser, and
// Browse and Open buttons, with Open disabled while the slot is empty.
void TestAttachments::windowLooksAsDesigned()
{
    const auto w = window(m_clients, QStringLiteral("clients"));
    QCOMPARE(w->objectName(), QStringLiteral("TfrmAllegaCartella"));
    QCOMPARE(w->windowTitle(), QStringLiteral(" Attached Files"));
    QCOMPARE(w->size(), QSize(634, 534));
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    const QRect screen = w->screen()->availableGeometry();
    // Allows one pixel of difference, since centring a window of odd size on the screen must
    // round.
    QVERIFY(std::abs(w->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(w->geometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(w->findChild<QSvgWidget *>());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(), QStringLiteral("clients"));
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("lblMemory"))->isVisible());
    for (int slot = 0; slot < 3; ++slot) {
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblCampo") + nn(slot * 2))->text(),
                 QStringLiteral("Attached File %1:").arg(slot + 1));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblCampo") + nn(slot * 2 + 1))->text(),
                 QStringLiteral("Description:"));
        QLineEdit *file = w->findChild<QLineEdit *>(QStringLiteral("txtFile") + nn(slot));
        QVERIFY(file->isReadOnly());
        QCOMPARE(file->maxLength(), 250);
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtDesc") + nn(slot))->maxLength(), 250);
        QVERIFY(!w->findChild<QLineEdit *>(QStringLiteral("txtDesc") + nn(slot))->isReadOnly());
        QVERIFY(w->findChild<ui::PictureButton *>(QStringLiteral("imgCancella") + nn(slot)));
        QCOMPARE(button(w.get(), QStringLiteral("btnSfoglia") + nn(slot))->text(), QStringLiteral("Browse..."));
        QCOMPARE(button(w.get(), QStringLiteral("btnApri") + nn(slot))->text(), QStringLiteral("Open"));
        QVERIFY(!button(w.get(), QStringLiteral("btnApri") + nn(slot))->isEnabled());
    }
    QCOMPARE(button(w.get(), QStringLiteral("btnAnnulla"))->text(), QStringLiteral("Cancel"));
    QCOMPARE(button(w.get(), QStringLiteral("btnApplica"))->text(), QStringLiteral("Apply and close"));
    // A picture of the window when the developer asks for one.
    if (const QString out = qEnvironmentVariable("CARVELLO_TEST_OUTPUT"); !out.isEmpty()) {
        QDir().mkpath(out);
        w->fileField(0)->setText(QStringLiteral("Driving licence scan.pdf"));
        w->descField(0)->setText(QStringLiteral("Licence, both sides"));
        w->grab().save(out + QStringLiteral("/attachments_window.png"));
    }
    // Every control can be told apart by assistive technology.
    for (QWidget *control : w->findChildren<QWidget *>()) {
        // Every line edit and every button must carry an accessible name. On failure the message
        // shows the control's objectName.
        if (qobject_cast<QLineEdit *>(control) || qobject_cast<QAbstractButton *>(control))
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
}

void TestAttachments::editorButtonsOpenTheWindowWithTheirWord_data()
{
    QTest::addColumn<bool>("vehicle");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("word");
    QTest::newRow("client editor") << false << QStringLiteral("cmdAttach") << QStringLiteral("clients");
    QTest::newRow("vehicle editor") << true << QStringLiteral("cmdFile") << QStringLiteral("fleet");
}

void TestAttachments::editorButtonsOpenTheWindowWithTheirWord()
{
    QFETCH(bool, vehicle);
    QFETCH(QString, buttonName);
    QFETCH(QString, word);
    // Both editors share the ui::EditorWindow base, so the same steps test either editor's button
    // and the word it passes.
    ui::EditorWindow *editor = vehicle ? static_cast<ui::EditorWindow *>(m_fleet) : m_clients;
    // Only four values are given, so slot 3's file and description labels start empty.
    setLabels(editor, {QStringLiteral(" a.pdf "), QStringLiteral("Licence"), QString(), QStringLiteral("Contract")});
    const QString chosen = source(QStringLiteral("scan.jpg"), "scan");
    m_dialogs->fileNames.enqueue(chosen);
    QString memory;
    // The handler runs while the window is open as a modal dialog. It records the word, browses
    // slot 3 (which takes the queued scan.jpg), types a padded description and presses Apply, so
    // the editor sees the trimmed values once the click on the editor button returns.
    m_dialogs->modalHandlers.enqueue([&](QDialog *dialog) {
        memory = dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->text();
        button(dialog, QStringLiteral("btnSfoglia03"))->click();
        dialog->findChild<QLineEdit *>(QStringLiteral("txtDesc03"))->setText(QStringLiteral(" Insurance  "));
        button(dialog, QStringLiteral("btnApplica"))->click();
        return dialog->result();
    });
    editor->findChild<QAbstractButton *>(buttonName)->click();
    QCOMPARE(m_dialogs->modalShown, QStringList{QStringLiteral("TfrmAllegaCartella")});
    QCOMPARE(memory, word);
    // Apply trims each value: " a.pdf " becomes "a.pdf" and " Insurance  " becomes "Insurance".
    // The empty name in slot 2 stays empty.
    QCOMPARE(labelsOf(editor),
             (QStringList{QStringLiteral("a.pdf"), QStringLiteral("Licence"), QString(), QStringLiteral("Contract"),
                          QStringLiteral("scan.jpg"), QStringLiteral("Insurance")}));
    QCOMPARE(testing::readFile(folder() + QStringLiteral("/scan.jpg")), QByteArray("scan"));
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    // The single file request must carry this title and an all-files filter.
    QCOMPARE(m_dialogs->fileRequests[0].title, QStringLiteral("Select the file to attach:"));
    QCOMPARE(m_dialogs->fileRequests[0].filter, QStringLiteral("All files (*.*)"));
    QVERIFY(m_dialogs->messages.isEmpty());
    // The record takes them at the next save.
    const records::Record record = editor->engine()->collect();
    QCOMPARE(record.text("File03"), std::string("scan.jpg"));
}

void TestAttachments::openingFillsTheSlotsAndEnablesOpen_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QList<bool>>("enabled");
    // An empty label list leaves all six labels empty, so every slot is blank and no Open button
    // is enabled.
    QTest::newRow("empty record") << QStringList() << QStringList{QString(), QString(), QString()}
                                  << QStringList{QString(), QString(), QString()} << QList<bool>{false, false, false};
    QTest::newRow("slots 1 and 3") << QStringList{QStringLiteral("licence.pdf"),
                                                  QStringLiteral("Licence"),
                                                  QString(),
                                                  QString(),
                                                  QStringLiteral("policy.pdf"),
                                                  QString()}
                                   << QStringList{QStringLiteral("licence.pdf"), QString(),
                                                  QStringLiteral("policy.pdf")}
                                   << QStringList{QStringLiteral("Licence"), QString(), QString()}
                                   << QList<bool>{true, false, true};
    // A name made only of blanks counts as empty, and a description with no name does not enable
    // Open.
    QTest::newRow("blanks trimmed, a description alone")
        << QStringList{QStringLiteral("\t my scan.pdf "), QString(), QStringLiteral("   "),
                       QStringLiteral(" To be scanned "), QString(), QString()}
        << QStringList{QStringLiteral("my scan.pdf"), QString(), QString()}
        << QStringList{QString(), QStringLiteral("To be scanned"), QString()} << QList<bool>{true, false, false};
}

void TestAttachments::openingFillsTheSlotsAndEnablesOpen()
{
    QFETCH(QStringList, labels);
    QFETCH(QStringList, files);
    QFETCH(QStringList, descriptions);
    QFETCH(QList<bool>, enabled);
    setLabels(m_fleet, labels);
    const auto w = window(m_fleet, QStringLiteral("fleet"));
    // loadFrom fills each field with its label trimmed. Open is enabled exactly when the trimmed
    // file name is not empty.
    for (int slot = 0; slot < 3; ++slot) {
        QCOMPARE(w->fileField(slot)->text(), files[slot]);
        QCOMPARE(w->descField(slot)->text(), descriptions[slot]);
        QCOMPARE(button(w.get(), QStringLiteral("btnApri") + nn(slot))->isEnabled(), enabled[slot]);
    }
    // The button follows the name whenever it changes.
    w->fileField(1)->setText(QStringLiteral("x"));
    QVERIFY(button(w.get(), QStringLiteral("btnApri02"))->isEnabled());
    w->fileField(1)->setText(QStringLiteral(" \t"));
    QVERIFY(!button(w.get(), QStringLiteral("btnApri02"))->isEnabled());
}

void TestAttachments::browse_data()
{
    // The columns give, in order: the file chosen, the copy already stored, the answer to the
    // overwrite question, the slot's name afterwards, whether the question was asked, and the
    // stored copy's content afterwards.
    QTest::addColumn<QString>("chosen");    // file name; empty: the dialog is cancelled
    QTest::addColumn<QByteArray>("stored"); // a copy already in the folder; null: none
    QTest::addColumn<int>("answer");        // answer to the overwrite question
    QTest::addColumn<QString>("field");     // the slot's name afterwards
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("content"); // of the stored copy afterwards; null: none
    const int yes = int(ui::Answer::Yes);
    const int no = int(ui::Answer::No);
    QTest::newRow("new file") << QStringLiteral("licence.pdf") << QByteArray() << yes << QStringLiteral("licence.pdf")
                              << false << QByteArray("chosen");
    // A copy with the same name already in the folder makes the window ask before replacing it.
    // Yes lets the chosen file replace the stored one.
    QTest::newRow("same name, Yes replaces") << QStringLiteral("licence.pdf") << QByteArray("stored") << yes
                                             << QStringLiteral("licence.pdf") << true << QByteArray("chosen");
    // With No the slot still names licence.pdf, since that name is the same, but the stored bytes
    // stay as they were.
    QTest::newRow("same name, No keeps the stored copy")
        << QStringLiteral("licence.pdf") << QByteArray("stored") << no << QStringLiteral("licence.pdf") << true
        << QByteArray("stored");
    QTest::newRow("blanks inside the name") << QStringLiteral("my scan 01.pdf") << QByteArray() << yes
                                            << QStringLiteral("my scan 01.pdf") << false << QByteArray("chosen");
    QTest::newRow("no extension") << QStringLiteral("README") << QByteArray() << yes << QStringLiteral("README")
                                  << false << QByteArray("chosen");
    // 246 letters plus ".pdf" make 250 characters, exactly the field's limit, and that name is
    // accepted.
    QTest::newRow("name of 250 characters")
        << QString(246, QLatin1Char('n')) + QStringLiteral(".pdf") << QByteArray() << yes
        << QString(246, QLatin1Char('n')) + QStringLiteral(".pdf") << false << QByteArray("chosen");
    QTest::newRow("accented name") << QStringLiteral("Patente Müller é.pdf") << QByteArray() << yes
                                   << QStringLiteral("Patente Müller é.pdf") << false << QByteArray("chosen");
    // QByteArray("") is empty but not null, so this row expects an empty copy rather than no copy
    // at all.
    QTest::newRow("empty file") << QStringLiteral("empty.txt") << QByteArray() << yes << QStringLiteral("empty.txt")
                                << false << QByteArray("");
    // No file name is queued, so the picker comes back with nothing. The slot keeps old.pdf and
    // nothing is copied.
    QTest::newRow("dialog cancelled") << QString() << QByteArray() << yes << QStringLiteral("old.pdf") << false
                                      << QByteArray();
}

void TestAttachments::browse()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, stored);
    QFETCH(int, answer);
    QFETCH(QString, field);
    QFETCH(bool, asked);
    QFETCH(QByteArray, content);
    // Slot 1 starts as old.pdf/Old, so each row shows whether the browse replaced the name and
    // whether the description was left alone.
    setLabels(m_clients, {QStringLiteral("old.pdf"), QStringLiteral("Old")});
    // A non-null `stored` puts a same-named copy in the folder first, which is what triggers the
    // overwrite question.
    if (!stored.isNull()) {
        QDir().mkpath(folder());
        testing::writeFile(folder() + QLatin1Char('/') + chosen, stored);
    }
    if (!chosen.isEmpty())
        m_dialogs->fileNames.enqueue(source(chosen, content.isEmpty() ? QByteArray() : QByteArray("chosen")));
    // An answer is queued in every row. Rows that ask no question leave it unused.
    m_dialogs->answers.enqueue(ui::Answer(answer));
    const auto w = window(m_clients, QStringLiteral("clients"));
    button(w.get(), QStringLiteral("btnSfoglia01"))->click();
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(w->fileField(0)->text(), field);
    QCOMPARE(w->descField(0)->text(), QStringLiteral("Old"));
    // Open stays enabled in every row, because the slot always holds a name: either the old one or
    // the chosen one.
    QVERIFY(button(w.get(), QStringLiteral("btnApri01"))->isEnabled());
    if (asked) {
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Confirmation);
        QCOMPARE(m_dialogs->messages[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(m_dialogs->messages[0].text,
                 QStringLiteral("Esiste già un file allegato con lo stesso nome.\r\n\r\nLo si vuole sovrascrivere?"));
    } else {
        QVERIFY(m_dialogs->messages.isEmpty());
    }
    // A null `content` means no copy is expected, and filesBelow returns an empty list even when
    // the folder was never created.
    if (content.isNull()) {
        QCOMPARE(filesBelow(folder()), QStringList());
    } else {
        QCOMPARE(filesBelow(folder()), QStringList{chosen});
        QCOMPARE(testing::readFile(folder() + QLatin1Char('/') + chosen), content);
    }
    // The editor learns nothing before Apply.
    QCOMPARE(labelsOf(m_clients).first(), QStringLiteral("old.pdf"));
}

void TestAttachments::browseNeverWritesOutsideTheFolder_data()
{
    // `chosen` is the path relative to the scratch folder, and `name` is the file name that must
    // end up both in the slot and in the folder.
    QTest::addColumn<QString>("chosen"); // relative to a scratch folder
    QTest::addColumn<QString>("name");   // what the slot and the folder hold
    QTest::newRow("back-slash in a file name") << QStringLiteral("a\\..\\b.txt") << QStringLiteral("b.txt");
    QTest::newRow("dots in the chosen path") << QStringLiteral("sub/../c.txt") << QStringLiteral("c.txt");
    QTest::newRow("leading blank is trimmed") << QStringLiteral("  padded.txt") << QStringLiteral("padded.txt");
}

void TestAttachments::browseNeverWritesOutsideTheFolder()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    // The "sub" folder is created so that the chosen path through "sub/.." refers to a folder that
    // exists.
    QDir().mkpath(m_elsewhere->path() + QStringLiteral("/sub"));
    const QString path = m_elsewhere->path() + QLatin1Char('/') + chosen;
    // absoluteFilePath cleans up "sub/../c.txt", so the file is written as c.txt directly in the
    // scratch folder.
    testing::writeFile(QFileInfo(path).absoluteFilePath(), "content");
    // A listing of everything under the temporary root is taken before the browse, so a write
    // anywhere outside the Attachments folder would show up as a difference.
    const QStringList before = filesBelow(m_data->root());
    m_dialogs->fileNames.enqueue(path);
    const auto w = window(m_clients, QStringLiteral("clients"));
    button(w.get(), QStringLiteral("btnSfoglia02"))->click();
    // The field is compared after ui::trimControl, so this checks the name without surrounding
    // blanks.
    QCOMPARE(ui::trimControl(w->fileField(1)->text()), name);
    QCOMPARE(filesBelow(folder()), QStringList{name});
    QCOMPARE(testing::readFile(folder() + QLatin1Char('/') + name), QByteArray("content"));
    // Only the copy is new under the temporary root.
    QStringList after = filesBelow(m_data->root());
    // The data folder sits one level below the root, so the new copy appears in the listing under
    // this prefix. Removing exactly that one entry must bring the listing back to what it was
    // before.
    after.removeOne(QStringLiteral("Drivora/Attachments/") + name);
    QCOMPARE(after, before);
}

void TestAttachments::refusedNamesAreNeitherStoredNorCopied_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("warning");
    // 247 letters plus ".pdf" make 251 characters, one past the 250 that the browse() row accepts.
    QTest::newRow("name of 251 characters")
        << QString(247, QLatin1Char('n')) + QStringLiteral(".pdf") << exchange::kNameTooLong;
    // Cyrillic letters that the record cannot hold make the window refuse the name.
    QTest::newRow("letters the record cannot hold") << QStringLiteral("Паспорт.pdf") << exchange::kNameNotStorable;
    QTest::newRow("unreadable chosen file") << QStringLiteral("missing.pdf") << exchange::kCopyFailed;
    // Names of the program's own temporary files, which the start-up removes.
    QTest::newRow("temporary name") << QStringLiteral("Minutes.~carvello-4242-0123456789abcdef.tmp")
                                    << exchange::kNameReserved;
    // Names shaped like the start-up clean-up's temporary files are refused whatever numbers they
    // carry, so the clean-up can never delete a real attachment.
    QTest::newRow("temporary name, other pid")
        << QStringLiteral("scan.pdf.~carvello-1-fedcba9876543210.tmp") << exchange::kNameReserved;
}

void TestAttachments::refusedNamesAreNeitherStoredNorCopied()
{
    QFETCH(QString, chosen);
    QFETCH(QString, warning);
    // For the missing-file row a path that was never written is queued, so reading the chosen file
    // fails.
    const bool missing = chosen == QLatin1String("missing.pdf");
    m_dialogs->fileNames.enqueue(missing ? m_elsewhere->path() + QStringLiteral("/missing.pdf")
                                         : source(chosen, "chosen"));
    // Slot 1 starts as kept.pdf, and after each refusal it must still show that name.
    setLabels(m_clients, {QStringLiteral("kept.pdf")});
    const auto w = window(m_clients, QStringLiteral("clients"));
    button(w.get(), QStringLiteral("btnSfoglia01"))->click();
    // The folder must hold no files: a refused name is not copied.
    QCOMPARE(filesBelow(folder()), QStringList());
    // A slot never names a file that was not copied.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Warning);
    QCOMPARE(m_dialogs->messages[0].text, warning);
    QCOMPARE(w->fileField(0)->text(), QStringLiteral("kept.pdf"));
}

void TestAttachments::failedCopyKeepsTheSlotAndTheStoredCopy_data()
{
    QTest::addColumn<int>("op"); // the file call that fails while copying
    QTest::newRow("disk full") << int(records::faults::Op::Write);
    QTest::newRow("flush fails") << int(records::faults::Op::Sync);
    QTest::newRow("rename refused") << int(records::faults::Op::Rename);
    QTest::newRow("chosen file unreadable") << int(records::faults::Op::Read);
}

void TestAttachments::failedCopyKeepsTheSlotAndTheStoredCopy()
{
    QFETCH(int, op);
    QDir().mkpath(folder());
    // A copy named contract.pdf already exists, so the browse asks to overwrite it. The queued Yes
    // lets the copy go ahead until the injected fault stops it.
    testing::writeFile(folder() + QStringLiteral("/contract.pdf"), "stored");
    m_dialogs->fileNames.enqueue(source(QStringLiteral("contract.pdf"), "chosen"));
    m_dialogs->answers.enqueue(ui::Answer::Yes);
    setLabels(m_clients, {QStringLiteral("kept.pdf")});
    const auto w = window(m_clients, QStringLiteral("clients"));
    // The fault is set only after the window has loaded, so loading is unaffected. It makes every
    // call of that kind fail until clear().
    records::faults::failAlways(records::faults::Op(op));
    button(w.get(), QStringLiteral("btnSfoglia01"))->click();
    // Clearing the fault right after the click lets the rest of this test, and the tests after it,
    // use the disk normally.
    records::faults::clear();
    QCOMPARE(w->fileField(0)->text(), QStringLiteral("kept.pdf"));
    // After the failure the folder holds only the old copy, with its old content: no partial or
    // temporary file is left beside it.
    QCOMPARE(filesBelow(folder()), QStringList{QStringLiteral("contract.pdf")});
    QCOMPARE(testing::readFile(folder() + QStringLiteral("/contract.pdf")), QByteArray("stored"));
    QCOMPARE(m_dialogs->messages.size(), 2); // the overwrite question, then the failure
    QCOMPARE(m_dialogs->messages[1].kind, ui::MessageKind::Warning);
    QCOMPARE(m_dialogs->messages[1].text, exchange::kCopyFailed);
    // Once the disk is sound again the same choice goes through.
    m_dialogs->fileNames.enqueue(m_elsewhere->path() + QStringLiteral("/contract.pdf"));
    m_dialogs->answers.enqueue(ui::Answer::Yes);
    button(w.get(), QStringLiteral("btnSfoglia01"))->click();
    QCOMPARE(w->fileField(0)->text(), QStringLiteral("contract.pdf"));
    QCOMPARE(testing::readFile(folder() + QStringLiteral("/contract.pdf")), QByteArray("chosen"));
}

void TestAttachments::twoRecordsShareOneStoredCopy_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("Yes: the one attached last") << int(ui::Answer::Yes) << QByteArray("second");
    QTest::newRow("No: the first one") << int(ui::Answer::No) << QByteArray("first");
}

void TestAttachments::twoRecordsShareOneStoredCopy()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, content);
    // A client and a vehicle attach different files called the same.
    QDir().mkpath(m_elsewhere->path() + QStringLiteral("/one"));
    QDir().mkpath(m_elsewhere->path() + QStringLiteral("/two"));
    m_dialogs->fileNames.enqueue(source(QStringLiteral("one/contract.pdf"), "first"));
    m_dialogs->fileNames.enqueue(source(QStringLiteral("two/contract.pdf"), "second"));
    // Only one answer is queued: the first attach finds the folder empty and asks nothing, while
    // the second finds the same name and asks.
    m_dialogs->answers.enqueue(ui::Answer(answer));
    {
        const auto w = window(m_clients, QStringLiteral("clients"));
        button(w.get(), QStringLiteral("btnSfoglia01"))->click();
        button(w.get(), QStringLiteral("btnApplica"))->click();
    }
    {
        const auto w = window(m_fleet, QStringLiteral("fleet"));
        button(w.get(), QStringLiteral("btnSfoglia02"))->click();
        button(w.get(), QStringLiteral("btnApplica"))->click();
    }
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(labelsOf(m_clients).at(0), QStringLiteral("contract.pdf"));
    // Slot 2 of the vehicle editor is label index 2. Both records name the same file in the one
    // shared folder.
    QCOMPARE(labelsOf(m_fleet).at(2), QStringLiteral("contract.pdf"));
    QCOMPARE(filesBelow(folder()), QStringList{QStringLiteral("contract.pdf")});
    QCOMPARE(testing::readFile(folder() + QStringLiteral("/contract.pdf")), content);
}

void TestAttachments::open_data()
{
    // The name stored in the record may contain folders or blanks. Only its trimmed last part is
    // opened, and only inside the Attachments folder.
    QTest::addColumn<QString>("stored"); // the slot name as the record holds it
    QTest::addColumn<QString>("file");   // what is opened inside the folder; empty: nothing
    QTest::newRow("plain name") << QStringLiteral("licence.pdf") << QStringLiteral("licence.pdf");
    QTest::newRow("blanks in the name") << QStringLiteral("my scan 01.pdf") << QStringLiteral("my scan 01.pdf");
    QTest::newRow("padded") << QStringLiteral("  policy.pdf \t") << QStringLiteral("policy.pdf");
    QTest::newRow("climbing out with back-slashes")
        << QStringLiteral("..\\..\\secret.txt") << QStringLiteral("secret.txt");
    QTest::newRow("absolute path") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("folder part") << QStringLiteral("a/b") << QStringLiteral("b");
    QTest::newRow("drive letter") << QStringLiteral("C:\\Windows\\win.ini") << QStringLiteral("win.ini");
    // "..", "." and a name that ends in a separator leave no file name, so Open does nothing.
    QTest::newRow("parent folder alone") << QStringLiteral("..") << QString();
    QTest::newRow("dot") << QStringLiteral(".") << QString();
    QTest::newRow("folder only") << QStringLiteral("a/") << QString();
}

void TestAttachments::open()
{
    QFETCH(QString, stored);
    QFETCH(QString, file);
    // The name goes in slot 2, whose file label is index 2, with a description beside it.
    setLabels(m_fleet, {QString(), QString(), stored, QStringLiteral("Desc")});
    const auto w = window(m_fleet, QStringLiteral("fleet"));
    QPushButton *open = button(w.get(), QStringLiteral("btnApri02"));
    QVERIFY(open->isEnabled());
    open->click();
    // No message appears in any row, even in the rows where nothing is opened.
    QVERIFY(m_dialogs->messages.isEmpty());
    // The folder is made when Open needs it.
    QVERIFY(QFileInfo(folder()).isDir());
    if (file.isEmpty()) {
        QCOMPARE(m_dialogs->opened, QStringList());
        return;
    }
    QCOMPARE(m_dialogs->opened.size(), 1);
    const QString target = m_dialogs->opened[0];
    // The opened target is the full path wrapped in double quotes. Dropping the first and last
    // character gives the path back.
    QVERIFY2(target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')), qPrintable(target));
    const QString path = target.mid(1, target.size() - 2);
    QCOMPARE(path, ui::toQtPath(ui::fromQtPath(folder()) / ui::fromQtPath(file)));
    // The file's parent folder must be the Attachments folder itself, so no stored name can open
    // anything outside it.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder()).absoluteFilePath());
    // ui::shellTarget must turn the quoted target into a local-file URL for that same path.
    QCOMPARE(ui::shellTarget(target).toLocalFile(), path);
}

void TestAttachments::eraserClearsTheNameOnly()
{
    QDir().mkpath(folder());
    testing::writeFile(folder() + QStringLiteral("/b.pdf"), "b");
    setLabels(m_clients, {QStringLiteral("a.pdf"), QStringLiteral("A"), QStringLiteral("b.pdf"), QStringLiteral("B"),
                          QStringLiteral("c.pdf"), QStringLiteral("C")});
    const auto w = window(m_clients, QStringLiteral("clients"));
    // The eraser clears only slot 2's name. The description stays, and Open for that slot becomes
    // disabled.
    w->findChild<ui::PictureButton *>(QStringLiteral("imgCancella02"))->click();
    QCOMPARE(w->fileField(1)->text(), QString());
    QCOMPARE(w->descField(1)->text(), QStringLiteral("B"));
    QVERIFY(!button(w.get(), QStringLiteral("btnApri02"))->isEnabled());
    QVERIFY(button(w.get(), QStringLiteral("btnApri01"))->isEnabled());
    button(w.get(), QStringLiteral("btnApplica"))->click();
    QCOMPARE(labelsOf(m_clients), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("A"), QString(),
                                               QStringLiteral("B"), QStringLiteral("c.pdf"), QStringLiteral("C")}));
    // Erasing a name leaves the stored copy in the folder and asks no question.
    QCOMPARE(testing::readFile(folder() + QStringLiteral("/b.pdf")), QByteArray("b"));
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestAttachments::apply_data()
{
    QTest::addColumn<bool>("vehicle"); // the editor that opened the window
    QTest::addColumn<QString>("word");
    // `target` says which editor should receive the values: 0 for the client editor, 1 for the
    // vehicle editor, and -1 for none.
    QTest::addColumn<int>("target"); // 0 client editor, 1 vehicle editor, -1 none
    QTest::newRow("clients") << false << QStringLiteral("clients") << 0;
    QTest::newRow("fleet") << true << QStringLiteral("fleet") << 1;
    // The word is trimmed before it is matched, but letter case must match exactly.
    QTest::newRow("word with blanks") << true << QStringLiteral(" fleet\t") << 1;
    // The word, not the editor that opened the window, decides which editor receives the values.
    QTest::newRow("the other editor's word") << false << QStringLiteral("fleet") << 1;
    QTest::newRow("letter case differs") << false << QStringLiteral("Clients") << -1;
    QTest::newRow("unknown word") << true << QStringLiteral("rent_receipts") << -1;
    QTest::newRow("no word") << false << QString() << -1;
}

void TestAttachments::apply()
{
    QFETCH(bool, vehicle);
    QFETCH(QString, word);
    QFETCH(int, target);
    const QStringList clientBefore = {QStringLiteral("c1")};
    const QStringList fleetBefore = {QStringLiteral("f1")};
    setLabels(m_clients, clientBefore);
    setLabels(m_fleet, fleetBefore);
    const auto w = window(vehicle ? static_cast<ui::EditorWindow *>(m_fleet) : m_clients, word);
    w->fileField(0)->setText(QStringLiteral(" one.pdf "));
    w->descField(0)->setText(QStringLiteral("\tFirst "));
    w->fileField(1)->setText(QString());
    w->descField(1)->setText(QStringLiteral("Description only"));
    w->fileField(2)->setText(QStringLiteral("three.doc"));
    w->descField(2)->setText(QString());
    // Slot 2 has a description but no name, so its Open button stays disabled.
    QVERIFY(!button(w.get(), QStringLiteral("btnApri02"))->isEnabled());
    button(w.get(), QStringLiteral("btnApplica"))->click();
    // The values go through trimmed: " one.pdf " becomes "one.pdf" and "\tFirst " becomes "First".
    // Empty values stay empty.
    const QStringList applied = {QStringLiteral("one.pdf"),          QStringLiteral("First"),     QString(),
                                 QStringLiteral("Description only"), QStringLiteral("three.doc"), QString()};
    // setLabels emptied the five labels it was not given, so the lists from before need padding to
    // six entries.
    auto padded = [](QStringList list) {
        while (list.size() < 6)
            list.append(QString());
        return list;
    };
    QCOMPARE(labelsOf(m_clients), target == 0 ? applied : padded(clientBefore));
    QCOMPARE(labelsOf(m_fleet), target == 1 ? applied : padded(fleetBefore));
    // When the word matches no editor, Apply changes nothing, the window stays open and its result
    // stays 0.
    QCOMPARE(w->isVisible(), target < 0);
    QCOMPARE(w->result(), target < 0 ? 0 : int(QDialog::Accepted));
}

void TestAttachments::cancelChangesNothingButKeepsTheCopies()
{
    setLabels(m_clients, {QStringLiteral("a.pdf"), QStringLiteral("A")});
    const QStringList before = labelsOf(m_clients);
    m_dialogs->fileNames.enqueue(source(QStringLiteral("new.pdf"), "new"));
    const auto w = window(m_clients, QStringLiteral("clients"));
    // The browse copies new.pdf into the folder at once, before Cancel is pressed.
    button(w.get(), QStringLiteral("btnSfoglia01"))->click();
    w->descField(0)->setText(QStringLiteral("Changed"));
    button(w.get(), QStringLiteral("btnAnnulla"))->click();
    QVERIFY(!w->isVisible());
    // Cancel rejects and hides the window. The editor's labels stay as they were, but the file
    // already copied is not removed.
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(labelsOf(m_clients), before);
    QCOMPARE(testing::readFile(folder() + QStringLiteral("/new.pdf")), QByteArray("new"));
}

void TestAttachments::keyboard()
{
    setLabels(m_clients, {QStringLiteral("a.pdf")});
    m_dialogs->fileNames.enqueue(source(QStringLiteral("k.pdf"), "k"));
    const auto w = window(m_clients, QStringLiteral("clients"));
    // The window must be active so that focus and key clicks reach it.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The Tab order goes through each slot in turn, then Cancel and Apply.
    QStringList order;
    QWidget *start = button(w.get(), QStringLiteral("btnSfoglia01"));
    // Focus starts on slot 1's Browse button.
    QCOMPARE(QApplication::focusWidget(), start);
    // The walk follows the focus chain until it comes back to the start. The cap of 40 stops it if
    // the chain never returns. Only visible controls that accept Tab focus are counted.
    for (QWidget *k = start->nextInFocusChain(); k != start && order.size() < 40; k = k->nextInFocusChain()) {
        if (k->focusPolicy() & Qt::TabFocus && k->isVisibleTo(w.get()))
            order.append(k->objectName());
    }
    // Within each slot the order is name, eraser, Browse, Open, description. The list wraps round
    // to slot 1's name and eraser, which come before the starting Browse button.
    QCOMPARE(order,
             (QStringList{QStringLiteral("btnApri01"), QStringLiteral("txtDesc01"), QStringLiteral("txtFile02"),
                          QStringLiteral("imgCancella02"), QStringLiteral("btnSfoglia02"), QStringLiteral("btnApri02"),
                          QStringLiteral("txtDesc02"), QStringLiteral("txtFile03"), QStringLiteral("imgCancella03"),
                          QStringLiteral("btnSfoglia03"), QStringLiteral("btnApri03"), QStringLiteral("txtDesc03"),
                          QStringLiteral("btnAnnulla"), QStringLiteral("btnApplica"), QStringLiteral("txtFile01"),
                          QStringLiteral("imgCancella01")}));
    // Enter presses the button that has the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w->fileField(0)->text(), QStringLiteral("k.pdf"));
    button(w.get(), QStringLiteral("btnApri01"))->setFocus();
    QTest::keyClick(button(w.get(), QStringLiteral("btnApri01")), Qt::Key_Return);
    QCOMPARE(m_dialogs->opened.size(), 1);
    auto *eraser = w->findChild<ui::PictureButton *>(QStringLiteral("imgCancella01"));
    eraser->setFocus();
    // Return on the eraser clears slot 1's name, just as a click does.
    QTest::keyClick(eraser, Qt::Key_Return);
    QCOMPARE(w->fileField(0)->text(), QString());
    // Enter in a description moves on and never closes the window.
    w->descField(2)->setFocus();
    // Return in slot 3's description moves focus on to Apply and does not close the window.
    QTest::keyClick(w->descField(2), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), button(w.get(), QStringLiteral("btnApplica")));
    QVERIFY(w->isVisible());
    // A second Return presses Apply. This closes the window and writes the cleared slot 1 name to
    // the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w->isVisible());
    QCOMPARE(labelsOf(m_clients).first(), QString());
}

// QTEST_MAIN creates a full QApplication, which these tests need because they show and activate
// widgets.
QTEST_MAIN(TestAttachments)
#include "test_attachments.moc"
