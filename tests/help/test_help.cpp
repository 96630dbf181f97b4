/*
 * Tests the help window opened from the program's windows: each help button must open its topic as
 * one modal window, with fixed title, size, controls, accessible names and paragraph count, and
 * the window must be gone once closed. Further cases check the export topics' exact words and
 * titles, that the overview is built from the fleet, client and agreement topics, that it names
 * the seeded password, that its text is read-only but selectable and scrollable, and that both the
 * PDF picture and the link open the manual. Each test gets a fresh data folder, scripted dialogs
 * and program windows in init, which cleanup destroys again; inHelpWindow answers the modal help
 * window through the scripted dialogs' handler queue.
 */
#include "app/startup.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "records/accesspassword.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/programfolder.h"
#include "ui/qtext.h"
#include "ui/widgets/navigation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>

// Lets help::Topic serve as a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(help::Topic)

namespace {

// The export text as the export windows' help has always read; the second
// paragraph was written as two strings joined without a blank between them.
const QStringList kExportParagraphs{
    QStringLiteral("The Export to Excel button allows you to export the textual data present in the database into a "
                   "Microsoft Excel worksheet, which can be opened with any software capable of managing files in "
                   "XLS format (for example, with Open Office, Libre Office or Microsoft Office)."),
    QStringLiteral("After opening the window containing the data grid, click on the Excel icon. This operation "
                   "creates in real time a file in XLS format containing the records in the database, which")
        + QStringLiteral(" can be opened immediately by answering affirmatively to the question message that appears."),
    QStringLiteral("At this point, you can save the file to your hard disk and name it as you wish."),
};

// The separator topicText places between paragraphs; the window shows each one as a blank line,
// "\n\n".
const QString kSeparator = QStringLiteral("\r\n\r\n");

// The topic title as a screen reader reads it.
QString readTitle(QWidget *guida)
{
    // findChild gives null when the window has no such label; a missing interface yields an empty
    // title, which then fails the comparison.
    QAccessibleInterface *title =
        QAccessible::queryAccessibleInterface(guida->findChild<QLabel *>(QStringLiteral("lblTitolo")));
    return title ? title->text(QAccessible::Name) : QString();
}

} // namespace

class TestHelp final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Rows give the window, its help button, the expected title and paragraph count; the
    // launcher's 33 matches the overview checked in overviewIsMadeOfTheOtherTopics.
    void everyHelpButtonOpensItsTopic_data();
    void everyHelpButtonOpensItsTopic();
    void exportTopicsKeepTheirWordsAndTitles_data();
    void exportTopicsKeepTheirWordsAndTitles();
    void overviewIsMadeOfTheOtherTopics();
    void overviewNamesTheSeededPassword();
    void textCanBeSelectedAndScrolledButNotEdited();
    void pdfPictureAndLinkOpenTheManual_data();
    void pdfPictureAndLinkOpenTheManual();
    void titleIsReadAsShown();

private:
    // Runs `open`, which must show one help window, and `check` on that
    // window while it is shown; checks that the window is gone afterwards.
    void inHelpWindow(const std::function<void()> &open, const std::function<void(QDialog *)> &check);

    // Made in init and deleted in cleanup, so each test function starts with a new data folder and
    // new scripted dialogs.
    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
    // The program windows made for each test and handed back to destroyWindows in cleanup.
    QList<QWidget *> m_windows;
};

// Runs once for the whole test case, before the first init.
void TestHelp::initTestCase() { app::prepareApplication(*qApp); }

void TestHelp::init()
{
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
    // The build folder of the program: the seed file and the manual lie there.
    ui::setProgramFolderForTests(ui::fromQtPath(QStringLiteral(CARVELLO_PROGRAM_FOLDER)));
    // Windows are made after the data folder and program folder are set; cleanup removes them
    // before the dialogs and the data folder.
    m_windows = app::createWindows();
}

void TestHelp::cleanup()
{
    app::destroyWindows(m_windows);
    delete m_dialogs;
    delete m_data;
}

// The handler runs while the modal window is shown, marks the opening, runs `check` and returns
// the window's own result as the modal answer.
void TestHelp::inHelpWindow(const std::function<void()> &open, const std::function<void(QDialog *)> &check)
{
    bool shownOnce = false;
    // Clearing the record first means the comparison below sees only the windows this call opened.
    m_dialogs->modalShown.clear();
    m_dialogs->modalHandlers.enqueue([&](QDialog *window) {
        shownOnce = true;
        check(window);
        return window->result();
    });
    open();
    // A failed comparison inside `check` only left the handler.
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(shownOnce);
    QCOMPARE(m_dialogs->modalShown, QStringList(QStringLiteral("TfrmGuida")));
    // Delivers pending deferred deletions, so a help window scheduled for deletion is gone before
    // the top-level widgets are scanned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != QStringLiteral("TfrmGuida"));
}

void TestHelp::everyHelpButtonOpensItsTopic_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("paragraphs");
    QTest::newRow("launcher") << "TfrmAvvio"
                              << "imgGuida"
                              << "Uno sguardo a Carvello" << 33;
    QTest::newRow("client editor") << "TfrmClients"
                                   << "cmdHelp"
                                   << "App Client Database (Archivio Clienti)" << 8;
    QTest::newRow("vehicle editor") << "TfrmFleet"
                                    << "cmdGuida"
                                    << "App Vehicle Fleet (Flotta Veicoli)" << 9;
    QTest::newRow("year selection") << "TfrmMenuRicevute"
                                    << "imgGuida"
                                    << "App Rental Agreements (Contratti di Noleggio)" << 12;
    QTest::newRow("agreement editor") << "TfrmRent_Receipts"
                                      << "cmdGuida"
                                      << "App Rental Agreements (Contratti di Noleggio)" << 12;
}

void TestHelp::everyHelpButtonOpensItsTopic()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(int, paragraphs);
    QWidget *caller = ui::primaryWindow(window);
    QVERIFY(caller);
    ui::showPrimary(caller);
    auto *help = caller->findChild<QAbstractButton *>(button);
    QVERIFY(help);
    inHelpWindow([&] { help->click(); },
                 [&](QDialog *guida) {
                     // The expected title starts with a blank.
                     QCOMPARE(guida->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
                     QCOMPARE(guida->size(), QSize(670, 572));
                     // The window must offer no close button in its frame, so Chiudi is the way
                     // out.
                     QVERIFY(!(guida->windowFlags() & Qt::WindowCloseButtonHint));
                     QCOMPARE(guida->parentWidget(), caller);
                     // Every one of the five controls must exist and have a non-empty accessible
                     // name; the failure message names the control.
                     for (const char *name : {"lblTitolo", "txtGuida", "imgPDF", "lnkWeb", "btnChiudi"}) {
                         const QWidget *control = guida->findChild<QWidget *>(QLatin1String(name));
                         QVERIFY2(control && !control->accessibleName().isEmpty(), name);
                     }
                     QCOMPARE(guida->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(), title);
                     QCOMPARE(readTitle(guida), title);
                     const QString text = guida->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"))->toPlainText();
                     // Paragraphs are counted between blank lines: 33 paragraphs give 32
                     // separators.
                     QCOMPARE(text.split(QStringLiteral("\n\n")).size(), paragraphs);
                     // Three line breaks in a row would mean an empty paragraph or a doubled
                     // separator, which the split count alone could miss.
                     QVERIFY(!text.contains(QStringLiteral("\n\n\n")));
                     auto *close = guida->findChild<QPushButton *>(QStringLiteral("btnChiudi"));
                     QCOMPARE(close->text(), QStringLiteral("Chiudi"));
                     close->click();
                     QVERIFY(!guida->isVisible());
                     // Closing with Chiudi accepts the dialog.
                     QCOMPARE(guida->result(), int(QDialog::Accepted));
                 });
    // The calling window stays shown after the help closes.
    QVERIFY(caller->isVisible());
}

void TestHelp::exportTopicsKeepTheirWordsAndTitles_data()
{
    QTest::addColumn<help::Topic>("topic");
    QTest::addColumn<QString>("title");
    QTest::newRow("clients and agreements") << help::Topic::Export << "Export database to Microsoft Excel.";
    // The vehicle export title differs from the other only by the missing full stop.
    QTest::newRow("vehicles, no full stop") << help::Topic::ExportFleet << "Export database to Microsoft Excel";
}

void TestHelp::exportTopicsKeepTheirWordsAndTitles()
{
    QFETCH(help::Topic, topic);
    QFETCH(QString, title);
    QCOMPARE(help::topicTitle(topic), title);
    // The topic text joins the paragraphs with CR LF pairs, while the box below shows them joined
    // with "\n\n".
    QCOMPARE(help::topicText(topic), kExportParagraphs.join(kSeparator));
    QWidget *caller = ui::primaryWindow(QStringLiteral("TfrmClients"));
    ui::showPrimary(caller);
    inHelpWindow([&] { help::showHelp(caller, topic); },
                 [&](QDialog *guida) {
                     QCOMPARE(guida->findChild<QLabel *>(QStringLiteral("lblTitolo"))->text(), title);
                     QCOMPARE(readTitle(guida), title);
                     QCOMPARE(guida->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"))->toPlainText(),
                              kExportParagraphs.join(QStringLiteral("\n\n")));
                 });
}

void TestHelp::overviewIsMadeOfTheOtherTopics()
{
    // Paragraph positions below: index 0 and 30–32 belong to the overview, 1–29 to the three
    // included topics.
    const QStringList overview = help::topicText(help::Topic::Overview).split(kSeparator);
    QStringList included;
    for (help::Topic t : {help::Topic::Fleet, help::Topic::Clients, help::Topic::Agreements})
        included += help::topicText(t).split(kSeparator);
    QCOMPARE(overview.size(), 33);
    // The row counts of everyHelpButtonOpensItsTopic give 9 fleet, 8 client and 12 agreement
    // paragraphs, 29 in all, so indices 1, 10 and 18 are where each topic starts.
    QCOMPARE(included.size(), 29);
    // The included topics appear in order, fleet then clients then agreements, right after the
    // first paragraph.
    QCOMPARE(overview.mid(1, 29), included);
    // Its own paragraphs are not repeated elsewhere, and none is empty.
    for (int i : {0, 30, 31, 32})
        QVERIFY2(!included.contains(overview.at(i)), qPrintable(overview.at(i)));
    for (const QString &p : overview)
        QVERIFY(p.size() > 40);
    // Owners tell the manual which paragraphs belong to which section.
    const QList<help::Paragraph> paragraphs = help::topicParagraphs(help::Topic::Overview);
    QCOMPARE(paragraphs.at(0).owner, help::Topic::Overview);
    QCOMPARE(paragraphs.at(1).owner, help::Topic::Fleet);
    QCOMPARE(paragraphs.at(10).owner, help::Topic::Clients);
    QCOMPARE(paragraphs.at(18).owner, help::Topic::Agreements);
    QCOMPARE(paragraphs.at(30).owner, help::Topic::Overview);
}

void TestHelp::overviewNamesTheSeededPassword()
{
    // The seed file built beside the program and paragraph 31 come from one
    // value: a fresh data folder accepts what the help names.
    records::seedPasswordFile(ui::programFolder());
    const std::optional<std::string> stored = records::readStoredPassword();
    QVERIFY(stored);
    const QString password = ui::toQt(*stored);
    QVERIFY(!password.isEmpty());
    QCOMPARE(help::initialPassword(), password);
    const QString paragraph31 = help::topicText(help::Topic::Overview).split(kSeparator).at(30);
    // Index 30 is the 31st paragraph; the password must follow a blank there, so it is not matched
    // as part of a longer word.
    QVERIFY2(paragraph31.contains(QLatin1Char(' ') + password), qPrintable(paragraph31));
    QVERIFY(paragraph31.contains(QStringLiteral("password")));
}

void TestHelp::textCanBeSelectedAndScrolledButNotEdited()
{
    QWidget *caller = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    ui::showPrimary(caller);
    inHelpWindow([&] { help::showHelp(caller, help::Topic::Overview); },
                 [&](QDialog *guida) {
                     auto *box = guida->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"));
                     // The box keeps a fixed size and wraps at its own width, so the long overview
                     // needs the vertical scroll bar.
                     QCOMPARE(box->size(), QSize(625, 350));
                     QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
                     QVERIFY(box->isReadOnly());
                     QVERIFY(!box->accessibleName().isEmpty());
                     QCOMPARE(box->verticalScrollBar()->value(), 0);
                     QVERIFY(box->verticalScrollBar()->maximum() > 0);
                     QCOMPARE(box->textCursor().position(), 0);
                     const QString before = box->toPlainText();
                     box->setFocus();
                     // Typing, Delete and Return are sent to the focused box; the text must stay
                     // as it was.
                     QTest::keyClicks(box, QStringLiteral("xyz"));
                     QTest::keyClick(box, Qt::Key_Delete);
                     QTest::keyClick(box, Qt::Key_Return);
                     QCOMPARE(box->toPlainText(), before);
                     // With the cursor at position 0, Ctrl+Shift+End selects everything;
                     // QTextCursor::selectedText gives each line break as a single U+2029, so the
                     // lengths still match.
                     QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
                     QCOMPARE(box->textCursor().selectedText().size(), before.size());
                     box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
                     QVERIFY(box->verticalScrollBar()->value() > 0);
                 });
    // A new opening starts at the top again.
    inHelpWindow([&] { help::showHelp(caller, help::Topic::Overview); },
                 [&](QDialog *guida) {
                     auto *box = guida->findChild<QPlainTextEdit *>(QStringLiteral("txtGuida"));
                     QCOMPARE(box->verticalScrollBar()->value(), 0);
                     QVERIFY(!box->textCursor().hasSelection());
                 });
}

void TestHelp::pdfPictureAndLinkOpenTheManual_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("picture") << "imgPDF";
    QTest::newRow("link") << "lnkWeb";
}

void TestHelp::pdfPictureAndLinkOpenTheManual()
{
    QFETCH(QString, control);
    QWidget *caller = ui::primaryWindow(QStringLiteral("TfrmFleet"));
    ui::showPrimary(caller);
    const QString manual = QStringLiteral(CARVELLO_PROGRAM_FOLDER) + QStringLiteral("/Guida.pdf");
    inHelpWindow([&] { help::showHelp(caller, help::Topic::Fleet); },
                 [&](QDialog *guida) {
                     auto *link = guida->findChild<QLabel *>(QStringLiteral("lnkWeb"));
                     QCOMPARE(link->text(), QStringLiteral("Visualizza guida in formato PDF"));
                     QVERIFY(link->font().underline());
                     QWidget *target = guida->findChild<QWidget *>(control);
                     QVERIFY(target);
                     QCOMPARE(target->cursor().shape(), Qt::PointingHandCursor);
                     QTest::mouseClick(target, Qt::LeftButton);
                     // Opening the manual is recorded as its full path in double quotes.
                     QCOMPARE(m_dialogs->opened, QStringList(QLatin1Char('"') + manual + QLatin1Char('"')));
                     // Nothing is reported, and the window stays open.
                     QVERIFY(m_dialogs->messages.isEmpty());
                     QVERIFY(guida->isVisible());
                 });
    // The manual the click opens is the one the build placed in the program folder.
    QVERIFY(QFile::exists(manual));
}

void TestHelp::titleIsReadAsShown()
{
    QWidget *caller = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    ui::showPrimary(caller);
    // Built directly rather than through showHelp, so no modal window is shown and setTopic can be
    // called on it repeatedly.
    help::TfrmGuida guida(caller);
    auto *label = guida.findChild<QLabel *>(QStringLiteral("lblTitolo"));
    QCOMPARE(readTitle(&guida), label->text());
    // A window given one topic after another reads the one it shows.
    for (help::Topic topic : {help::Topic::Fleet, help::Topic::ExportFleet}) {
        guida.setTopic(help::topicTitle(topic), help::topicText(topic));
        QCOMPARE(label->text(), help::topicTitle(topic));
        QCOMPARE(readTitle(&guida), help::topicTitle(topic));
        // The label's accessible name follows each new title as well as its text.
        QCOMPARE(label->accessibleName(), help::topicTitle(topic));
    }
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
