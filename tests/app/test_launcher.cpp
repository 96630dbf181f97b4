/*
 * Tests the launcher window and what its controls start. Before each test, init creates a
 * temporary data folder, scripted dialogs and every program window, and shows the launcher
 * directly, without the login. cleanup releases all of it. Tests click tiles and pictures, walk
 * the controls with Tab, and close windows. They then check which windows are visible, which
 * signals fired, what the scripted dialogs recorded and what files appeared in temporary folders.
 * The last test checks that hiding the day line and its picture leaves every listed control in
 * place.
 */
#include "app/launcher.h"
#include "app/startup.h"
#include "backup/backup.h"
#include "clients/clienteditor.h"
#include "records/agreementsettings.h"
#include "support/testsupport.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/widgets/fieldbehaviour.h"
#include "ui/widgets/navigation.h"
#include "ui/widgets/picturebutton.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestLauncher final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // As the program's start does.
    void initTestCase() { ui::installFocusedButtonsTakeEnter(); }
    // Only the launcher is shown, so every test starts from it.
    void init();
    void cleanup();
    void everyPictureOfTheClientTileOpensTheEditor_data();
    void everyPictureOfTheClientTileOpensTheEditor();
    void closingAnEditorBringsTheLauncherBack();
    void theKeyboardAloneWalksAndOpens_data();
    void theKeyboardAloneWalksAndOpens();
    void exitAndCloseEndTheProgram();
    void backupMenuHasItsThreeActions();
    void closingMakesTheBackupOfTheDay();
    void webStripOpensTheSite();
    void aboutWindowShowsTheSiteAndCloses();
    void dataFolderIsRecreatedWhenDeleted();
    void theDayAtAGlanceMovesNoListedControl();

private:
    testing::TempDataFolder *m_data = nullptr;
    ui::ScriptedDialogs *m_dialogs = nullptr;
    QList<QWidget *> m_windows;
};

void TestLauncher::init()
{
    m_data = new testing::TempDataFolder;
    m_dialogs = new ui::ScriptedDialogs;
    m_windows = app::createWindows();
    ui::showPrimary(ui::primaryWindow(QStringLiteral("TfrmAvvio")));
}

void TestLauncher::cleanup()
{
    app::destroyWindows(m_windows);
    delete m_dialogs;
    delete m_data;
}

void TestLauncher::everyPictureOfTheClientTileOpensTheEditor_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("tabStop");
    // All three parts of the tile open the client editor, but only the button takes keyboard
    // focus.
    QTest::newRow("picture") << "imgApp02" << false;
    QTest::newRow("button") << "btnApp02" << true;
    QTest::newRow("italian title") << "ItaApp02" << false;
}

void TestLauncher::everyPictureOfTheClientTileOpensTheEditor()
{
    QFETCH(QString, control);
    QFETCH(bool, tabStop);
    QWidget *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    QWidget *editor = ui::primaryWindow(QStringLiteral("TfrmClients"));
    QVERIFY(launcher->isVisible());
    QVERIFY(!editor->isVisible());
    auto *tile = launcher->findChild<ui::PictureButton *>(control);
    QVERIFY(tile);
    QCOMPARE(tile->focusPolicy(), tabStop ? Qt::StrongFocus : Qt::NoFocus);
    QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
    // The editor replaces the launcher instead of opening over it.
    tile->click();
    QVERIFY(editor->isVisible());
    QVERIFY(!launcher->isVisible());
}

// The launcher has no fields: Tab must reach every action it offers, in the
// order the eye reads them, and Enter or Space press the one reached.
void TestLauncher::theKeyboardAloneWalksAndOpens_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    // Tabs count from btnApp01. The last row presses Tab 6+9=15 times, and 15 % 9 = 6 lands on
    // lnkOggi, the day line.
    QTest::newRow("first tile, Enter") << 0 << int(Qt::Key_Return) << "TfrmFleet";
    QTest::newRow("second tile, Space") << 1 << int(Qt::Key_Space) << "TfrmClients";
    QTest::newRow("third tile, keypad Enter") << 2 << int(Qt::Key_Enter) << "TfrmMenuRicevute";
    QTest::newRow("day line, back round") << 6 + 9 << int(Qt::Key_Return) << "TfrmPlanning";
}

void TestLauncher::theKeyboardAloneWalksAndOpens()
{
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, opens);
    QWidget *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    launcher->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(launcher));
    const QStringList order{QStringLiteral("btnApp01"), QStringLiteral("btnApp02"),     QStringLiteral("btnApp04"),
                            QStringLiteral("icoSito"),  QStringLiteral("imgCopyright"), QStringLiteral("cmdBackup"),
                            QStringLiteral("lnkOggi"),  QStringLiteral("imgEsci"),      QStringLiteral("imgGuida")};
    // Waits until the freshly activated launcher has given focus to a widget.
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), order.first());
    // Once round forwards and back, then to the control wanted.
    for (qsizetype k = 1; k <= order.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[k % order.size()]);
    }
    // Backtab from the first control goes to the last one, index 8, and walks down to index 0.
    for (qsizetype k = order.size() - 1; k >= 0; --k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[k]);
    }
    for (int k = 0; k < tabs; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), order[tabs % order.size()]);
    // The board is a window of its own use, shown modal over the launcher.
    QString modal;
    // Queued before the key press so a modal dialog is answered at once. Rejecting it keeps the
    // test from blocking.
    m_dialogs->modalHandlers.enqueue([&modal](QDialog *window) {
        modal = window->objectName();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // The planning board opens as a modal over the launcher. The tiles instead replace the
    // launcher with their own window.
    if (opens == QLatin1String("TfrmPlanning")) {
        QTRY_COMPARE(modal, opens);
    } else {
        QTRY_VERIFY(ui::primaryWindow(opens)->isVisible());
        QVERIFY(!launcher->isVisible());
        QVERIFY(modal.isEmpty());
        ui::primaryWindow(opens)->close();
        QTRY_VERIFY(launcher->isVisible());
    }
    // Back on the launcher, the keyboard stands where it stood.
    QVERIFY(QTest::qWaitForWindowActive(launcher));
    // Focus returns to the control that opened the window, whether or not the launcher was hidden.
    QTRY_COMPARE(launcher->focusWidget()->objectName(), order[tabs % order.size()]);
}

void TestLauncher::closingAnEditorBringsTheLauncherBack()
{
    QWidget *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    QWidget *editor = ui::primaryWindow(QStringLiteral("TfrmClients"));
    launcher->findChild<ui::PictureButton *>(QStringLiteral("btnApp02"))->click();
    // Passes whether or not close reports success. The check below requires the editor to be
    // hidden either way.
    QVERIFY(editor->close() == false || !editor->isVisible());
    QVERIFY(!editor->isVisible());
    QVERIFY(launcher->isVisible());
    // The editor still exists after closing, so the launcher can reopen the same window.
    QVERIFY(ui::primaryWindow(QStringLiteral("TfrmClients"))); // kept, not destroyed
}

void TestLauncher::exitAndCloseEndTheProgram()
{
    auto *launcher = ui::primary<app::TfrmAvvio>(QStringLiteral("TfrmAvvio"));
    QSignalSpy ends(launcher, &app::TfrmAvvio::endProgram);
    launcher->findChild<ui::PictureButton *>(QStringLiteral("imgEsci"))->click();
    // The exit picture and closing the launcher each emit endProgram once.
    QCOMPARE(ends.count(), 1);
    launcher->close();
    QCOMPARE(ends.count(), 2);
}

void TestLauncher::backupMenuHasItsThreeActions()
{
    auto *launcher = ui::primary<app::TfrmAvvio>(QStringLiteral("TfrmAvvio"));
    auto *button = launcher->findChild<QPushButton *>(QStringLiteral("cmdBackup"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->accessibleName(), QStringLiteral("Backup and restore"));
    QStringList actions;
    for (const QAction *a : button->menu()->actions())
        actions << a->objectName() + QLatin1Char('=') + a->text();
    QCOMPARE(actions, (QStringList{QStringLiteral("actBackupNow=Back up now"), QStringLiteral("actRestore=Restore..."),
                                   QStringLiteral("actBackupFolder=Backup folder...")}));
    // Every listed control keeps its place: the button sits in the free
    // corner, clear of the copyright and exit icons.
    const QRect copyright = launcher->findChild<QWidget *>(QStringLiteral("imgCopyright"))->geometry();
    const QRect exit = launcher->findChild<QWidget *>(QStringLiteral("imgEsci"))->geometry();
    QVERIFY(!button->geometry().intersects(copyright) && !button->geometry().intersects(exit));
    // Back up now from the keyboard, as from the menu.
    QTemporaryDir folder;
    // Answers the folder question of the backup with a temporary folder.
    m_dialogs->fileNames.enqueue(folder.path());
    launcher->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(launcher));
    QTest::keyClick(launcher, Qt::Key_B, Qt::ControlModifier);
    // Ctrl+B alone produces exactly one archive.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("Carvello-backup-*.zip")}).size(), 1);
}

void TestLauncher::closingMakesTheBackupOfTheDay()
{
    QTemporaryDir folder;
    backup::Settings settings;
    settings.folder = folder.path().toStdString();
    // The settings point the backup folder at a temporary directory, so the daily backup lands
    // where the test can count it.
    backup::writeSettings(records::settingsFilePath(), settings);
    auto *launcher = ui::primary<app::TfrmAvvio>(QStringLiteral("TfrmAvvio"));
    QSignalSpy ends(launcher, &app::TfrmAvvio::endProgram);
    launcher->findChild<ui::PictureButton *>(QStringLiteral("imgEsci"))->click();
    QCOMPARE(ends.count(), 1);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("Carvello-backup-*.zip")}).size(), 1);
    // The backup on exit runs without any message.
    QVERIFY(m_dialogs->messages.isEmpty());
    // Once a day only.
    launcher->close();
    QCOMPARE(ends.count(), 2);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("Carvello-backup-*.zip")}).size(), 1);
}

void TestLauncher::webStripOpensTheSite()
{
    auto *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    launcher->findChild<ui::PictureButton *>(QStringLiteral("icoSito"))->click();
    // The scripted dialogs record the address instead of opening it.
    QCOMPARE(m_dialogs->opened, QStringList(app::TfrmAvvio::webSite()));
    QCOMPARE(launcher->windowTitle(), QStringLiteral(" Carvello"));
}

void TestLauncher::aboutWindowShowsTheSiteAndCloses()
{
    auto *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    auto *copyright = launcher->findChild<ui::PictureButton *>(QStringLiteral("imgCopyright"));
    QVERIFY(copyright);
    QCOMPARE(copyright->accessibleName(), QStringLiteral("About Carvello"));
    bool shown = false;
    // The handler runs while the about dialog is modal, so the checks see it as shown.
    m_dialogs->modalHandlers.enqueue([&](QDialog *about) {
        shown = true;
        const QRect over(launcher->mapToGlobal(QPoint(0, 0)), launcher->size());
        // QCOMPARE and QVERIFY return from a void function on failure, and this handler returns an
        // int, so the checks run in an inner lambda.
        [&] {
            QCOMPARE(about->size(), QSize(661, 467));
            QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
            // Centred horizontally over the launcher, allowing 1 pixel for an odd difference in
            // widths.
            QVERIFY(std::abs(about->geometry().center().x() - over.center().x()) <= 1);
            auto *link = about->findChild<QLabel *>(QStringLiteral("lnkWeb"));
            QVERIFY(link && about->findChild<QWidget *>(QStringLiteral("imgWeb")));
            QVERIFY(link->font().underline());
            QTest::mouseClick(link, Qt::LeftButton);
            QCOMPARE(m_dialogs->opened, QStringList(app::TfrmAvvio::webSite()));
            auto *close = about->findChild<QPushButton *>(QStringLiteral("btnChiudi"));
            QCOMPARE(close->text(), QStringLiteral("Chiudi"));
            close->click();
        }();
        // The dialog's own result, after its close button has been pressed.
        return about->result();
    });
    copyright->click();
    QVERIFY(shown);
    // The only modal dialog shown is the about dialog, which is named TfrmSplash.
    QCOMPARE(m_dialogs->modalShown, QStringList(QStringLiteral("TfrmSplash")));
    // Processes pending deferred deletions, so a dialog released with deleteLater is gone before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!launcher->findChild<QDialog *>());
}

void TestLauncher::dataFolderIsRecreatedWhenDeleted()
{
    QWidget *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    launcher->findChild<ui::PictureButton *>(QStringLiteral("btnApp02"))->click();
    auto *editor = ui::primary<clients::TfrmClients>(QStringLiteral("TfrmClients"));
    // The first step creates the clients file in the data folder.
    editor->cmdNextClick();
    QVERIFY(QFile::exists(m_data->file(QStringLiteral("Clients.Pro"))));
    QDir(m_data->dataFolder()).removeRecursively();
    // After the whole folder is removed, the next step creates the folder and the file again, and
    // reports that they are empty.
    editor->cmdNextClick();
    QVERIFY(QFile::exists(m_data->file(QStringLiteral("Clients.Pro"))));
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("The database contains no record."));
}

void TestLauncher::theDayAtAGlanceMovesNoListedControl()
{
    QWidget *launcher = ui::primaryWindow(QStringLiteral("TfrmAvvio"));
    // A fixed size makes the positions of the laid-out controls repeatable.
    launcher->resize(1366, 768);
    QWidget *card = launcher->findChild<QWidget *>(QStringLiteral("panCard"));
    const QStringList listed{QStringLiteral("imgTitle"), QStringLiteral("imgSubtitle"),  QStringLiteral("imgApp01"),
                             QStringLiteral("btnApp01"), QStringLiteral("ItaApp01"),     QStringLiteral("imgApp02"),
                             QStringLiteral("btnApp02"), QStringLiteral("ItaApp02"),     QStringLiteral("imgApp04"),
                             QStringLiteral("btnApp04"), QStringLiteral("ItaApp04"),     QStringLiteral("icoSito"),
                             QStringLiteral("imgGuida"), QStringLiteral("imgCopyright"), QStringLiteral("imgEsci")};
    // Activates both layouts so the geometries reflect the current visibility. Positions are
    // mapped to launcher coordinates, because the controls sit in nested panels.
    const auto places = [&] {
        launcher->layout()->activate();
        card->layout()->activate();
        QMap<QString, QRect> out;
        for (const QString &name : listed) {
            const QWidget *w = launcher->findChild<QWidget *>(name);
            out.insert(name, QRect(w->mapTo(launcher, QPoint(0, 0)), w->size()));
        }
        return out;
    };
    const QMap<QString, QRect> with = places();
    QWidget *line = launcher->findChild<QWidget *>(QStringLiteral("lnkOggi"));
    QWidget *picture = launcher->findChild<QWidget *>(QStringLiteral("imgPlanning"));
    QVERIFY(line && picture);
    // No listed control overlaps the day line or its picture.
    for (const QRect &r : with) {
        QVERIFY(!r.intersects(QRect(line->mapTo(launcher, QPoint(0, 0)), line->size())));
        QVERIFY(!r.intersects(QRect(picture->mapTo(launcher, QPoint(0, 0)), picture->size())));
    }
    // Without the line and its picture every listed control stands where it
    // stands with them.
    line->hide();
    picture->hide();
    // With both hidden, every listed control keeps exactly the rectangle it had before.
    QCOMPARE(places(), with);
}

QTEST_MAIN(TestLauncher)
#include "test_launcher.moc"
