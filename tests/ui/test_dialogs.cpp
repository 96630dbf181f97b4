/*
 * Qt Test cases for the ui dialog helpers. While a ScriptedDialogs object lives, it is the object
 * Dialogs::instance returns. The message helpers, confirm, execModal and TMisc::Open therefore
 * record what they would show, and each test reads those records back. Data-driven pairs check how
 * shellTarget turns shell commands into URLs and how qtFileFilter turns semicolon-separated
 * filters into Qt ones. The last test builds a Qt-drawn QFileDialog over a temporary folder and
 * compares the captions it lists and the files each filter matches.
 */
#include "support/testsupport.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/dialogs/tmisc.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>

using namespace ui;

class TestDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsMessagesAndAnswers();
    void modalWindowsNeverBlock();
    void shellOpenGoesThroughTheInterface();
    void shellTargets_data();
    void shellTargets();
    void windowsFiltersBecomeQtFilters_data();
    void windowsFiltersBecomeQtFilters();
    void fileDialogsShowTheCaptionsAndMatchTheFiles_data();
    void fileDialogsShowTheCaptionsAndMatchTheFiles();
};

void TestDialogs::recordsMessagesAndAnswers()
{
    // Constructing the scripted object makes it the one Dialogs::instance returns, which the next
    // check requires; from then on every helper call below is recorded in it instead of being
    // shown.
    ScriptedDialogs dialogs;
    QCOMPARE(&Dialogs::instance(), &dialogs);
    warning(nullptr, QStringLiteral("w"));
    error(nullptr, QStringLiteral("e"));
    information(nullptr, QStringLiteral("i"));
    notice(nullptr, QStringLiteral("n"));
    // The queued No answers only the first confirm; the second finds the queue empty, and the test
    // expects an empty queue to count as yes.
    dialogs.answers.enqueue(Answer::No);
    QVERIFY(!confirm(nullptr, QStringLiteral("q?")));
    QVERIFY(confirm(nullptr, QStringLiteral("q2?")));
    // Six entries: the four notices and the two questions, so each confirm records one message
    // too; warning uses OkCancel while notice (index 3) uses Ok alone, and the first confirm
    // (index 4) uses YesNo.
    QCOMPARE(dialogs.messages.size(), 6);
    QCOMPARE(dialogs.messages[0].kind, MessageKind::Warning);
    QCOMPARE(dialogs.messages[0].buttons, Buttons::OkCancel);
    QCOMPARE(dialogs.messages[1].kind, MessageKind::Error);
    QCOMPARE(dialogs.messages[2].kind, MessageKind::Information);
    QCOMPARE(dialogs.messages[3].buttons, Buttons::Ok);
    QCOMPARE(dialogs.messages[4].buttons, Buttons::YesNo);
    // lastText is expected to give the text of the latest recorded message, here the second
    // question.
    QCOMPARE(dialogs.lastText(), QStringLiteral("q2?"));
}

void TestDialogs::modalWindowsNeverBlock()
{
    ScriptedDialogs dialogs;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("TfrmTest"));
    bool sawVisible = false;
    // The queued handler runs instead of a blocking event loop; it notes whether the dialog was
    // already visible, and its return value 7 must become execModal's result.
    dialogs.modalHandlers.enqueue([&sawVisible](QDialog *d) {
        sawVisible = d->isVisible();
        return 7;
    });
    QCOMPARE(Dialogs::instance().execModal(&dialog), 7);
    QVERIFY(sawVisible);
    // With no handler left, execModal is expected to return 0 at once instead of blocking; both
    // calls are logged by object name in modalShown.
    QCOMPARE(Dialogs::instance().execModal(&dialog), 0);
    QCOMPARE(dialogs.modalShown, QStringList({QStringLiteral("TfrmTest"), QStringLiteral("TfrmTest")}));
}

void TestDialogs::shellOpenGoesThroughTheInterface()
{
    ScriptedDialogs dialogs;
    // The command keeps its surrounding quotes, and the test expects opened to log it exactly as
    // passed, so TMisc::Open hands the raw command to the interface without reshaping it.
    TMisc::Open(QStringLiteral("\"mailto:a@b.it\""));
    QCOMPARE(dialogs.opened, QStringList(QStringLiteral("\"mailto:a@b.it\"")));
}

void TestDialogs::shellTargets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("url");
    // The rows require: quotes stripped, characters such as < and inner blanks percent-encoded, a
    // trailing blank dropped, the scheme lower-cased, a bare path turned into a file URL and empty
    // quotes giving an empty URL.
    QTest::newRow("mail") << "\"mailto:a@b.it\""
                          << "mailto:a@b.it";
    QTest::newRow("mail with <") << "\"mailto:a<b@x.com\""
                                 << "mailto:a%3Cb@x.com";
    QTest::newRow("mail with a blank at the end") << "\"mailto:a@x.com \""
                                                  << "mailto:a@x.com";
    QTest::newRow("mail with blanks inside") << "mailto:a b@x.com"
                                             << "mailto:a%20b@x.com";
    QTest::newRow("mail in capitals") << "MAILTO:a@x.com"
                                      << "mailto:a@x.com";
    QTest::newRow("web") << "\"https://www.example.com/a?b=1\""
                         << "https://www.example.com/a?b=1";
    QTest::newRow("file") << "\"/tmp/Guida.pdf\""
                          << "file:///tmp/Guida.pdf";
    QTest::newRow("empty") << "\"\""
                           << "";
}

void TestDialogs::shellTargets()
{
    QFETCH(QString, command);
    QFETCH(QString, url);
    // toEncoded gives the percent-encoded form, so a '<' must appear as %3C and a blank as %20 for
    // the comparison to hold.
    QCOMPARE(QString::fromLatin1(shellTarget(command).toEncoded()), url);
}

void TestDialogs::windowsFiltersBecomeQtFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    // Semicolons, with or without a following blank, become single blanks and ";;" separators
    // survive; "*.*" becomes "*" because Qt's wildcard "*.*" only matches names containing a dot.
    QTest::newRow("semicolons") << "JPEG (*.jpg; *.jpeg);;Bitmap (*.bmp)"
                                << "JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)";
    QTest::newRow("no blank") << "Pictures (*.jpg;*.png)"
                              << "Pictures (*.jpg *.png)";
    QTest::newRow("already Qt") << "File Jpeg (*.jpg)"
                                << "File Jpeg (*.jpg)";
    QTest::newRow("no patterns") << "All files"
                                 << "All files";
    QTest::newRow("every file") << "All files (*.*)"
                                << "All files (*)";
    QTest::newRow("every file among others") << "Documents (*.pdf; *.*);;Text (*.txt)"
                                             << "Documents (*.pdf *);;Text (*.txt)";
}

void TestDialogs::windowsFiltersBecomeQtFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(qtFileFilter(filter), expected);
}

void TestDialogs::fileDialogsShowTheCaptionsAndMatchTheFiles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("access");
    QTest::addColumn<QStringList>("captions");       // as the dialog's list shows them
    QTest::addColumn<QList<QStringList>>("matched"); // files each entry lists
    const QStringList pictures{QStringLiteral("car.jpeg"), QStringLiteral("car.jpg")};
    const QStringList bitmaps{QStringLiteral("logo.bmp")};
    // The caption keeps the Windows text "*.*", yet README and scan_licence, which have no dot,
    // must be matched: the caption is shown as written while the pattern applied is the converted
    // one.
    QTest::newRow("attachments: every file, with a dot or not")
        << "All files (*.*)" << int(FileAccess::Open) << QStringList{QStringLiteral("All files (*.*)")}
        << QList<QStringList>{{QStringLiteral("README"), QStringLiteral("car.jpeg"), QStringLiteral("car.jpg"),
                               QStringLiteral("licence.pdf"), QStringLiteral("logo.bmp"),
                               QStringLiteral("scan_licence")}};
    // The Windows-form captions are listed unchanged although their patterns are converted;
    // pictures lists car.jpeg before car.jpg because the comparison sorts entries by name.
    QTest::newRow("photos, written the Windows way")
        << "JPEG (*.jpg; *.jpeg);;Bitmap (*.bmp)" << int(FileAccess::Open)
        << QStringList{QStringLiteral("JPEG (*.jpg; *.jpeg)"), QStringLiteral("Bitmap (*.bmp)")}
        << QList<QStringList>{pictures, bitmaps};
    QTest::newRow("logo, written the Qt way")
        << "JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)" << int(FileAccess::Open)
        << QStringList{QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("Bitmap (*.bmp)")}
        << QList<QStringList>{pictures, bitmaps};
    // Save rows check that the save mode of prepareFileDialog still lists the caption and applies
    // the filter.
    QTest::newRow("saving a photo") << "File Jpeg (*.jpg)" << int(FileAccess::Save)
                                    << QStringList{QStringLiteral("File Jpeg (*.jpg)")}
                                    << QList<QStringList>{{QStringLiteral("car.jpg")}};
    QTest::newRow("saving a document") << "PDF document (*.pdf)" << int(FileAccess::Save)
                                       << QStringList{QStringLiteral("PDF document (*.pdf)")}
                                       << QList<QStringList>{{QStringLiteral("licence.pdf")}};
}

void TestDialogs::fileDialogsShowTheCaptionsAndMatchTheFiles()
{
    QFETCH(QString, filter);
    QFETCH(int, access);
    QFETCH(QStringList, captions);
    QFETCH(QList<QStringList>, matched);
    // Six files, two of them without an extension, so each filter has names to include and names
    // to leave out.
    testing::TempDataFolder data;
    const QString folder = data.root() + QStringLiteral("/files");
    QVERIFY(QDir().mkpath(folder));
    for (const char *name : {"README", "scan_licence", "licence.pdf", "car.jpg", "car.jpeg", "logo.bmp"})
        testing::writeFile(folder + QLatin1Char('/') + QLatin1String(name), QByteArray("x"));

    QFileDialog dialog;
    // The dialog drawn by Qt, whose list and file model can be looked at.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    prepareFileDialog(dialog, {QStringLiteral("Choose"), filter, QString(), folder}, FileAccess(access));
    // fileTypeCombo is the object name of the filter list inside Qt's own dialog, which exists
    // only because the native dialog was turned off.
    auto *shown = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(shown);
    QStringList shownCaptions;
    for (int k = 0; k < shown->count(); ++k)
        shownCaptions.append(shown->itemText(k));
    QCOMPARE(shownCaptions, captions);
    // The dialog's QFileSystemModel holds the patterns actually applied, which may differ from the
    // caption text shown in the combo.
    auto *files = dialog.findChild<QFileSystemModel *>();
    QVERIFY(files);
    // One name filter per expected match list, in the same order.
    QCOMPARE(dialog.nameFilters().size(), matched.size());
    for (qsizetype k = 0; k < matched.size(); ++k) {
        // Selecting each filter must move the combo to that index and set the model's patterns;
        // those patterns are then applied to the folder with QDir, sorted by name, and compared
        // with the row's files.
        dialog.selectNameFilter(dialog.nameFilters().at(k));
        QCOMPARE(shown->currentIndex(), int(k));
        QCOMPARE(QDir(folder).entryList(files->nameFilters(), QDir::Files, QDir::Name), matched.at(k));
    }
}

// Generates main, which creates the QApplication the widgets need and runs every slot with its
// data rows.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
