/*
 * Carries out the backup actions of the user interface: choosing and storing the backup folder, a
 * backup on demand, the daily automatic backup, a restore from a chosen zip, and finishing a
 * restore cut short on the last run. Each action reads the settings file first and writes it back
 * afterwards, and lastDay is set only after a backup succeeds. The long work of the backup library
 * (make, check, restore) goes through runWithProgress. It runs that work on a worker thread while
 * the Qt event loop keeps turning, and it passes a progress callback that both reports how far the
 * work has got and carries the cancel request. Every message and every file or folder choice goes
 * through the Dialogs shorthands, so tests can script them.
 */
#include "ui/backup/backupactions.h"

#include "backup/backup.h"
#include "records/agreementsettings.h"
#include "records/codepage.h"
#include "records/datafolder.h"
#include "records/inifile.h"
#include "ui/dialogs/dialogs.h"
#include "ui/qtext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <functional>
#include <thread>

namespace ui {

namespace {

namespace fs = std::filesystem;

// Returns the current local calendar time. It uses localtime_s or localtime_r, which fill a
// caller's struct, rather than localtime, which returns a shared buffer.
std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

// Settings hold their text as UTF-8 std::string, which fromStdString reads as UTF-8.
QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

// Runs `task` on a thread of its own. A progress window appears when the
// task takes more than half a second; its Cancel asks the task to stop at
// its next block. The events of the program go on meanwhile, so the
// windows repaint, but the progress window is modal.
template <typename Result>
Result runWithProgress(QWidget *parent, const QString &label,
                       const std::function<Result(const backup::Progress &)> &task)
{
    // These are shared between the worker, which stores them through `progress`, and the timer on
    // the GUI thread, which reads them. total starts at 1 so that a tick before the first report
    // divides by a nonzero number.
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{1};
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    // Only the worker writes this, and it is read only after join, which makes the write visible.
    Result result{};
    // The task calls this once per block with the work done and the work in all. A false return
    // tells it to stop.
    const backup::Progress progress = [&](std::uint64_t d, std::uint64_t t) {
        done = d;
        total = t;
        return !cancel.load();
    };

    // A range of 0 to 1000 gives the bar steps of a tenth of a percent.
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 1000, parent);
    dialog.setObjectName(QStringLiteral("dlgBackupProgress"));
    dialog.setAccessibleName(label);
    dialog.setWindowTitle(QStringLiteral(" Carvello"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(500);
    // With auto close and auto reset off, reaching a value never hides or resets the window, so it
    // stays up until hide() below.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);

    QEventLoop loop;
    // The worker starts only after the dialog and every captured local exist. It touches no
    // widget, only the atomics and result.
    std::thread worker([&]() {
        result = task(progress);
        finished = true;
    });
    QTimer tick;
    tick.setInterval(50);
    // Every 50 ms on the GUI thread, this passes a Cancel press on to the task, shows the
    // progress, and ends the loop once the worker has finished.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (dialog.wasCanceled())
            cancel = true;
        const std::uint64_t t = std::max<std::uint64_t>(total.load(), 1);
        // For example, 300 done of 1200 gives 300*1000/1200 = 250. The cap of 999 keeps the bar
        // below its maximum even when done equals total.
        dialog.setValue(static_cast<int>(std::min<std::uint64_t>(done.load() * 1000 / t, 999)));
        if (finished)
            loop.quit();
    });
    tick.start();
    // This blocks here but keeps processing events until a tick sees finished.
    loop.exec();
    // The worker has already set finished, so join returns almost at once. It must come before the
    // return, because the thread refers to these locals.
    worker.join();
    tick.stop();
    dialog.hide();
    return result;
}

fs::path settingsFile() { return records::settingsFilePath(); }

// Any exception while reading gives default-constructed settings instead, so the action carries
// on.
backup::Settings readSettings()
{
    try {
        return backup::readSettings(settingsFile());
    } catch (const std::exception &) {
        return {};
    }
}

// When the file cannot be written, the user is told and false is returned. The exception's own
// text is not shown.
bool writeSettings(QWidget *parent, const backup::Settings &settings)
{
    try {
        backup::writeSettings(settingsFile(), settings);
        return true;
    } catch (const std::exception &) {
        error(parent, QStringLiteral("The backup settings could not be written to the settings file."));
        return false;
    }
}

fs::path folderOf(const backup::Settings &settings) { return fromQtPath(fromUtf8(settings.folder)); }

// Makes one backup into the folder of the settings; the path made, or empty.
fs::path makeInto(QWidget *parent, const backup::Settings &settings, const QString &label, const QString &failure)
{
    // Two backups in one second take the names of the seconds after it.
    const std::time_t now = std::time(nullptr);
    fs::path target;
    std::error_code ec;
    // This tries up to 60 seconds in a row from now and turns each one into local time to name the
    // file. It stops at the first name that is not yet in the folder: if the name for now is
    // taken, the next second's name is tried.
    for (std::time_t second = now; second < now + 60; ++second) {
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &second);
#else
        localtime_r(&second, &local);
#endif
        target = folderOf(settings) / backup::backupFileName(local);
        if (!fs::exists(target, ec))
            break;
    }
    const fs::path data = records::dataFolderPath();
    const backup::Result made = runWithProgress<backup::Result>(
        parent, label, [&data, &target](const backup::Progress &p) { return backup::makeBackup(data, target, p); });
    // A Failed status is shown with the library's error text, while a cancel is silent. Both
    // return an empty path.
    if (made.status == backup::Status::Failed)
        error(parent, failure + QStringLiteral("\r\n\r\n") + fromUtf8(made.error));
    return made.status == backup::Status::Done ? made.path : fs::path();
}

QString shownTime(const std::tm &t)
{
    // std::tm counts years from 1900 and months from 0, hence the offsets.
    const QDateTime when(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec));
    return when.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString describe(const backup::Contents &c)
{
    // Each line ends in \r\n like every message here, and displayText drops the \r when the box is
    // shown. Agreements get one line per year key, or a single line when there are none.
    QString text = QStringLiteral("It holds:\r\n");
    text += QStringLiteral("    %1 clients\r\n").arg(c.clients);
    text += QStringLiteral("    %1 vehicles, %2 photos\r\n").arg(c.vehicles).arg(c.photos);
    if (c.agreements.empty())
        text += QStringLiteral("    no rental agreements\r\n");
    for (const auto &[year, count] : c.agreements)
        text += QStringLiteral("    %1 rental agreements of %2\r\n").arg(count).arg(fromUtf8(year));
    text += QStringLiteral("    %1 attached documents\r\n").arg(c.attachments);
    text += QStringLiteral("    %1 files in all, %2")
                .arg(c.files)
                .arg(QLocale::system().formattedDataSize(qint64(c.bytes)));
    return text;
}

} // namespace

bool chooseBackupFolder(QWidget *parent)
{
    backup::Settings settings = readSettings();
    FileDialogRequest request;
    request.title = kBackupFolderTitle;
    request.directory = settings.folder.empty() ? QDir::homePath() : fromUtf8(settings.folder);
    const QString chosen = Dialogs::instance().chooseFolder(parent, request);
    if (chosen.isEmpty())
        return false;
    const std::string utf8 = toStd(chosen);
    // The name must survive a round trip through code page 1252 unchanged. A character that the
    // code page lacks comes back altered and is refused with a warning.
    if (records::fromCp1252(records::toCp1252(utf8)) != utf8) {
        warning(parent, kFolderNotStorable);
        return false;
    }
    // A backup inside the folder it saves would be lost with it.
    std::error_code ec;
    const fs::path data = fs::weakly_canonical(records::dataFolderPath(), ec);
    const fs::path folder = fs::weakly_canonical(fromQtPath(chosen), ec);
    // This compares path elements, not characters. d reaches the end of data only when every
    // element of the data folder begins the chosen path, so the chosen folder is the data folder
    // or lies inside it. A sibling such as /database beside /data differs at its last element and
    // is allowed.
    const auto [d, f] = std::mismatch(data.begin(), data.end(), folder.begin(), folder.end());
    if (d == data.end()) {
        warning(parent, kInsideDataFolder);
        return false;
    }
    settings.folder = utf8;
    return writeSettings(parent, settings);
}

bool backUpNow(QWidget *parent)
{
    backup::Settings settings = readSettings();
    if (settings.folder.empty()) {
        information(parent, kNoBackupFolder);
        // Cancelling or a refused folder ends the action. Otherwise the settings are read again to
        // pick up the folder just written.
        if (!chooseBackupFolder(parent))
            return false;
        settings = readSettings();
    }
    const fs::path made = makeInto(parent, settings, QStringLiteral("Backing up the data folder..."),
                                   QStringLiteral("The backup could not be made."));
    if (made.empty())
        return false;
    // A failure to write lastDay is shown to the user, but the backup still counts as made.
    settings.lastDay = backup::dayOf(localNow());
    writeSettings(parent, settings);
    information(parent, QStringLiteral("The backup was saved as:\r\n") + toQtPath(made));
    return true;
}

void automaticBackup(QWidget *parent)
{
    backup::Settings settings = readSettings();
    // automaticBackupDue decides from the settings and today's local time. When no backup is due,
    // nothing is shown.
    if (!backup::automaticBackupDue(settings, localNow()))
        return;
    const fs::path made = makeInto(parent, settings, QStringLiteral("Making the backup of the day..."),
                                   QStringLiteral("The backup of the day could not be made."));
    if (made.empty())
        return;
    std::error_code ec;
    // If the size cannot be read, ec is set and nothing is thrown.
    const std::uint64_t size = fs::file_size(made, ec);
    settings.lastDay = backup::dayOf(localNow());
    // This receives the settings with lastDay already set, and the settings are written right
    // after it.
    backup::rotateAutomatic(settings, made, size);
    writeSettings(parent, settings);
}

bool restoreBackup(QWidget *parent)
{
    const backup::Settings settings = readSettings();
    FileDialogRequest request;
    request.title = kRestoreTitle;
    request.filter = kRestoreFilter;
    request.directory = fromUtf8(settings.folder);
    const QString chosen = Dialogs::instance().openFileName(parent, request);
    if (chosen.isEmpty())
        return false;
    const fs::path zip = fromQtPath(chosen);
    const fs::path data = records::dataFolderPath();
    // This is checked before the long check of the zip, so a folder in use is refused at once.
    if (backup::dataFolderInUse(data)) {
        warning(parent, QStringLiteral("Another copy of the program is using the data folder.\r\n\r\nClose it and "
                                       "restore again."));
        return false;
    }
    const backup::Check check =
        runWithProgress<backup::Check>(parent, QStringLiteral("Checking the backup..."),
                                       [&zip](const backup::Progress &p) { return backup::checkBackup(zip, p); });
    // A cancelled check returns quietly. Any other status that is not Done shows the library's
    // reason.
    if (check.status == backup::Status::Cancelled)
        return false;
    if (check.status != backup::Status::Done) {
        error(parent, QStringLiteral("This backup cannot be restored.\r\n\r\n") + fromUtf8(check.error));
        return false;
    }
    // The backup's own time goes into the question when the check found one.
    const QString made = check.contents.made ? shownTime(*check.contents.made) : QStringLiteral("an unknown date");
    const QString question =
        QStringLiteral("Restore the backup of %1?\r\n\r\n").arg(made) + describe(check.contents)
        + QStringLiteral("\r\n\r\nThe data as they are now are not deleted: they are kept in a folder beside them. "
                         "The program closes when the restore is done.");
    if (!confirm(parent, question))
        return false;
    // The time is taken once, before the worker starts, and passed to the restore.
    const std::tm now = localNow();
    const backup::Result restored = runWithProgress<backup::Result>(
        parent, QStringLiteral("Restoring the backup..."),
        [&](const backup::Progress &p) { return backup::restoreBackup(zip, data, now, p); });
    if (restored.status == backup::Status::Cancelled)
        return false;
    if (restored.status != backup::Status::Done) {
        error(parent, QStringLiteral("The backup was not restored; the data are as they were.\r\n\r\n")
                          + fromUtf8(restored.error));
        return false;
    }
    QString text = QStringLiteral("The backup was restored.");
    // An empty path means no former data were set aside.
    if (!restored.path.empty())
        text += QStringLiteral("\r\n\r\nThe data as they were before are kept in:\r\n") + toQtPath(restored.path);
    text += QStringLiteral("\r\n\r\nThe program will now close: start it again to work on the restored data.");
    information(parent, text);
    // True tells the caller that the data folder was replaced.
    return true;
}

QString resumeInterruptedRestore()
{
    // This takes no window and reports only through its return value: empty when there is nothing
    // to resume, otherwise a message naming the zip.
    const backup::Resumed resumed = backup::resumeRestore(records::dataFolderPath());
    const QString zip = fromUtf8(resumed.zip);
    switch (resumed.kind) {
    case backup::Resumed::Kind::Nothing:
        return {};
    case backup::Resumed::Kind::Restored: {
        QString text = QStringLiteral("The restore of the backup %1 was interrupted last time and has now been "
                                      "completed.")
                           .arg(zip);
        if (!resumed.aside.empty())
            text += QStringLiteral("\r\n\r\nThe data as they were before are kept in:\r\n") + toQtPath(resumed.aside);
        return text;
    }
    case backup::Resumed::Kind::KeptOld:
        return QStringLiteral("The restore of the backup %1 was interrupted last time; the data are as they were "
                              "before it.")
            .arg(zip);
    case backup::Resumed::Kind::Failed:
        // Failed leaves the switch and takes the message after it.
        break;
    }
    return QStringLiteral("The restore of the backup %1 was interrupted last time and could not be finished. The "
                          "folders beside the data folder hold both the old and the restored data.")
        .arg(zip);
}

} // namespace ui
