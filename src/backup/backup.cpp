#include "backup/backup.h"

#include "records/agreementsettings.h"
#include "records/inifile.h"
#include "records/layout.h"
#include "records/osfile.h"
#include "records/recordfile.h"
#include "records/recordfiles.h"
#include "records/safefile.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <memory>
#include <set>
#include <system_error>
#include <zlib.h>

namespace backup {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockBytes = 1 << 20;
constexpr std::string_view kBackupPrefix = "Carvello-backup-";
constexpr std::string_view kBackupSuffix = ".zip";
constexpr std::string_view kBeforeRestore = "-before-restore-";
constexpr std::string_view kJournalMagic = "CVR1";
constexpr std::string_view kSection = "Backup";
constexpr std::string_view kFolderKey = "Folder";
constexpr std::string_view kKeepKey = "Keep";
constexpr std::string_view kLastKey = "Last";
constexpr std::string_view kAutomaticKey = "Automatic";
// The list of automatic backups must fit in one settings value.
constexpr long long kMostKept = 60;
// Files that are not data: a lock file, a journal (recovered into its record
// file before the copy) and the safe writer's temporaries.
constexpr std::array<std::string_view, 2> kNotDataEndings = {".lock", ".journal"};
bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Names inside a backup are UTF-8 with '/' between folders; on Linux a file
// name is bytes and goes through unchanged.
std::string entryName(const fs::path &relative)
{
#ifdef _WIN32
    const std::u8string u8 = relative.generic_u8string();
    return std::string(u8.begin(), u8.end());
#else
    return relative.generic_string();
#endif
}

fs::path pathOfEntry(std::string_view utf8)
{
#ifdef _WIN32
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(std::string(utf8));
#endif
}

std::string shown(const fs::path &path)
{
#ifdef _WIN32
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
#else
    return path.string();
#endif
}

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string timeOfDay(const std::tm &t) { return twoDigits(t.tm_hour) + twoDigits(t.tm_min) + twoDigits(t.tm_sec); }

// The record length of a record file of the data folder, 0 for other files.
std::size_t recordLengthOf(const fs::path &relative)
{
    if (relative.has_parent_path())
        return 0;
    const std::string name = relative.filename().string();
    if (name == records::clientFile().fileName)
        return records::kClientRecordLength;
    if (name == records::vehicleFile().fileName)
        return records::kVehicleRecordLength;
    if (name.size() == 8 && endsWith(name, ".rnt")
        && std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return records::kAgreementRecordLength;
    return 0;
}

bool isData(const fs::path &file)
{
    const std::string name = file.filename().string();
    for (const std::string_view end : kNotDataEndings) {
        if (endsWith(name, end))
            return false;
    }
    return !records::isTemporaryName(file.filename());
}

struct Item {
    fs::path relative;
    bool folder = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

std::time_t modifiedTime(const fs::path &path)
{
    std::error_code ec;
    const auto when = fs::last_write_time(path, ec);
    if (ec)
        return 0;
    return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(when));
}

// Everything of the data folder that goes into a backup, folders first, in a
// fixed order. Links are not followed: the data folder holds none of its own.
bool collect(const fs::path &dataFolder, std::vector<Item> &items, std::string &error)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(dataFolder, fs::directory_options::none, ec);
    if (ec) {
        error = "The data folder " + shown(dataFolder) + " cannot be read.";
        return false;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            error = "The data folder " + shown(dataFolder) + " cannot be read.";
            return false;
        }
        const fs::directory_entry &entry = *it;
        std::error_code kind;
        const fs::file_status status = entry.symlink_status(kind);
        if (kind)
            continue;
        Item item;
        item.relative = entry.path().lexically_relative(dataFolder);
        if (fs::is_directory(status)) {
            item.folder = true;
        } else if (fs::is_regular_file(status) && isData(entry.path())) {
            item.size = entry.file_size(kind);
            if (kind)
                continue;
        } else {
            continue;
        }
        item.modified = modifiedTime(entry.path());
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        if (a.folder != b.folder)
            return a.folder;
        return a.relative.generic_string() < b.relative.generic_string();
    });
    return true;
}

// Counts the bytes of a long task and asks whether to go on.
class Meter
{
public:
    Meter(const Progress &progress, std::uint64_t total)
        : m_progress(progress), m_total(std::max<std::uint64_t>(total, 1))
    { }
    bool add(std::uint64_t bytes)
    {
        m_done += bytes;
        return !m_progress || m_progress(std::min(m_done, m_total), m_total);
    }

private:
    const Progress &m_progress;
    std::uint64_t m_total;
    std::uint64_t m_done = 0;
};

// libarchive converts names through the character set of the locale, and a
// process may run in a locale without one for accents (the C locale of a
// service, a minimal system): the names of a backup are UTF-8 whatever it
// is, so its thread reads and writes them in a UTF-8 locale of its own.
class Utf8Names
{
public:
    Utf8Names()
    {
#ifndef _WIN32
        m_utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (m_utf8)
            m_previous = uselocale(m_utf8);
#endif
    }
    ~Utf8Names()
    {
#ifndef _WIN32
        if (m_utf8) {
            uselocale(m_previous);
            freelocale(m_utf8);
        }
#endif
    }
    Utf8Names(const Utf8Names &) = delete;
    Utf8Names &operator=(const Utf8Names &) = delete;

private:
#ifndef _WIN32
    locale_t m_utf8 = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
#endif
};

struct ArchiveDeleter {
    void operator()(archive *a) const { archive_write_free(a); }
};
struct ReaderDeleter {
    void operator()(archive *a) const { archive_read_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

la_ssize_t writeToFile(archive *, void *client, const void *buffer, size_t length)
{
    auto *out = static_cast<records::ReplacingFile *>(client);
    return out->write(buffer, length) ? static_cast<la_ssize_t>(length) : -1;
}

int closeNothing(archive *, void *) { return ARCHIVE_OK; }

std::string archiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? text : "unknown error";
}

bool openReader(archive *r, const fs::path &zip)
{
    archive_read_support_format_zip_seekable(r);
    // Names marked as UTF-8 are read as such; others are taken as UTF-8 too
    // rather than in the locale of the process.
    archive_read_set_format_option(r, "zip", "hdrcharset", "UTF-8");
#ifdef _WIN32
    return archive_read_open_filename_w(r, zip.c_str(), kBlockBytes) == ARCHIVE_OK;
#else
    return archive_read_open_filename(r, zip.c_str(), kBlockBytes) == ARCHIVE_OK;
#endif
}

struct Written {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool folder = false;
};

enum class CopyStop { None, Read, Write, Cancelled };

// Streams one file into the archive, exactly `size` bytes of it.
CopyStop copyInto(archive *a, records::OsFile &in, std::uint64_t size, std::vector<char> &block, Written &written,
                  Meter &meter)
{
    std::uint64_t offset = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    while (offset < size) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), size - offset));
        if (!in.readAt(offset, block.data(), want))
            return CopyStop::Read;
        if (archive_write_data(a, block.data(), want) != static_cast<la_ssize_t>(want))
            return CopyStop::Write;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.data()), static_cast<uInt>(want));
        offset += want;
        if (!meter.add(want))
            return CopyStop::Cancelled;
    }
    written.crc = static_cast<std::uint32_t>(crc);
    return CopyStop::None;
}

enum class Verdict { Sound, Damaged, Cancelled };

// Reads a written backup back from the disk and compares every entry with
// what was written: name, length and checksum.
Verdict verify(const fs::path &zip, const std::vector<Written> &written, Meter &meter, std::string &why)
{
    std::unique_ptr<archive, ReaderDeleter> r(archive_read_new());
    if (!r || !openReader(r.get(), zip)) {
        why = r ? archiveError(r.get()) : "out of memory";
        return Verdict::Damaged;
    }
    std::vector<char> block(kBlockBytes);
    std::size_t index = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int next = archive_read_next_header(r.get(), &entry);
        if (next == ARCHIVE_EOF)
            break;
        // A warning is only that a name has no form in the locale of the
        // process; the UTF-8 name is what counts.
        if ((next != ARCHIVE_OK && next != ARCHIVE_WARN) || index >= written.size()) {
            why = next != ARCHIVE_OK ? archiveError(r.get()) : "an entry too many";
            return Verdict::Damaged;
        }
        const Written &w = written[index++];
        const char *name = archive_entry_pathname_utf8(entry);
        if (!name || w.name != name) {
            why = "entry " + w.name + " is missing";
            return Verdict::Damaged;
        }
        uLong crc = crc32(0L, Z_NULL, 0);
        std::uint64_t got = 0;
        for (;;) {
            const la_ssize_t n = archive_read_data(r.get(), block.data(), block.size());
            if (n < 0) {
                why = w.name + ": " + archiveError(r.get());
                return Verdict::Damaged;
            }
            if (n == 0)
                break;
            crc = crc32(crc, reinterpret_cast<const Bytef *>(block.data()), static_cast<uInt>(n));
            got += static_cast<std::uint64_t>(n);
            if (!meter.add(static_cast<std::uint64_t>(n)))
                return Verdict::Cancelled;
        }
        if (got != w.size || (!w.folder && static_cast<std::uint32_t>(crc) != w.crc)) {
            why = w.name + " reads back differently";
            return Verdict::Damaged;
        }
    }
    if (index != written.size()) {
        why = "entries are missing";
        return Verdict::Damaged;
    }
    return Verdict::Sound;
}

Result failed(std::string error)
{
    Result r;
    r.status = Status::Failed;
    r.error = std::move(error);
    return r;
}

Result cancelled()
{
    Result r;
    r.status = Status::Cancelled;
    return r;
}

// ---- Names inside a backup -------------------------------------------------

bool isDriveLetter(std::string_view part)
{
    return part.size() >= 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0]));
}

// The path of an entry below the data folder, or nothing for a name that
// could lead anywhere else or means different things on different systems.
std::optional<std::vector<std::string>> safeParts(std::string_view name, bool folder)
{
    if (folder && !name.empty() && name.back() == '/')
        name.remove_suffix(1);
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos
        || name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == ".." || isDriveLetter(part))
            return std::nullopt;
        parts.emplace_back(part);
        start = slash + 1;
    }
    if (parts.front() != kTopFolder)
        return std::nullopt;
    parts.erase(parts.begin());
    return parts;
}

// Two names that one file system would take for the same file.
std::string foldedName(const std::vector<std::string> &parts)
{
    std::string out;
    for (const std::string &p : parts)
        out += lower(p) + '/';
    return out;
}

// Walks a backup entry by entry with every check of checkBackup(); `take`
// gets each entry's path below the data folder and its bytes, block by block
// (a folder gets no bytes), and may refuse by returning false.
struct EntryVisit {
    std::function<bool(const std::vector<std::string> &parts, bool folder, std::time_t modified)> begin;
    std::function<bool(const char *data, std::size_t length)> bytes;
    std::function<bool()> end;
};

Check walk(const fs::path &zip, const Progress &progress, const EntryVisit &visit)
{
    const Utf8Names names;
    Check check;
    std::error_code ec;
    const std::uint64_t zipSize = fs::file_size(zip, ec);
    if (ec) {
        check.error = "The backup " + shown(zip) + " cannot be read.";
        return check;
    }
    std::unique_ptr<archive, ReaderDeleter> r(archive_read_new());
    if (!r || !openReader(r.get(), zip)) {
        check.error = "The file " + shown(zip) + " is not a backup that can be read.";
        return check;
    }
    // The declared lengths are known only entry by entry; the progress goes
    // by the packed size, which bounds them for the bar.
    Meter meter(progress, zipSize);
    std::set<std::string> seen;
    std::vector<char> block(kBlockBytes);
    archive_entry *entry = nullptr;
    Contents &contents = check.contents;
    std::time_t newest = 0;
    for (;;) {
        const int next = archive_read_next_header(r.get(), &entry);
        if (next == ARCHIVE_EOF)
            break;
        if (next != ARCHIVE_OK && next != ARCHIVE_WARN) {
            check.error = "The backup is damaged: " + archiveError(r.get()) + ".";
            return check;
        }
        const char *rawName = archive_entry_pathname_utf8(entry);
        const std::string name = rawName ? rawName : "";
        const mode_t type = archive_entry_filetype(entry);
        const bool folder = type == AE_IFDIR;
        if (!rawName) {
            check.error = "The backup holds an entry whose name cannot be read.";
            return check;
        }
        if ((type != AE_IFREG && !folder) || archive_entry_hardlink(entry) || archive_entry_symlink(entry)) {
            check.error = "The backup holds \"" + name + "\", which is not an ordinary file.";
            return check;
        }
        const auto parts = safeParts(name, folder);
        if (!parts) {
            check.error = "The backup holds \"" + name + "\", a name outside the data folder.";
            return check;
        }
        if (parts->empty()) {
            if (!folder) {
                check.error = "The backup holds \"" + name + "\", a name outside the data folder.";
                return check;
            }
            continue; // the top folder itself
        }
        if (!seen.insert(foldedName(*parts)).second) {
            check.error = "The backup holds \"" + name + "\" twice.";
            return check;
        }
        if (!folder && !archive_entry_size_is_set(entry)) {
            check.error = "The backup does not say how long \"" + name + "\" is.";
            return check;
        }
        const std::uint64_t declared = folder ? 0 : static_cast<std::uint64_t>(archive_entry_size(entry));
        const std::time_t modified = archive_entry_mtime(entry);
        newest = std::max(newest, modified);
        if (visit.begin && !visit.begin(*parts, folder, modified)) {
            check.error = "\"" + name + "\" could not be written.";
            return check;
        }
        std::uint64_t got = 0;
        for (;;) {
            const la_ssize_t n = archive_read_data(r.get(), block.data(), block.size());
            if (n < 0) {
                check.error = "The backup is damaged at \"" + name + "\": " + archiveError(r.get()) + ".";
                return check;
            }
            if (n == 0)
                break;
            got += static_cast<std::uint64_t>(n);
            // Stops at once: an entry may not unpack to more than it says.
            if (got > declared) {
                check.error = "\"" + name + "\" unpacks to more than the backup says it holds.";
                return check;
            }
            if (visit.bytes && !visit.bytes(block.data(), static_cast<std::size_t>(n))) {
                check.error = "\"" + name + "\" could not be written: the disk may be full.";
                return check;
            }
        }
        if (got != declared) {
            check.error = "\"" + name + "\" is shorter than the backup says.";
            return check;
        }
        if (!folder && visit.end && !visit.end()) {
            check.error = "\"" + name + "\" could not be written: the disk may be full.";
            return check;
        }
        // The packed position is not exposed entry by entry; the unpacked
        // bytes, bounded by the packed size, move the bar.
        if (!meter.add(std::min<std::uint64_t>(got, zipSize))) {
            check.status = Status::Cancelled;
            return check;
        }
        if (folder)
            continue;
        ++contents.files;
        contents.bytes += got;
        const std::string &file = parts->back();
        if (parts->size() == 1) {
            const fs::path relative = pathOfEntry(file);
            const std::size_t length = recordLengthOf(relative);
            if (length == records::kClientRecordLength && file == records::clientFile().fileName)
                contents.clients = got / length;
            else if (length == records::kVehicleRecordLength)
                contents.vehicles = got / length;
            else if (length == records::kAgreementRecordLength)
                contents.agreements[file.substr(0, 4)] = got / length;
        } else if ((*parts)[0] == "Vehicle_Fleet") {
            ++contents.photos;
        } else if ((*parts)[0] == "Attachments") {
            ++contents.attachments;
        }
    }
    if (contents.files == 0) {
        check.error = "The file " + shown(zip) + " is not a Carvello backup: it holds no data folder.";
        return check;
    }
    contents.made = backupFileTime(zip.filename().string());
    if (!contents.made && newest > 0) {
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &newest);
#else
        localtime_r(&newest, &local);
#endif
        contents.made = local;
    }
    check.status = Status::Done;
    return check;
}

// ---- The restore journal ---------------------------------------------------

struct Journal {
    std::string temporary; // the folder being unpacked, beside the data folder
    std::string aside;     // the name the current data folder gets
    std::string zip;
};

std::string journalText(const Journal &j)
{
    return std::string(kJournalMagic) + "\n" + j.temporary + "\n" + j.aside + "\n" + j.zip + "\n";
}

std::optional<Journal> readJournal(const fs::path &file, const fs::path &dataFolder)
{
    const std::optional<std::string> text = records::readWholeFile(file);
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        const std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            return std::nullopt; // torn
        lines.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() != 4 || lines[0] != kJournalMagic)
        return std::nullopt;
    Journal j{lines[1], lines[2], lines[3]};
    // Only names of the two forms this program gives, beside this folder.
    const std::string base = dataFolder.filename().string();
    const fs::path temporary(j.temporary);
    if (temporary.has_parent_path() || !records::isTemporaryName(temporary)
        || j.temporary.rfind(base + ".~carvello-", 0) != 0)
        return std::nullopt;
    if (fs::path(j.aside).has_parent_path() || j.aside.rfind(base + std::string(kBeforeRestore), 0) != 0)
        return std::nullopt;
    return j;
}

bool syncParent(const fs::path &folder) { return records::syncFolder(folder.parent_path()); }

// Flushes every file and folder below `folder`, so that a rename of the
// folder never puts half-written files in place after a power cut.
bool syncTree(const fs::path &folder)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && !records::syncFolder(it->path()))
            return false;
    }
    return !ec && records::syncFolder(folder);
}

std::string uniqueAside(const fs::path &dataFolder, const std::tm &now)
{
    const std::string base =
        dataFolder.filename().string() + std::string(kBeforeRestore) + dayOf(now) + "-" + timeOfDay(now);
    std::string name = base;
    std::error_code ec;
    for (int k = 2; fs::exists(dataFolder.parent_path() / name, ec); ++k)
        name = base + "-" + std::to_string(k);
    return name;
}

void carryBackupSettings(const fs::path &from, const fs::path &to)
{
    // What is remembered about backups belongs to this desk, not to the
    // moment the backup was made.
    const Settings current = readSettings(from);
    if (current.folder.empty() && current.automatic.empty() && current.lastDay.empty())
        return;
    writeSettings(to, current);
}

} // namespace

// ---- Names of backups ------------------------------------------------------

std::string dayOf(const std::tm &local)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string backupFileName(const std::tm &local)
{
    return std::string(kBackupPrefix) + dayOf(local) + "-" + timeOfDay(local) + std::string(kBackupSuffix);
}

std::optional<std::tm> backupFileTime(std::string_view name)
{
    // Carvello-backup-yyyy-mm-dd-hhmmss.zip
    if (name.size() != kBackupPrefix.size() + 17 + kBackupSuffix.size()
        || name.substr(0, kBackupPrefix.size()) != kBackupPrefix || !endsWith(name, kBackupSuffix))
        return std::nullopt;
    const std::string_view stamp = name.substr(kBackupPrefix.size(), 17);
    static constexpr std::string_view kShape = "dddd-dd-dd-dddddd";
    for (std::size_t k = 0; k < kShape.size(); ++k) {
        const bool digit = stamp[k] >= '0' && stamp[k] <= '9';
        if ((kShape[k] == 'd') != digit || (kShape[k] == '-' && stamp[k] != '-'))
            return std::nullopt;
    }
    auto number = [&stamp](std::size_t at, std::size_t length) {
        int v = 0;
        std::from_chars(stamp.data() + at, stamp.data() + at + length, v);
        return v;
    };
    std::tm t{};
    t.tm_year = number(0, 4) - 1900;
    t.tm_mon = number(5, 2) - 1;
    t.tm_mday = number(8, 2);
    t.tm_hour = number(11, 2);
    t.tm_min = number(13, 2);
    t.tm_sec = number(15, 2);
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59
        || t.tm_sec > 60)
        return std::nullopt;
    return t;
}

// ---- Backup ----------------------------------------------------------------

Result makeBackup(const fs::path &dataFolder, const fs::path &target, const Progress &progress)
{
    const Utf8Names names;
    std::error_code ec;
    if (!fs::is_directory(target.parent_path(), ec))
        return failed("The backup folder " + shown(target.parent_path()) + " cannot be found.");
    if (fs::exists(target, ec))
        return failed("A file named " + shown(target) + " already exists.");
    // Leftovers of a backup that was killed are the program's own and go.
    records::removeStaleTemporaries(target.parent_path());

    std::vector<Item> items;
    std::string error;
    if (!collect(dataFolder, items, error))
        return failed(error);
    std::uint64_t total = 0;
    for (const Item &item : items)
        total += item.size;
    Meter meter(progress, total * 2); // written, then read back

    records::ReplacingFile out(target);
    if (!out.isOpen())
        return failed("The backup cannot be written in " + shown(target.parent_path())
                      + ": the folder may be read-only or gone.");
    std::unique_ptr<archive, ArchiveDeleter> a(archive_write_new());
    if (!a)
        return failed("Out of memory.");
    archive_write_set_format_zip(a.get());
    // The fastest deflate: the record files are mostly padding and shrink
    // to a fraction at any level, while photos and scans hardly shrink at
    // all, however hard it tries.
    archive_write_set_format_option(a.get(), "zip", "compression", "deflate");
    archive_write_set_format_option(a.get(), "zip", "compression-level", "1");
    // Names are written as UTF-8 and marked so, whatever the locale of the
    // process: any tool then reads them alike.
    archive_write_set_format_option(a.get(), "zip", "hdrcharset", "UTF-8");
    archive_write_set_bytes_per_block(a.get(), 64 * 1024);
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (archive_write_open(a.get(), &out, nullptr, writeToFile, closeNothing) != ARCHIVE_OK)
        return failed("The backup cannot be written: " + archiveError(a.get()) + ".");

    const std::string diskError =
        "The backup could not be written in " + shown(target.parent_path()) + ": the disk may be full or gone.";
    std::vector<Written> written;
    std::vector<char> block(kBlockBytes);
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    {
        // The top folder first, so that any tool unpacks one folder.
        Written top{std::string(kTopFolder) + "/", 0, 0, true};
        archive_entry_clear(entry.get());
        archive_entry_set_pathname_utf8(entry.get(), top.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
        archive_entry_set_perm(entry.get(), 0755);
        archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            return failed(diskError);
        written.push_back(top);
    }
    for (const Item &item : items) {
        const fs::path file = dataFolder / item.relative;
        Written w;
        w.name = std::string(kTopFolder) + "/" + entryName(item.relative) + (item.folder ? "/" : "");
        w.folder = item.folder;
        archive_entry_clear(entry.get());
        archive_entry_set_pathname_utf8(entry.get(), w.name.c_str());
        archive_entry_set_mtime(entry.get(), item.modified, 0);
        if (item.folder) {
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
            archive_entry_set_perm(entry.get(), 0755);
            if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
                return failed(diskError);
            written.push_back(w);
            continue;
        }
        // A record file is copied whole under its lock, after an interrupted
        // write was undone; the settings under their update lock.
        std::unique_ptr<records::RecordFile> held;
        std::unique_ptr<records::FileUpdateLock> settingsLock;
        const std::size_t recordLength = recordLengthOf(item.relative);
        try {
            if (recordLength > 0 && fs::exists(file, ec))
                held = std::make_unique<records::RecordFile>(file, recordLength);
        } catch (const records::RecordFileError &) {
            return failed(shown(item.relative) + " is in use by another copy of the program, or cannot be read.");
        }
        if (!item.relative.has_parent_path() && item.relative.filename() == records::kSettingsFileName) {
            settingsLock = std::make_unique<records::FileUpdateLock>(file);
            if (!settingsLock->held())
                return failed(shown(item.relative) + " is in use by another copy of the program.");
        }
        records::OsFile in;
        std::uint64_t size = 0;
        if (!in.open(file, records::OsFile::Mode::ReadOnly) || !in.size(size)) {
            // Gone since the folder was listed: nothing to keep of it.
            if (!fs::exists(file, ec))
                continue;
            return failed(shown(item.relative) + " cannot be read.");
        }
        w.size = size;
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            return failed(diskError);
        switch (copyInto(a.get(), in, size, block, w, meter)) {
        case CopyStop::Cancelled:
            return cancelled();
        case CopyStop::Read:
            return failed(shown(item.relative) + " cannot be read.");
        case CopyStop::Write:
            return failed(diskError);
        case CopyStop::None:
            break;
        }
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK)
            return failed(diskError);
        if (held)
            held->close();
        written.push_back(std::move(w));
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK || !out.flush())
        return failed(diskError);
    a.reset();

    std::string why;
    switch (verify(out.temporaryPath(), written, meter, why)) {
    case Verdict::Cancelled:
        return cancelled();
    case Verdict::Damaged:
        return failed("The backup did not read back as written (" + why + "); it was not kept.");
    case Verdict::Sound:
        break;
    }
    if (!out.commit())
        return failed(diskError);
    Result done;
    done.status = Status::Done;
    done.path = target;
    return done;
}

// ---- Check and restore -----------------------------------------------------

Check checkBackup(const fs::path &zip, const Progress &progress) { return walk(zip, progress, {}); }

bool dataFolderInUse(const fs::path &dataFolder)
{
    std::vector<fs::path> locked;
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator(dataFolder, ec)) {
        const fs::path relative = entry.path().filename();
        if (recordLengthOf(relative) > 0)
            locked.push_back(entry.path());
    }
    fs::path settingsLock = dataFolder / records::kSettingsFileName;
    settingsLock += ".lock";
    if (fs::exists(settingsLock, ec))
        locked.push_back(settingsLock);
    for (const fs::path &file : locked) {
        records::OsFile probe;
        if (!probe.open(file, records::OsFile::Mode::ReadOnly))
            continue;
        if (!probe.lockExclusive(0))
            return true;
    }
    return false;
}

std::filesystem::path restoreJournalPath(const fs::path &dataFolder)
{
    fs::path journal = dataFolder;
    journal += "-restore.journal";
    return journal;
}

Result restoreBackup(const fs::path &zip, const fs::path &dataFolder, const std::tm &now, const Progress &progress)
{
    std::error_code ec;
    const fs::path parent = dataFolder.parent_path();
    const fs::path journalFile = restoreJournalPath(dataFolder);
    if (fs::exists(journalFile, ec))
        return failed("Another restore of the data folder has not finished; start the program again first.");
    if (dataFolderInUse(dataFolder))
        return failed("Another copy of the program is using the data folder; close it and try again.");

    // The backup is read whole before anything is written: a damaged or
    // hostile one changes nothing.
    const Check check = checkBackup(zip);
    if (check.status != Status::Done)
        return failed(check.error);
    const fs::space_info space = fs::space(parent, ec);
    if (!ec && space.available < check.contents.bytes + (64u << 20))
        return failed("There is not enough free space beside the data folder to unpack the backup.");

    Journal journal;
    const fs::path temporary = records::temporaryNameFor(dataFolder);
    journal.temporary = temporary.filename().string();
    journal.aside = uniqueAside(dataFolder, now);
    journal.zip = shown(zip);
    if (!records::replaceFile(journalFile, journalText(journal)))
        return failed("The folder " + shown(parent) + " cannot be written.");
    auto giveUp = [&](const std::string &error) {
        // Both are this restore's own: the journal names the folder.
        fs::remove_all(temporary, ec);
        records::removeFile(journalFile);
        return failed(error);
    };
    if (!fs::create_directory(temporary, ec))
        return giveUp("The folder " + shown(parent) + " cannot be written.");

    // Unpacks with the same checks as above, entry by entry.
    records::OsFile out;
    std::uint64_t offset = 0;
    fs::path current;
    std::time_t currentTime = 0;
    EntryVisit visit;
    visit.begin = [&](const std::vector<std::string> &parts, bool folder, std::time_t modified) {
        fs::path path = temporary;
        for (const std::string &part : parts)
            path /= pathOfEntry(part);
        std::error_code made;
        if (folder)
            return fs::is_directory(path, made) || fs::create_directories(path, made);
        fs::create_directories(path.parent_path(), made);
        current = path;
        currentTime = modified;
        offset = 0;
        return out.open(path, records::OsFile::Mode::CreateExclusive);
    };
    visit.bytes = [&](const char *data, std::size_t length) {
        if (!out.writeAt(offset, data, length))
            return false;
        offset += length;
        return true;
    };
    visit.end = [&]() {
        const bool ok = out.sync() && out.close();
        if (ok && currentTime > 0) {
            std::error_code stamp;
            fs::last_write_time(
                current, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(currentTime)), stamp);
        }
        return ok;
    };
    const Check unpacked = walk(zip, progress, visit);
    out.close();
    if (unpacked.status == Status::Cancelled) {
        giveUp({});
        return cancelled();
    }
    if (unpacked.status != Status::Done)
        return giveUp(unpacked.error);
    try {
        carryBackupSettings(dataFolder / records::kSettingsFileName, temporary / records::kSettingsFileName);
    } catch (const std::exception &) {
        return giveUp("The settings could not be written into the restored folder.");
    }
    if (!syncTree(temporary) || !records::syncFolder(parent))
        return giveUp("The restored folder could not be written to the disk.");

    const fs::path aside = parent / journal.aside;
    const bool hadData = fs::exists(dataFolder, ec);
    if (hadData && !records::renameReplacing(dataFolder, aside))
        return giveUp("The data folder could not be moved aside; is it open in another program?");
    syncParent(dataFolder);
    if (!records::renameReplacing(temporary, dataFolder)) {
        // Put the old folder back; the journal stays if even that fails, so
        // the next start finishes the job.
        if (hadData && records::renameReplacing(aside, dataFolder)) {
            syncParent(dataFolder);
            return giveUp("The restored folder could not be put in place; the data are as before.");
        }
        return failed("The restored folder could not be put in place; start the program again.");
    }
    syncParent(dataFolder);
    records::removeFile(journalFile);
    records::syncFolder(parent);
    Result done;
    done.status = Status::Done;
    done.path = hadData ? aside : fs::path();
    return done;
}

Resumed resumeRestore(const fs::path &dataFolder)
{
    Resumed resumed;
    const fs::path journalFile = restoreJournalPath(dataFolder);
    // A journal whose writing was cut short left only its temporary.
    records::removeStaleTemporaries(dataFolder.parent_path(), journalFile.filename());
    std::error_code ec;
    if (!fs::exists(journalFile, ec))
        return resumed;
    const std::optional<Journal> journal = readJournal(journalFile, dataFolder);
    if (!journal) {
        // Not a journal this program wrote (it is written whole, by rename,
        // before anything else): it describes nothing that may be touched,
        // and it is not ours to remove.
        return resumed;
    }
    const fs::path parent = dataFolder.parent_path();
    const fs::path temporary = parent / journal->temporary;
    const fs::path aside = parent / journal->aside;
    resumed.zip = journal->zip;
    const bool data = fs::exists(dataFolder, ec);
    const bool unpacked = fs::exists(temporary, ec);
    if (data && unpacked) {
        // Killed before the swap: the old folder is in place; the unpacked
        // copy is this restore's own.
        fs::remove_all(temporary, ec);
        resumed.kind = Resumed::Kind::KeptOld;
    } else if (data) {
        // The swap was done.
        resumed.kind = Resumed::Kind::Restored;
        resumed.aside = fs::exists(aside, ec) ? aside : fs::path();
    } else if (unpacked) {
        // Killed between the two renames: the unpacked copy was complete
        // and flushed before the first one.
        if (!records::renameReplacing(temporary, dataFolder)) {
            resumed.kind = Resumed::Kind::Failed;
            return resumed;
        }
        resumed.kind = Resumed::Kind::Restored;
        resumed.aside = fs::exists(aside, ec) ? aside : fs::path();
    } else if (fs::exists(aside, ec)) {
        if (!records::renameReplacing(aside, dataFolder)) {
            resumed.kind = Resumed::Kind::Failed;
            return resumed;
        }
        resumed.kind = Resumed::Kind::KeptOld;
    } else {
        resumed.kind = Resumed::Kind::KeptOld;
    }
    records::syncFolder(parent);
    records::removeFile(journalFile);
    records::syncFolder(parent);
    return resumed;
}

// ---- Settings and automatic backups ----------------------------------------

Settings readSettings(const fs::path &settingsFile)
{
    Settings s;
    s.folder = records::readIniString(settingsFile, kSection, kFolderKey);
    const std::string keep = records::readIniString(settingsFile, kSection, kKeepKey);
    if (const auto n = records::parseWholeNumber(keep); n && *n >= 1 && *n <= kMostKept)
        s.keep = static_cast<int>(*n);
    s.lastDay = records::readIniString(settingsFile, kSection, kLastKey);
    const std::string list = records::readIniString(settingsFile, kSection, kAutomaticKey);
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string item = list.substr(start, end - start);
        const std::size_t colon = item.rfind(':');
        if (colon != std::string::npos) {
            std::uint64_t size = 0;
            const auto [p, e] = std::from_chars(item.data() + colon + 1, item.data() + item.size(), size);
            const std::string name = std::string(kBackupPrefix) + item.substr(0, colon) + std::string(kBackupSuffix);
            if (e == std::errc() && p == item.data() + item.size() && backupFileTime(name))
                s.automatic.emplace_back(name, size);
        }
        start = end + 1;
    }
    return s;
}

void writeSettings(const fs::path &settingsFile, const Settings &s)
{
    std::string list;
    // Only the moment of each name, so that the longest list kept fits in
    // one settings value.
    for (const auto &[name, size] : s.automatic)
        list += (list.empty() ? "" : ";") + name.substr(kBackupPrefix.size(), 17) + ":" + std::to_string(size);
    records::writeIniString(settingsFile, kSection, kFolderKey, s.folder);
    records::writeIniString(settingsFile, kSection, kKeepKey, std::to_string(s.keep));
    records::writeIniString(settingsFile, kSection, kLastKey, s.lastDay);
    records::writeIniString(settingsFile, kSection, kAutomaticKey, list);
}

bool automaticBackupDue(const Settings &settings, const std::tm &now)
{
    return !settings.folder.empty() && settings.lastDay != dayOf(now);
}

std::vector<fs::path> rotateAutomatic(Settings &settings, const fs::path &made, std::uint64_t size)
{
    settings.automatic.emplace_back(made.filename().string(), size);
    std::vector<fs::path> removed;
    const fs::path folder = made.parent_path();
    while (settings.automatic.size() > static_cast<std::size_t>(std::max(settings.keep, 1))) {
        const auto [name, recorded] = settings.automatic.front();
        settings.automatic.erase(settings.automatic.begin());
        const fs::path old = folder / name;
        std::error_code ec;
        // Only a backup of this program's own name and of the size it had
        // when made: a file the user put there since stays.
        if (backupFileTime(name) && fs::is_regular_file(fs::symlink_status(old, ec))
            && fs::file_size(old, ec) == recorded && !ec && records::removeFile(old))
            removed.push_back(old);
    }
    return removed;
}

} // namespace backup
