#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backup {

// The whole data folder in one ordinary zip file, and back. Every record in
// a backup is whole: each record file is copied under its lock after its
// journal was recovered. A backup is written under a temporary name, read
// back (every entry's checksum compared with the one computed while
// writing) and only then given its name. A restore never deletes the current
// data: the folder is renamed aside and the backup, unpacked beside it,
// renamed into its place.

// Told how far a long task has come; returning false cancels it. Called on
// the thread that runs the task.
using Progress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

enum class Status { Done, Cancelled, Failed };

struct Result {
    Status status = Status::Failed;
    // What failed, in a sentence for the user.
    std::string error;
    // The backup made, or the folder the old data were moved to.
    std::filesystem::path path;
};

// "Carvello-backup-<yyyy-mm-dd>-<hhmmss>.zip" for a local time.
std::string backupFileName(const std::tm &local);
// The moment in a name of that exact form.
std::optional<std::tm> backupFileTime(std::string_view name);

// The folder every entry of a backup lies in.
inline constexpr std::string_view kTopFolder = "Drivora";

// Backs `dataFolder` up into the file `target`, which must not exist yet.
Result makeBackup(const std::filesystem::path &dataFolder, const std::filesystem::path &target,
                  const Progress &progress = {});

// What a backup holds, for the question before a restore.
struct Contents {
    std::optional<std::tm> made; // from the file name, else the newest entry
    std::uint64_t clients = 0;
    std::uint64_t vehicles = 0;
    std::map<std::string, std::uint64_t> agreements; // by year
    std::uint64_t photos = 0;
    std::uint64_t attachments = 0;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0; // unpacked
};

// Reads a backup whole, checking every entry: names that stay inside the
// data folder, regular files and folders only, no name twice, every entry
// exactly as long as it says and with its checksum right.
struct Check {
    Status status = Status::Failed;
    std::string error;
    Contents contents;
};
Check checkBackup(const std::filesystem::path &zip, const Progress &progress = {});

// Whether another copy of the program is using the data folder right now (it
// holds the lock of a record file or of the settings).
bool dataFolderInUse(const std::filesystem::path &dataFolder);

// Replaces the data folder with the content of a checked backup. The current
// folder is renamed "<folder>-before-restore-<yyyy-mm-dd>-<hhmmss>" beside
// it (the returned path). The backup keeps the current backup settings, so
// that the folder and the automatic backups stay as the desk set them.
Result restoreBackup(const std::filesystem::path &zip, const std::filesystem::path &dataFolder, const std::tm &now,
                     const Progress &progress = {});

// At start: a restore that a kill or a power cut interrupted is finished or
// undone, so that either the old folder or the restored one is in place.
struct Resumed {
    enum class Kind { Nothing, Restored, KeptOld, Failed } kind = Kind::Nothing;
    std::string zip;             // the backup that was being restored
    std::filesystem::path aside; // where the old data are (Restored)
};
Resumed resumeRestore(const std::filesystem::path &dataFolder);

// The journal of a restore, beside the data folder.
std::filesystem::path restoreJournalPath(const std::filesystem::path &dataFolder);

// The backup settings, in the settings file of the data folder.
struct Settings {
    std::string folder;                                           // empty: not set
    int keep = 30;                                                // automatic backups kept
    std::string lastDay;                                          // yyyy-mm-dd of the last backup
    std::vector<std::pair<std::string, std::uint64_t>> automatic; // name, size; oldest first
};
Settings readSettings(const std::filesystem::path &settingsFile);
// Throws records::IniFileError.
void writeSettings(const std::filesystem::path &settingsFile, const Settings &settings);

std::string dayOf(const std::tm &local);

// Whether the automatic backup of the day is still to be made.
bool automaticBackupDue(const Settings &settings, const std::tm &now);

// Records an automatic backup just made and removes the oldest automatic
// backups beyond the number kept: only files this program recorded as its
// automatic backups, still of their name and size. Returns the files removed.
std::vector<std::filesystem::path> rotateAutomatic(Settings &settings, const std::filesystem::path &made,
                                                   std::uint64_t size);

} // namespace backup
