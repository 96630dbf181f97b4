/*
 * Drives the desk's backup actions with scripted dialog answers and checks the messages, file
 * requests, zips and settings that result. Each test starts from a fresh data folder holding three
 * client records and one attachment, plus an empty backup folder. Answers are queued on the
 * scripted dialogs before an action runs. Afterwards its recorded messages are read in order, and
 * setFolder clears them so a test counts only its own.
 */
#include "backup/backup.h"
#include "records/agreementsettings.h"
#include "records/datafolder.h"
#include "records/layout.h"
#include "support/testsupport.h"
#include "ui/backup/backupactions.h"
#include "ui/dialogs/scripteddialogs.h"
#include "ui/qtext.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>

// The desk's backups through the real dialogs service: asked for a folder
// once, made and said, restored after a question, and made once a day when
// the launcher closes.

namespace fs = std::filesystem;

namespace {

// Parent folders are created first, so nested paths such as Attachments/licence.pdf can be written
// straight away.
void put(const fs::path &file, const std::string &bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string bytesOf(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file; a missing file yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps only the files whose names backupFileTime accepts and sorts them by path, so front() and
// back() are the same on every run.
std::vector<fs::path> zipsIn(const fs::path &folder)
{
    std::vector<fs::path> zips;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (backup::backupFileTime(entry.path().filename().string()))
            zips.push_back(entry.path());
    }
    std::sort(zips.begin(), zips.end());
    return zips;
}

std::string clients(char fill, int count)
{
    // Each record is kClientRecordLength bytes of the fill character with its first byte set to 3,
    // so clients('a', 3) is three records, which the backup then counts as 3 clients.
    std::string r(records::kClientRecordLength, fill);
    r[0] = 3;
    std::string all;
    for (int k = 0; k < count; ++k)
        all += r;
    return all;
}

} // namespace

class TestBackupActions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void backUpNowAsksForAFolderOnce();
    void cancelledFolderMakesNoBackup();
    void unsuitableFoldersAreRefused_data();
    void unsuitableFoldersAreRefused();
    void twoBackupsInOneSecondAreBothKept();
    void failureIsShown();
    void restoreAsksFirst_data();
    void restoreAsksFirst();
    void damagedBackupIsNotRestored();
    void automaticBackupOnceADay();

private:
    fs::path data() const { return records::dataFolderPath(); }
    fs::path folder() const { return fs::path(m_backups->path().toStdString()); }
    void setFolder();

    std::unique_ptr<testing::TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_backups;
    std::unique_ptr<ui::ScriptedDialogs> m_dialogs;
    std::unique_ptr<QWidget> m_parent;
};

// Every test gets new temporary folders and dialogs, so no backup, setting or answer carries over
// from one test to the next.
void TestBackupActions::init()
{
    m_data = std::make_unique<testing::TempDataFolder>();
    m_backups = std::make_unique<QTemporaryDir>();
    m_dialogs = std::make_unique<ui::ScriptedDialogs>();
    m_parent = std::make_unique<QWidget>();
    put(data() / "Clients.Pro", clients('a', 3));
    put(data() / "Attachments" / "licence.pdf", "%PDF");
}

// Tears down in reverse order of creation: the parent widget first, the temporary folders last.
void TestBackupActions::cleanup()
{
    m_parent.reset();
    m_dialogs.reset();
    m_backups.reset();
    m_data.reset();
}

void TestBackupActions::setFolder()
{
    // The queued path answers the folder request; clearing afterwards drops whatever
    // chooseBackupFolder recorded.
    m_dialogs->fileNames.enqueue(m_backups->path());
    QVERIFY(ui::chooseBackupFolder(m_parent.get()));
    m_dialogs->clear();
}

void TestBackupActions::backUpNowAsksForAFolderOnce()
{
    m_dialogs->fileNames.enqueue(m_backups->path());
    QVERIFY(ui::backUpNow(m_parent.get()));
    // Two messages: the notice that no folder is set, then the report of the saved backup.
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[0].text, ui::kNoBackupFolder);
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(m_dialogs->fileRequests[0].title, ui::kBackupFolderTitle);
    const std::vector<fs::path> zips = zipsIn(folder());
    QCOMPARE(zips.size(), std::size_t(1));
    QCOMPARE(m_dialogs->messages[1].kind, ui::MessageKind::Information);
    QCOMPARE(m_dialogs->messages[1].text, QStringLiteral("The backup was saved as:\r\n") + ui::toQtPath(zips[0]));
    // Three client records were seeded in init, so the backup must count exactly 3.
    QCOMPARE(backup::checkBackup(zips[0]).contents.clients, std::uint64_t(3));
    const backup::Settings settings = backup::readSettings(records::settingsFilePath());
    QCOMPARE(settings.folder, m_backups->path().toStdString());
    QVERIFY(!settings.lastDay.empty());
    // The folder is remembered: the next backup asks nothing.
    m_dialogs->clear();
    // More than a second passes, so the second backup falls in a later second than the first.
    QTest::qWait(1100);
    QVERIFY(ui::backUpNow(m_parent.get()));
    QCOMPARE(m_dialogs->fileRequests.size(), 0);
    QCOMPARE(zipsIn(folder()).size(), std::size_t(2));
}

void TestBackupActions::cancelledFolderMakesNoBackup()
{
    // Nothing is queued for the folder request, so it returns no folder, as a cancel would: only
    // the notice appears and no folder is saved.
    QVERIFY(!ui::backUpNow(m_parent.get()));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(zipsIn(folder()).empty());
    QVERIFY(backup::readSettings(records::settingsFilePath()).folder.empty());
}

void TestBackupActions::unsuitableFoldersAreRefused_data()
{
    // Paths starting with "data" stand for the data folder; every other path is placed under the
    // temporary backups folder.
    QTest::addColumn<QString>("where"); // below the temporary root; "data" for the data folder
    QTest::addColumn<QString>("warning");
    QTest::newRow("the data folder") << QStringLiteral("data") << ui::kInsideDataFolder;
    QTest::newRow("inside the data folder") << QStringLiteral("data/Attachments") << ui::kInsideDataFolder;
    QTest::newRow("letters the settings cannot hold") << QStringLiteral("Łódź") << ui::kFolderNotStorable;
}

void TestBackupActions::unsuitableFoldersAreRefused()
{
    QFETCH(QString, where);
    QFETCH(QString, warning);
    // "data/Attachments" becomes the data folder's path plus "/Attachments", because mid(4) drops
    // the leading "data"; "Łódź" becomes backups path + "/Łódź".
    const QString path = where.startsWith(QLatin1String("data")) ? ui::toQtPath(data()) + where.mid(4)
                                                                 : m_backups->path() + QLatin1Char('/') + where;
    // The folder is created first, so the refusal is caused by where it is or what its name holds,
    // not by its absence.
    QDir().mkpath(path);
    m_dialogs->fileNames.enqueue(path);
    QVERIFY(!ui::chooseBackupFolder(m_parent.get()));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, warning);
    QVERIFY(backup::readSettings(records::settingsFilePath()).folder.empty());
}

void TestBackupActions::twoBackupsInOneSecondAreBothKept()
{
    setFolder();
    // Two calls with no wait between them must still leave two separate zips.
    QVERIFY(ui::backUpNow(m_parent.get()));
    QVERIFY(ui::backUpNow(m_parent.get()));
    QCOMPARE(zipsIn(folder()).size(), std::size_t(2));
}

void TestBackupActions::failureIsShown()
{
    m_dialogs->fileNames.enqueue(m_backups->path() + QStringLiteral("/usb"));
    QDir().mkpath(m_backups->path() + QStringLiteral("/usb"));
    // The subfolder is chosen while it exists; removing it afterwards makes the next backup fail.
    QVERIFY(ui::chooseBackupFolder(m_parent.get()));
    // The USB disk was taken away.
    QDir(m_backups->path() + QStringLiteral("/usb")).removeRecursively();
    m_dialogs->clear();
    QVERIFY(!ui::backUpNow(m_parent.get()));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Error);
    QVERIFY(m_dialogs->messages[0].text.startsWith(QStringLiteral("The backup could not be made.\r\n\r\n")));
    QVERIFY(m_dialogs->messages[0].text.contains(QStringLiteral("cannot be found")));
    // A failed backup must not record a last day.
    QVERIFY(backup::readSettings(records::settingsFilePath()).lastDay.empty());
}

void TestBackupActions::restoreAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes restores") << true;
    QTest::newRow("No changes nothing") << false;
}

void TestBackupActions::restoreAsksFirst()
{
    QFETCH(bool, yes);
    // A backup of the three seeded clients is made first; the data are then replaced by five 'z'
    // records, so the test can tell which set is present after the answer.
    setFolder();
    QVERIFY(ui::backUpNow(m_parent.get()));
    const fs::path zip = zipsIn(folder()).front();
    put(data() / "Clients.Pro", clients('z', 5));
    m_dialogs->clear();
    m_dialogs->fileNames.enqueue(ui::toQtPath(zip));
    m_dialogs->answers.enqueue(yes ? ui::Answer::Yes : ui::Answer::No);
    QCOMPARE(ui::restoreBackup(m_parent.get()), yes);
    QCOMPARE(m_dialogs->fileRequests[0].filter, ui::kRestoreFilter);
    QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Confirmation);
    const QString question = m_dialogs->messages[0].text;
    QVERIFY2(question.startsWith(QStringLiteral("Restore the backup of ")), qPrintable(question));
    // The question describes the backup's contents: the three clients and the one attachment
    // seeded in init.
    QVERIFY2(question.contains(QStringLiteral("    3 clients\r\n")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("    1 attached documents\r\n")), qPrintable(question));
    QCOMPARE(bytesOf(data() / "Clients.Pro"), yes ? clients('a', 3) : clients('z', 5));
    // With No, the five records stay and only the question was shown.
    if (!yes) {
        QCOMPARE(m_dialogs->messages.size(), 1);
        return;
    }
    QCOMPARE(m_dialogs->messages.size(), 2);
    QVERIFY(m_dialogs->messages[1].text.startsWith(QStringLiteral("The backup was restored.")));
    // The data as they were are beside the folder, and the backup settings
    // stay those of the desk.
    bool aside = false;
    for (const auto &entry : fs::directory_iterator(data().parent_path())) {
        // rfind at position 0 tests whether the name starts with the prefix; the data replaced by
        // the restore must sit beside the data folder and be named in the final message.
        if (entry.path().filename().string().rfind("Drivora-before-restore-", 0) == 0) {
            aside = true;
            QCOMPARE(bytesOf(entry.path() / "Clients.Pro"), clients('z', 5));
            QVERIFY(m_dialogs->messages[1].text.contains(ui::toQtPath(entry.path())));
        }
    }
    QVERIFY(aside);
    // Restoring must leave the chosen backup folder in the settings.
    QCOMPARE(backup::readSettings(records::settingsFilePath()).folder, m_backups->path().toStdString());
}

void TestBackupActions::damagedBackupIsNotRestored()
{
    const fs::path bad = folder() / "Carvello-backup-2026-12-13-100000.zip";
    // The file is named like a backup and begins like a zip, but it is not a real archive.
    put(bad, "PK\x03\x04 not really a zip");
    m_dialogs->fileNames.enqueue(ui::toQtPath(bad));
    QVERIFY(!ui::restoreBackup(m_parent.get()));
    // A single error and no question: the backup is rejected before the user is asked, and the
    // data stay as seeded.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].kind, ui::MessageKind::Error);
    QVERIFY(m_dialogs->messages[0].text.startsWith(QStringLiteral("This backup cannot be restored.")));
    QCOMPARE(bytesOf(data() / "Clients.Pro"), clients('a', 3));
}

void TestBackupActions::automaticBackupOnceADay()
{
    // Without a folder nothing is made and nothing asked.
    ui::automaticBackup(m_parent.get());
    // Without a folder set, automaticBackup must neither show messages nor ask for a folder.
    QVERIFY(m_dialogs->messages.isEmpty() && m_dialogs->fileRequests.isEmpty());

    setFolder();
    QVERIFY(ui::backUpNow(m_parent.get())); // by hand, never rotated away
    const fs::path byHand = zipsIn(folder()).front();
    backup::Settings s = backup::readSettings(records::settingsFilePath());
    // Keeping one automatic backup means each new automatic backup should leave only the newest in
    // the folder.
    s.keep = 1;
    for (int day = 0; day < 3; ++day) {
        // Setting lastDay to "2000-01-01", then "-02", then "-03" makes each pass look like the
        // first close of a new day.
        s.lastDay = "2000-01-0" + std::to_string(day + 1); // the last backup was another day
        backup::writeSettings(records::settingsFilePath(), s);
        m_dialogs->clear();
        // The wait puts each automatic backup in a later second than the one before.
        QTest::qWait(1100);
        ui::automaticBackup(m_parent.get());
        QVERIFY(m_dialogs->messages.isEmpty());
        // A second close on the same day makes none.
        ui::automaticBackup(m_parent.get());
        s = backup::readSettings(records::settingsFilePath());
        // Even after two calls on the same day, the settings list exactly one automatic backup.
        QCOMPARE(s.automatic.size(), std::size_t(1));
    }
    const std::vector<fs::path> zips = zipsIn(folder());
    QCOMPARE(zips.size(), std::size_t(2)); // the one by hand and the newest automatic one
    QVERIFY(std::find(zips.begin(), zips.end(), byHand) != zips.end());
    // The one automatic backup listed in the settings must be the zip that sorts last.
    QCOMPARE((folder() / s.automatic.front().first).string(), zips.back().string());
}

QTEST_MAIN(TestBackupActions)
#include "test_backupactions.moc"
