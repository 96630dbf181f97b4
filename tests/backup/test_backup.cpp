/*
 * Tests the backup module against a throwaway data folder: making a zip, checking and counting it,
 * restoring it, resuming a cut-off restore, the daily schedule and the rotation of automatic
 * backups. Each test gets a fresh data folder and backup folder in init() and loses both in
 * cleanup(), which also clears any fault armed with failNth so none reaches the next test. Folders
 * are compared as maps from relative path to bytes built by tree(). The kill tests run the
 * separate worker program, kill it after a random delay sized from one timed whole run, and then
 * check what is left on disk.
 */
#include "backup/backup.h"
#include "records/datafolder.h"
#include "records/layout.h"
#include "records/osfile.h"
#include "records/recordfile.h"
#include "records/safefile.h"
#include "support/testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

// A backup is one ordinary zip of the whole data folder that other tools
// open, restores byte for byte, and is never half made; a restore refuses
// what could write outside the data folder and never deletes the data.

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path &file)
{
    // A file that cannot be opened gives an empty string, not an exception, so a missing file
    // shows up as a failed comparison.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path &file, const std::string &bytes)
{
    // Parent folders are made first, so one call can write a deep path such as Attachments/x.pdf
    // in an empty data folder.
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement; the
    // default mode truncates an existing file, so put also replaces contents.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every file below `folder` with its bytes, by path relative to it.
std::map<std::string, std::string> tree(const fs::path &folder)
{
    // Keys use '/' on every system through generic_string, so they match the literal paths in the
    // tests and the zip entry names.
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // Only regular files become keys: an empty folder leaves no trace, which is why the round
        // trip checks the empty folder on its own.
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] = bytesOf(entry.path());
    }
    return files;
}

std::string record(std::size_t length, char fill)
{
    // Length must be at least one, since the first byte is overwritten.
    std::string r(length, fill);
    // Every record made here starts with the byte 5 and is otherwise all `fill`, so records made
    // with different fills differ.
    r[0] = 5;
    return r;
}

std::tm moment(int year, int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    std::tm t{};
    // struct tm counts years from 1900 and months from 0: moment(2026, 12, 13) stores tm_year 126
    // and tm_mon 11; other fields, including tm_isdst, stay zero and nothing is normalised.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A data folder as a desk leaves it, with what a backup must leave out.
std::map<std::string, std::string> fillDataFolder(const fs::path &data)
{
    // Three whole client records followed by a 7-byte tail; contentsAreCounted expects the tail
    // not to count as a record, giving 3 clients.
    const std::string clients = record(records::kClientRecordLength, 'a') + record(records::kClientRecordLength, 'b')
                                + record(records::kClientRecordLength, 'c') + "partial";
    put(data / "Clients.Pro", clients);
    put(data / "Vehicle_Fleet.pro", record(records::kVehicleRecordLength, 'v'));
    put(data / "2025.rnt", record(records::kAgreementRecordLength, 'x') + record(records::kAgreementRecordLength, 'y'));
    // An empty agreements file still counts as a year, with 0 agreements.
    put(data / "2026.rnt", "");
    put(data / "Drivora_Settings.ini", "[Rental Company]\r\nLine 1=Autonoleggio Città\r\n");
    put(data / "unins000.log", "scrambled password");
    put(data / "Logo.bmp", std::string("BM") + std::string(5000, '\x7f'));
    std::string photo = "\xff\xd8\xff\xe0";
    // A fixed seed gives the same 200000 pseudo-random bytes on every run, so the photo is large
    // and hardly compresses, yet results repeat.
    std::mt19937 random(7);
    for (int k = 0; k < 200000; ++k)
        photo += char(random());
    put(data / "Vehicle_Fleet" / "GX123ZZ_1.jpg", photo);
    put(data / "Attachments" / "Contratto città €.pdf", "%PDF-1.4 città");
    // A 250-character file name, to check long names survive the zip and the restore.
    put(data / "Attachments" / (std::string(246, 'n') + ".pdf"), "long name");
    put(data / "Attachments" / "empty.txt", "");
    // Looks like a temporary name but must be backed up and restored as ordinary user data.
    put(data / "Attachments" / "Minutes.~2024-12", "a user's file that looks like a temporary one");
    // An empty folder: tree() cannot see it, so roundTripIsByteForByte checks for it by name.
    fs::create_directories(data / "Attachments" / "empty folder");
    // The snapshot is taken before the three files below are added, so it holds exactly what a
    // backup must contain and a restore must bring back.
    const std::map<std::string, std::string> kept = tree(data);
    // Not data: a lock file, an empty journal and a leftover temporary.
    put(data / "Drivora_Settings.ini.lock", "");
    put(data / "Clients.Pro.journal", "");
    put(data / "Logo.bmp.~carvello-99999999-0123456789abcdef.tmp", "half a logo");
    return kept;
}

} // namespace

class TestBackup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before and cleanup after each test function, and for data-driven ones
    // around every row.
    void init();
    void cleanup();

    void backupNames_data();
    void backupNames();
    void roundTripIsByteForByte();
    void otherToolsReadTheBackup();
    void recordsInTheBackupAreWhole();
    void failedBackupLeavesNothing_data();
    void failedBackupLeavesNothing();
    void cancelledBackupLeavesNothing();
    void hostileOrDamagedZipIsRefused_data();
    void hostileOrDamagedZipIsRefused();
    void contentsAreCounted();
    void restoreIsRefusedWhileTheFolderIsInUse();
    void interruptedRestoreIsFinishedOrUndone_data();
    void interruptedRestoreIsFinishedOrUndone();
    void foreignJournalIsLeftAlone();
    void killedBackupLeavesNoHalfZip();
    void killedRestoreLeavesOneWholeFolder();
    void automaticBackupOncePerDay();
    void rotationRemovesOnlyItsOwnBackups();

private:
    // The tests expect this folder's parent to hold nothing else at the start, as the listings of
    // its neighbours show.
    fs::path data() const { return records::dataFolderPath(); }
    fs::path backups() const { return fs::path(m_backups->path().toStdString()); }
    // The default time keeps every backup made without a date on 2026-12-13 at 10:00:00.
    fs::path makeOne(const std::tm &when = moment(2026, 12, 13));

    // Owned by pointers so each test gets new folders in init and removes them in cleanup; the
    // backup folder is dropped before the data folder.
    std::unique_ptr<testing::TempDataFolder> m_data;
    std::unique_ptr<QTemporaryDir> m_backups;
};

void TestBackup::init()
{
    // Cleared before the data folder is made, so a fault left armed cannot strike this test's
    // setup.
    records::faults::clear();
    m_data = std::make_unique<testing::TempDataFolder>();
    m_backups = std::make_unique<QTemporaryDir>();
}

void TestBackup::cleanup()
{
    // Cleared again because a test that stops early on a failed check never reaches its own clear
    // call.
    records::faults::clear();
    m_backups.reset();
    m_data.reset();
}

fs::path TestBackup::makeOne(const std::tm &when)
{
    // The zip is named by backupFileName, so its name has the form backupFileTime accepts.
    const backup::Result made = backup::makeBackup(data(), backups() / backup::backupFileName(when));
    // On failure the reason is logged and the returned path is what callers check with
    // QVERIFY(!zip.empty()).
    if (made.status != backup::Status::Done)
        qWarning() << made.error.c_str();
    return made.path;
}

void TestBackup::backupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    QTest::newRow("made") << QStringLiteral("Carvello-backup-2026-12-13-090507.zip") << true;
    // Each refused row differs from the accepted name in exactly one detail: seconds missing,
    // month 13, a copy suffix, another ending or a lower-case start.
    QTest::newRow("no seconds") << QStringLiteral("Carvello-backup-2026-12-13-0905.zip") << false;
    QTest::newRow("month 13") << QStringLiteral("Carvello-backup-2026-13-13-090507.zip") << false;
    QTest::newRow("copy") << QStringLiteral("Carvello-backup-2026-12-13-090507 (1).zip") << false;
    QTest::newRow("other ending") << QStringLiteral("Carvello-backup-2026-12-13-090507.zip.bak") << false;
    QTest::newRow("other start") << QStringLiteral("carvello-backup-2026-12-13-090507.zip") << false;
}

void TestBackup::backupNames()
{
    QFETCH(QString, name);
    QFETCH(bool, ours);
    // A name is the program's own only if backupFileTime can read a time out of it.
    QCOMPARE(backup::backupFileTime(name.toStdString()).has_value(), ours);
    // Independent of the row: 9:05:07 is padded to 090507, two digits per field.
    QCOMPARE(backup::backupFileName(moment(2026, 12, 13, 9, 5, 7)),
             std::string("Carvello-backup-2026-12-13-090507.zip"));
}

void TestBackup::roundTripIsByteForByte()
{
    const std::map<std::string, std::string> kept = fillDataFolder(data());
    const fs::path zip = makeOne();
    QVERIFY(!zip.empty());
    // The backup folder holds only the finished zip, no temporary beside it.
    QCOMPARE(tree(backups()).size(), std::size_t(1)); // the zip alone, no temporary left

    // The folder is damaged after the backup.
    fs::remove(data() / "Clients.Pro");
    put(data() / "2025.rnt", "garbage");
    put(data() / "Attachments" / "new since.pdf", "newer");
    const std::map<std::string, std::string> before = tree(data());

    // The restore time names the folder set aside: 2026-12-14 08:30 becomes the suffix
    // 2026-12-14-083000.
    const backup::Result restored = backup::restoreBackup(zip, data(), moment(2026, 12, 14, 8, 30));
    QVERIFY2(restored.status == backup::Status::Done, restored.error.c_str());
    // The restored folder matches the snapshot, so the damage is gone and the lock, journal and
    // leftover temporary were not carried in the zip.
    QVERIFY(tree(data()) == kept);
    QVERIFY(fs::is_directory(data() / "Attachments" / "empty folder"));
    // Nothing deleted: the damaged folder is kept aside, whole.
    QCOMPARE(restored.path.filename().string(), std::string("Drivora-before-restore-2026-12-14-083000"));
    // The folder set aside holds exactly what stood before the restore, damage and extra files
    // included.
    QVERIFY(tree(restored.path) == before);
    // A finished restore leaves no journal for the next start to act on.
    QVERIFY(!fs::exists(backup::restoreJournalPath(data())));
    // Only the two folders remain beside each other.
    std::vector<std::string> beside;
    for (const auto &entry : fs::directory_iterator(data().parent_path()))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    // Extra parentheses keep the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(beside, (std::vector<std::string>{"Drivora", "Drivora-before-restore-2026-12-14-083000"}));
}

void TestBackup::otherToolsReadTheBackup()
{
    const std::map<std::string, std::string> kept = fillDataFolder(data());
    const fs::path zip = makeOne();
    QVERIFY(!zip.empty());
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    QProcess unzip;
    // -t checks every entry's integrity without extracting anything.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QString::fromStdString(zip.string())});
    QVERIFY(unzip.waitForFinished(60000));
    QVERIFY2(unzip.exitCode() == 0, unzip.readAll().constData());
    // Python's zip reader lists and checks every entry and compares each
    // with the data folder as it was.
    QTemporaryDir expected;
    // Rebuilt from the snapshot rather than read from the data folder, since the data folder still
    // holds the lock, journal and temporary the zip must not contain.
    for (const auto &[name, bytes] : kept)
        put(fs::path(expected.path().toStdString()) / name, bytes);
    // The script requires one top folder named after the data folder, entries equal to the
    // expected files under that prefix, and equal bytes for each; it prints the count it checked.
    const QString script = QStringLiteral(
        "import sys, zipfile, pathlib\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "root = pathlib.Path(sys.argv[2])\n"
        "names = [i.filename for i in z.infolist() if not i.is_dir()]\n"
        "want = sorted('Drivora/' + p.relative_to(root).as_posix() for p in root.rglob('*') if p.is_file())\n"
        "assert sorted(names) == want, (sorted(names), want)\n"
        "for n in names:\n"
        "    assert z.read(n) == (root / n[len('Drivora/'):]).read_bytes(), n\n"
        "print('ok', len(names))\n");
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), script, QString::fromStdString(zip.string()), expected.path()});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // The count printed must equal the number of files in the snapshot, so no file was added or
    // left out.
    QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("ok ") + QByteArray::number(qsizetype(kept.size())));
}

void TestBackup::recordsInTheBackupAreWhole()
{
    // A save cut short left a record and its journal: the backup holds the
    // file as the next opening makes it, without the half-saved record.
    const std::string three = record(records::kClientRecordLength, 'a') + record(records::kClientRecordLength, 'b')
                              + record(records::kClientRecordLength, 'c');
    put(data() / "Clients.Pro", three);
    // A writer killed right after writing a fourth record: the record and
    // its journal stay behind.
    const pid_t child = fork();
    if (child == 0) {
        try {
            // Allocated and never destroyed, so whatever closing or destroying the RecordFile
            // would do never happens in the child.
            auto *file = new records::RecordFile(data() / "Clients.Pro", records::kClientRecordLength);
            // Index 3 is the position after the three records, so the write adds a fourth; the
            // file-size check below confirms 4 records.
            file->seek(3);
            file->write(records::Record(records::clientLayout()));
        } catch (...) {
            // Any exception is reported as exit code 2, which the parent's check on the exit
            // status turns into a failure.
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The half-saved fourth record is really on disk before the backup is made.
    QCOMPARE(fs::file_size(data() / "Clients.Pro"), 4 * records::kClientRecordLength);
    const fs::path zip = makeOne();
    QVERIFY(!zip.empty());
    const backup::Check check = backup::checkBackup(zip);
    // The zip counts 3 clients and the restore below gives back the three records, so the backup
    // held the file without the fourth.
    QCOMPARE(check.contents.clients, std::uint64_t(3));
    QVERIFY(backup::restoreBackup(zip, data(), moment(2026, 12, 14)).status == backup::Status::Done);
    QVERIFY(bytesOf(data() / "Clients.Pro") == three);
}

void TestBackup::failedBackupLeavesNothing_data()
{
    // The operation is kept as an int because the column needs a type QtTest knows; it is cast
    // back to Op when the fault is armed.
    QTest::addColumn<int>("op");
    // Which call of that operation fails: 3 means the first two writes succeed and the third
    // fails.
    QTest::addColumn<int>("nth");
    using records::faults::Op;
    QTest::newRow("disk full at once") << int(Op::Write) << 1;
    QTest::newRow("disk full half-way") << int(Op::Write) << 3;
    QTest::newRow("flush") << int(Op::Sync) << 1;
    QTest::newRow("rename") << int(Op::Rename) << 1;
    QTest::newRow("a data file unreadable") << int(Op::Read) << 2;
}

void TestBackup::failedBackupLeavesNothing()
{
    QFETCH(int, op);
    QFETCH(int, nth);
    fillDataFolder(data());
    const std::map<std::string, std::string> before = tree(data());
    // Armed just before the backup, so only the backup's own calls count toward nth.
    records::faults::failNth(records::faults::Op(op), nth);
    const backup::Result made = backup::makeBackup(data(), backups() / "Carvello-backup-2026-12-13-100000.zip");
    // Cleared before the checks, so the file reads in tree() and the second backup below run
    // without the fault.
    records::faults::clear();
    QVERIFY(made.status == backup::Status::Failed);
    QVERIFY(!made.error.empty());
    // Nothing is left in the backup folder, neither a zip nor a temporary.
    QVERIFY(tree(backups()).empty());
    QVERIFY(tree(data()) == before);
    // The folder gone is said as such.
    const backup::Result gone =
        backup::makeBackup(data(), backups() / "missing" / "Carvello-backup-2026-12-13-100000.zip");
    QVERIFY(gone.status == backup::Status::Failed);
    QVERIFY(gone.error.find("cannot be found") != std::string::npos);
}

void TestBackup::cancelledBackupLeavesNothing()
{
    fillDataFolder(data());
    int calls = 0;
    const backup::Result made = backup::makeBackup(data(), backups() / "Carvello-backup-2026-12-13-100000.zip",
                                                   [&calls](std::uint64_t, std::uint64_t) { return ++calls < 3; });
    QVERIFY(made.status == backup::Status::Cancelled);
    QVERIFY(tree(backups()).empty());
}

void TestBackup::hostileOrDamagedZipIsRefused_data()
{
    QTest::addColumn<QString>("zip");
    // An empty string is contained in any error, so those rows only require that the zip is
    // refused.
    QTest::addColumn<QString>("says"); // a part of the reason given
    QTest::newRow("climbing out") << QStringLiteral("climbing.zip") << QStringLiteral("outside the data folder");
    QTest::newRow("climbing out at the top") << QStringLiteral("climbing-top.zip") << QStringLiteral("outside");
    QTest::newRow("absolute path") << QStringLiteral("absolute.zip") << QStringLiteral("outside");
    QTest::newRow("back-slashes") << QStringLiteral("backslash.zip") << QStringLiteral("outside");
    QTest::newRow("drive letter") << QStringLiteral("drive.zip") << QStringLiteral("outside");
    QTest::newRow("drive letter inside") << QStringLiteral("drive-inside.zip") << QStringLiteral("outside");
    QTest::newRow("another top folder") << QStringLiteral("outside-top.zip") << QStringLiteral("outside");
    QTest::newRow("dot part") << QStringLiteral("dot.zip") << QStringLiteral("outside");
    QTest::newRow("empty part") << QStringLiteral("empty-part.zip") << QStringLiteral("outside");
    QTest::newRow("a name twice") << QStringLiteral("twice.zip") << QStringLiteral("twice");
    QTest::newRow("a name twice, other case") << QStringLiteral("twice-case.zip") << QStringLiteral("twice");
    QTest::newRow("a link") << QStringLiteral("link.zip") << QStringLiteral("not an ordinary file");
    QTest::newRow("inflates past its size") << QStringLiteral("bomb.zip") << QStringLiteral("more than");
    QTest::newRow("a bit flipped") << QStringLiteral("flipped.zip") << QStringLiteral("damaged");
    QTest::newRow("cut short") << QStringLiteral("cut.zip") << QStringLiteral("");
    QTest::newRow("not a zip") << QStringLiteral("not-a-zip.zip") << QStringLiteral("");
    QTest::newRow("no data folder inside") << QStringLiteral("no-data.zip") << QStringLiteral("outside");
}

void TestBackup::hostileOrDamagedZipIsRefused()
{
    QFETCH(QString, zip);
    QFETCH(QString, says);
    QProcess python;
    // The script writes every test zip, plus a sound one, into the backup folder; it runs again
    // for each row.
    python.start(QStringLiteral("python3"), {QStringLiteral(CARVELLO_TEST_SOURCE "/make_zips.py"), m_backups->path()});
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    // The sound one of the same making goes through: the refusals are the
    // checks', not the writer's.
    QVERIFY(backup::checkBackup(backups() / "sound.zip").status == backup::Status::Done);

    fillDataFolder(data());
    const std::map<std::string, std::string> before = tree(data());
    // The row's zip from the backup folder the script just filled.
    const fs::path file = backups() / zip.toStdString();
    const backup::Check check = backup::checkBackup(file);
    QVERIFY(check.status == backup::Status::Failed);
    QVERIFY2(QString::fromStdString(check.error).contains(says), check.error.c_str());
    const backup::Result restored = backup::restoreBackup(file, data(), moment(2026, 12, 14));
    QVERIFY(restored.status == backup::Status::Failed);
    // The refused restore changed nothing in the data folder.
    QVERIFY(tree(data()) == before);
    std::vector<std::string> beside;
    for (const auto &entry : fs::directory_iterator(data().parent_path()))
        beside.push_back(entry.path().filename().string());
    // No folder was set aside and no temporary folder was left beside the data folder.
    QCOMPARE(beside, std::vector<std::string>{"Drivora"});
    // Neither path exists after the refused restore, so no entry was written to either.
    QVERIFY(!fs::exists("/tmp/carvello-escaped"));
    QVERIFY(!fs::exists(backups() / "x"));
}

void TestBackup::contentsAreCounted()
{
    fillDataFolder(data());
    // Made at 9:05:07, so the day read back from the zip is 2026-12-13.
    const fs::path zip = makeOne(moment(2026, 12, 13, 9, 5, 7));
    const backup::Check check = backup::checkBackup(zip);
    QVERIFY(check.status == backup::Status::Done);
    const backup::Contents &c = check.contents;
    QCOMPARE(c.clients, std::uint64_t(3)); // the partial record is not one
    QCOMPARE(c.vehicles, std::uint64_t(1));
    // Both years are listed, the empty 2026 file with 0 agreements.
    QCOMPARE(c.agreements, (std::map<std::string, std::uint64_t>{{"2025", 2}, {"2026", 0}}));
    QCOMPARE(c.photos, std::uint64_t(1));
    // The four files under Attachments; the empty folder is not counted.
    QCOMPARE(c.attachments, std::uint64_t(4));
    QVERIFY(c.made.has_value());
    QCOMPARE(backup::dayOf(*c.made), std::string("2026-12-13"));
}

void TestBackup::restoreIsRefusedWhileTheFolderIsInUse()
{
    fillDataFolder(data());
    const fs::path zip = makeOne();
    const std::map<std::string, std::string> before = tree(data());
    {
        // Another copy in the middle of a save.
        records::RecordFile busy(data() / "2025.rnt", records::kAgreementRecordLength);
        // An open RecordFile on any data file is enough for the folder to count as in use.
        QVERIFY(backup::dataFolderInUse(data()));
        const backup::Result restored = backup::restoreBackup(zip, data(), moment(2026, 12, 14));
        QVERIFY(restored.status == backup::Status::Failed);
        QVERIFY(restored.error.find("Another copy") != std::string::npos);
        // Closed before the scope ends, so the in-use check below sees the state after an ordinary
        // close.
        busy.close();
    }
    QVERIFY(tree(data()) == before);
    QVERIFY(!backup::dataFolderInUse(data()));
    QVERIFY(backup::restoreBackup(zip, data(), moment(2026, 12, 14)).status == backup::Status::Done);
}

void TestBackup::interruptedRestoreIsFinishedOrUndone_data()
{
    // Which of the two folders stood where when the restore was killed.
    QTest::addColumn<bool>("dataThere");
    QTest::addColumn<bool>("unpacked");
    QTest::addColumn<bool>("aside");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected"); // "old" or "new"
    using K = backup::Resumed::Kind;
    // Only the unpacked copy stands beside the data folder, so the old data stays and the copy is
    // dropped.
    QTest::newRow("killed while unpacking") << true << true << false << int(K::KeptOld) << QStringLiteral("old");
    // The data folder is gone but the unpacked copy remains, so resuming moves the copy into
    // place.
    QTest::newRow("killed between the renames") << false << true << true << int(K::Restored) << QStringLiteral("new");
    QTest::newRow("killed after the swap") << true << false << true << int(K::Restored) << QStringLiteral("new");
    // Neither data folder nor unpacked copy: the old folder set aside is moved back.
    QTest::newRow("unpacked copy lost, old aside")
        << false << false << true << int(K::KeptOld) << QStringLiteral("old");
}

void TestBackup::interruptedRestoreIsFinishedOrUndone()
{
    QFETCH(bool, dataThere);
    QFETCH(bool, unpacked);
    QFETCH(bool, aside);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const fs::path parent = data().parent_path();
    // Named in the same form as a program temporary, so the journal can point at it.
    const fs::path temporary = parent / "Drivora.~carvello-99999999-0123456789abcdef.tmp";
    const fs::path old = parent / "Drivora-before-restore-2026-12-14-083000";
    // Four lines: a marker, the name of the unpacked copy, the name of the folder set aside, both
    // relative to the data folder's parent, and the zip's path.
    const std::string journal =
        "CVR1\n" + temporary.filename().string() + "\n" + old.filename().string() + "\n/x.zip\n";
    put(backup::restoreJournalPath(data()), journal);
    // "after the swap" has the new folder in place; otherwise the old one.
    const bool swapped = dataThere && !unpacked;
    if (dataThere)
        put(data() / "Clients.Pro", swapped ? "new" : "old");
    if (unpacked)
        put(temporary / "Clients.Pro", "new");
    if (aside)
        put(old / "Clients.Pro", "old");
    // Called as a start would call it, with only the journal and the folders on disk to go on.
    const backup::Resumed resumed = backup::resumeRestore(data());
    QCOMPARE(int(resumed.kind), kind);
    QCOMPARE(resumed.zip, std::string("/x.zip"));
    QCOMPARE(QString::fromStdString(bytesOf(data() / "Clients.Pro")), expected);
    // The unpacked copy is gone, whichever way the restore was settled.
    QVERIFY(!fs::exists(temporary));
    QVERIFY(!fs::exists(backup::restoreJournalPath(data())));
    // The folder set aside is reported only when the restore is finished.
    if (expected == QLatin1String("new") && aside)
        QCOMPARE(resumed.aside, old);
    // A second start finds nothing to do.
    QCOMPARE(int(backup::resumeRestore(data()).kind), int(backup::Resumed::Kind::Nothing));
}

void TestBackup::foreignJournalIsLeftAlone()
{
    put(data() / "Clients.Pro", "old");
    const fs::path other = data().parent_path() / "Drivora.~carvello-99999999-0123456789abcdef.tmp";
    put(other / "keep", "a folder this journal does not name");
    // The journal names a path that climbs out of the parent, not the temporary folder that
    // exists.
    put(backup::restoreJournalPath(data()), "CVR1\n../../etc\nDrivora-before-restore-x\n/x.zip\n");
    // Such a journal is not acted on: it stays, the folder of temporary form stays, and the data
    // is untouched.
    QCOMPARE(int(backup::resumeRestore(data()).kind), int(backup::Resumed::Kind::Nothing));
    QVERIFY(fs::exists(backup::restoreJournalPath(data())));
    QVERIFY(fs::exists(other / "keep"));
    QCOMPARE(bytesOf(data() / "Clients.Pro"), std::string("old"));
}

namespace {

// Big enough that a kill lands in every phase: listing, copying, reading
// back, renaming.
std::map<std::string, std::string> fillForKills(const fs::path &data, char generation)
{
    fillDataFolder(data);
    // The generation seeds the random scan, so folders filled with different generations differ.
    std::mt19937 random{std::uint32_t(generation)};
    // 6 << 20 bytes, 6 MiB of random data, slow enough to copy that kills land in every phase.
    std::string scan(6 << 20, '\0');
    for (char &c : scan)
        c = char(random());
    put(data / "Attachments" / "scan.tif", scan);
    // 400 records of one repeated byte make the client file tell generations apart at a glance.
    put(data / "Clients.Pro", std::string(400 * records::kClientRecordLength, generation));
    // The lock, journal and temporary that fillDataFolder adds are removed, so the snapshot is
    // exactly what a backup holds and a restore brings back.
    fs::remove(data / "Clients.Pro.journal");
    fs::remove(data / "Drivora_Settings.ini.lock");
    fs::remove(data / "Logo.bmp.~carvello-99999999-0123456789abcdef.tmp");
    return tree(data);
}

// Runs the worker and kills it after `delay` ms (never, for a negative one);
// whether it finished first.
bool runWorker(const QStringList &arguments, int delay, qint64 *took = nullptr)
{
    QProcess worker;
    QElapsedTimer clock;
    clock.start();
    worker.start(QStringLiteral(CARVELLO_BACKUP_WORKER), arguments);
    // Waits for a start; a negative delay then waits up to two minutes for the end.
    worker.waitForStarted(30000);
    // waitForFinished returns false when the delay ends with the worker still running; it is then
    // killed and the run counts as not finished.
    if (delay >= 0 && !worker.waitForFinished(delay)) {
        worker.kill();
        worker.waitForFinished(30000);
        return false;
    }
    worker.waitForFinished(120000);
    // The time is only set when the worker was not killed, which is how the callers time a whole
    // run.
    if (took)
        *took = clock.elapsed();
    // Finished means a normal exit with code 0; a crash or an error exit is logged and counts as
    // not finished.
    const bool done = worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0;
    if (!done)
        qWarning() << "the worker failed:" << worker.readAllStandardError();
    return done;
}

int killRounds()
{
    // An unset, unreadable or non-positive value falls back to 12 rounds.
    const int rounds = qEnvironmentVariableIntValue("CARVELLO_DURABILITY_ROUNDS");
    return rounds > 0 ? rounds : 12;
}

} // namespace

void TestBackup::killedBackupLeavesNoHalfZip()
{
    const std::map<std::string, std::string> kept = fillForKills(data(), 'k');
    const QString folder = QString::fromStdString(data().string());
    qint64 took = 0;
    const QString whole = QString::fromStdString((backups() / "whole.zip").string());
    // One whole run is timed to size the kill delays; its zip is then removed so the loop starts
    // from an empty backup folder.
    QVERIFY(runWorker({QStringLiteral("backup"), folder, whole}, -1, &took));
    fs::remove(backups() / "whole.zip");
    // Seeded from the clock, so each run of the test tries different kill moments.
    std::mt19937 random(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
    int finished = 0;
    for (int round = 0; round < killRounds(); ++round) {
        const fs::path zip = backups() / ("round" + std::to_string(round) + ".zip");
        // Delays run from 0 to 6/5 of the whole run: a 500 ms run gives 0 to 600 ms, so some
        // rounds finish before the kill.
        const int delay = int(random() % std::uint32_t(took * 6 / 5 + 1));
        if (runWorker({QStringLiteral("backup"), folder, QString::fromStdString(zip.string())}, delay))
            ++finished;
        // A zip under its name is a whole backup; anything else is a
        // temporary of the program's own form.
        if (fs::exists(zip)) {
            const backup::Check check = backup::checkBackup(zip);
            QVERIFY2(check.status == backup::Status::Done, check.error.c_str());
            // A zip under its own name holds every file of the snapshot.
            QCOMPARE(check.contents.files, std::uint64_t(kept.size()));
        }
        for (const auto &entry : fs::directory_iterator(backups())) {
            const std::string name = entry.path().filename().string();
            // A prefix test: every entry in the backup folder comes from a round.
            QVERIFY2(name.rfind("round", 0) == 0, name.c_str());
            QVERIFY2(name.size() > 4
                         && (name.substr(name.size() - 4) == ".zip" || records::isTemporaryName(entry.path())),
                     name.c_str());
        }
        // The backup reads; the settings' lock file is all it may add.
        std::map<std::string, std::string> now = tree(data());
        // The lock file is the one thing a backup may leave in the data folder.
        now.erase("Drivora_Settings.ini.lock");
        QVERIFY(now == kept);
    }
    // The next backup clears what the killed ones left.
    QVERIFY(!makeOne().empty());
    for (const auto &entry : fs::directory_iterator(backups()))
        QVERIFY2(!records::isTemporaryName(entry.path()), entry.path().c_str());
    qInfo("%d of %d backups finished before their kill", finished, killRounds());
}

void TestBackup::killedRestoreLeavesOneWholeFolder()
{
    const std::map<std::string, std::string> restoredTree = fillForKills(data(), 'n');
    const fs::path zip = makeOne();
    QVERIFY(!zip.empty());
    const QString folder = QString::fromStdString(data().string());
    std::mt19937 random(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
    qint64 took = 0;
    int finished = 0, old = 0, restored = 0;
    // One round more than killRounds: round 0 is not killed and times the whole restore.
    for (int round = 0; round <= killRounds(); ++round) {
        // Each round starts from the old folder, alone.
        for (const auto &entry : fs::directory_iterator(data().parent_path()))
            fs::remove_all(entry.path());
        // A generation from 'a' onwards for the old folder, while the zip holds generation 'n'.
        const std::map<std::string, std::string> oldTree = fillForKills(data(), char('a' + round % 20));
        // Round 0 waits to the end; later rounds draw a kill delay from 0 to 6/5 of round 0's
        // time.
        const int delay = round == 0 ? -1 : int(random() % std::uint32_t(took * 6 / 5 + 1));
        const bool done = runWorker({QStringLiteral("restore"), QString::fromStdString(zip.string()), folder}, delay,
                                    round == 0 ? &took : nullptr);
        QVERIFY(round > 0 || done);
        if (done)
            ++finished;
        // The next start.
        const backup::Resumed resumed = backup::resumeRestore(data());
        QVERIFY(resumed.kind != backup::Resumed::Kind::Failed);
        const std::map<std::string, std::string> now = tree(data());
        // The data folder must be whole, either the old or the restored one, never a mix.
        QVERIFY2(now == oldTree || now == restoredTree, qPrintable(QStringLiteral("round %1").arg(round)));
        (now == oldTree ? old : restored)++;
        QVERIFY(!fs::exists(backup::restoreJournalPath(data())));
        // Beside it at most the old folder, set aside whole.
        for (const auto &entry : fs::directory_iterator(data().parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name == "Drivora")
                continue;
            QVERIFY2(name.rfind("Drivora-before-restore-", 0) == 0, name.c_str());
            // A folder beside the data folder is only allowed after a restore, and must hold the
            // old data whole.
            QVERIFY(now == restoredTree && tree(entry.path()) == oldTree);
        }
    }
    qInfo("%d of %d restores finished before their kill; %d rounds left the old folder, %d the restored one", finished,
          killRounds() + 1, old, restored);
}

void TestBackup::automaticBackupOncePerDay()
{
    const fs::path settings = data() / "Drivora_Settings.ini";
    put(settings, "");
    // An empty settings file gives the default of 30 backups kept.
    backup::Settings s = backup::readSettings(settings);
    QCOMPARE(s.keep, 30);
    // No backup folder set means an automatic backup is never due.
    QVERIFY(!backup::automaticBackupDue(s, moment(2026, 12, 13))); // no folder set
    s.folder = backups().string();
    QVERIFY(backup::automaticBackupDue(s, moment(2026, 12, 13)));
    s.lastDay = backup::dayOf(moment(2026, 12, 13));
    // Written and read back, so the check below runs on what the file keeps.
    backup::writeSettings(settings, s);
    const backup::Settings read = backup::readSettings(settings);
    QCOMPARE(read.folder, s.folder);
    // Already made that day, so not due even at 23:59.
    QVERIFY(!backup::automaticBackupDue(read, moment(2026, 12, 13, 23, 59)));
    // Due again a minute after midnight, on the next day.
    QVERIFY(backup::automaticBackupDue(read, moment(2026, 12, 14, 0, 1)));
}

void TestBackup::rotationRemovesOnlyItsOwnBackups()
{
    fillDataFolder(data());
    const fs::path settingsFile = data() / "Drivora_Settings.ini";
    backup::Settings s;
    s.folder = backups().string();
    s.keep = 3;
    // Made by hand and never given to rotateAutomatic, so rotation must leave it.
    const fs::path byHand = makeOne(moment(2026, 12, 1));
    std::vector<fs::path> automatic;
    for (int day = 2; day <= 7; ++day) {
        const fs::path made = makeOne(moment(2026, 12, day));
        QVERIFY(!made.empty());
        automatic.push_back(made);
        // The size is taken before day 3's file is replaced, so rotation is told the size of the
        // zip it made.
        const std::uint64_t size = fs::file_size(made);
        if (day == 3) // the user put another file of that name in its place
            put(made, "the user's own zip");
        backup::rotateAutomatic(s, made, size);
        backup::writeSettings(settingsFile, s);
        // The settings go through the file each day, so the list of automatic backups survives as
        // it would between starts.
        s = backup::readSettings(settingsFile);
    }
    // With keep 3, three automatic backups remain listed.
    QCOMPARE(s.automatic.size(), std::size_t(3));
    QVERIFY(fs::exists(byHand));
    // Days 2 and 4 are removed; day 3's file was replaced by the user and stays; days 5 to 7 are
    // the three kept.
    QVERIFY(!fs::exists(automatic[0])); // day 2
    QVERIFY(fs::exists(automatic[1]));  // day 3: not the file it made
    QCOMPARE(bytesOf(automatic[1]), std::string("the user's own zip"));
    QVERIFY(!fs::exists(automatic[2])); // day 4
    for (int k = 3; k < 6; ++k)
        QVERIFY(fs::exists(automatic[std::size_t(k)]));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
