#include "records/safefile.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <new>
#include <random>
#include <system_error>
#include <type_traits>
#include <vector>

namespace records {

namespace {

// "<target>.~carvello-<pid>-<16 hex digits>.tmp": the program's mark, the
// writer's process id (which tells a leftover of a killed writer from a file
// being written right now) and a random part, so that no file a user names
// or attaches carries it by accident.
constexpr std::string_view kTemporaryMark = ".~carvello-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kMaxPidDigits = 10;
constexpr int kUpdateLockWaitMs = 5000;
constexpr std::size_t kCopyBlockBytes = 1 << 20;

// File systems hold names of at most 255 units (bytes, or UTF-16 units on
// Windows).
constexpr std::size_t kMaxNameUnits = 255;

std::uint64_t randomPart()
{
    static std::mutex lock;
    static std::mt19937_64 generator = []() {
        std::random_device device;
        std::seed_seq seed{device(),
                           device(),
                           device(),
                           device(),
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                           static_cast<unsigned>(currentProcessId())};
        return std::mt19937_64(seed);
    }();
    const std::lock_guard<std::mutex> hold(lock);
    return generator();
}

std::filesystem::path temporaryName(const std::filesystem::path &target)
{
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(randomPart()));
    const std::string suffix =
        std::string(kTemporaryMark) + std::to_string(currentProcessId()) + "-" + digits + std::string(kTemporaryEnd);
    // A target whose name is near the limit (an attached file may be named
    // with 250 characters) keeps only the start of its name in the temporary
    // one, which would otherwise be too long to create.
    auto name = target.filename().native();
    if (name.size() + suffix.size() > kMaxNameUnits)
        name.resize(kMaxNameUnits - suffix.size());
    std::filesystem::path tmp = target.parent_path() / std::filesystem::path(name);
    tmp += suffix;
    return tmp;
}

bool isDigits(std::string_view text, bool hex)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f');
    });
}

// The writer's process id of a temporary file name of exactly the form
// above, or 0 for any other name.
unsigned long temporaryWriter(const std::string &name)
{
    if (name.size() < kTemporaryEnd.size()
        || name.compare(name.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kTemporaryEnd) != 0)
        return 0;
    const std::string_view body = std::string_view(name).substr(0, name.size() - kTemporaryEnd.size());
    const std::size_t mark = body.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::string_view rest = body.substr(mark + kTemporaryMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos)
        return 0;
    const std::string_view pidText = rest.substr(0, dash);
    const std::string_view random = rest.substr(dash + 1);
    if (!isDigits(pidText, false) || pidText.size() > kMaxPidDigits || pidText.front() == '0'
        || random.size() != kRandomDigits || !isDigits(random, true))
        return 0;
    unsigned long pid = 0;
    const auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (error != std::errc() || end != pidText.data() + pidText.size())
        return 0;
    return pid;
}

// The file name with every character outside ASCII as '?': the parts that
// matter here are ASCII, and no name, UTF-8 or not, can fail to convert.
std::string asciiName(const std::filesystem::path &path)
{
    const std::filesystem::path name = path.filename();
    std::string out;
    for (const auto c : name.native()) {
        const auto code =
            static_cast<unsigned long>(static_cast<std::make_unsigned_t<std::remove_cv_t<decltype(c)>>>(c));
        out.push_back(code < 128 ? static_cast<char>(code) : '?');
    }
    return out;
}

} // namespace

std::optional<std::string> readFileHead(const std::filesystem::path &file, std::size_t length)
{
    try {
        OsFile in;
        if (!in.open(file, OsFile::Mode::ReadOnly))
            return std::nullopt;
        std::uint64_t size = 0;
        if (!in.size(size))
            return std::nullopt;
        std::string content(static_cast<std::size_t>(std::min<std::uint64_t>(size, length)), '\0');
        const std::int64_t got = in.readSome(0, content.data(), content.size());
        if (got < 0)
            return std::nullopt;
        content.resize(static_cast<std::size_t>(got));
        return content;
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    } catch (const std::length_error &) {
        return std::nullopt;
    }
}

std::optional<std::string> readWholeFile(const std::filesystem::path &file)
{
    return readFileHead(file, std::string().max_size());
}

ReplacingFile::ReplacingFile(const std::filesystem::path &target) : m_target(target), m_temporary(temporaryName(target))
{
    m_open = m_file.open(m_temporary, OsFile::Mode::CreateExclusive);
}

ReplacingFile::~ReplacingFile() { abandon(); }

bool ReplacingFile::write(const void *data, std::size_t length)
{
    if (!m_open || !m_file.writeAt(m_written, data, length))
        return false;
    m_written += length;
    return true;
}

bool ReplacingFile::flush() { return m_open && m_file.sync(); }

bool ReplacingFile::commit()
{
    if (!m_open)
        return false;
    bool ok = m_file.sync();
    ok = m_file.close() && ok;
    ok = ok && renameReplacing(m_temporary, m_target);
    if (!ok) {
        abandon();
        return false;
    }
    m_open = false;
    // The new name must survive a power cut too: a failure here is reported
    // (the content is in place, so writing it again is harmless).
    return syncFolder(m_target.has_parent_path() ? m_target.parent_path() : std::filesystem::path("."));
}

void ReplacingFile::abandon()
{
    if (!m_open)
        return;
    m_open = false;
    m_file.close();
    removeFile(m_temporary);
}

namespace {

// Writes a new file beside `target` with `fill`, flushes it and renames it
// over the target; on any failure the new file goes and the target stays.
template <typename Fill> bool replaceWith(const std::filesystem::path &target, Fill fill)
{
    ReplacingFile out(target);
    if (!out.isOpen() || !fill(out))
        return false;
    return out.commit();
}

} // namespace

bool replaceFile(const std::filesystem::path &target, std::string_view content)
{
    return replaceWith(target, [content](ReplacingFile &out) { return out.write(content.data(), content.size()); });
}

bool replaceFileWithCopy(const std::filesystem::path &target, const std::filesystem::path &source)
{
    try {
        OsFile in;
        if (!in.open(source, OsFile::Mode::ReadOnly))
            return false;
        std::vector<char> block(kCopyBlockBytes);
        // Read to the end rather than to a size taken first: a file that
        // grows or shrinks meanwhile is copied as far as it reads.
        return replaceWith(target, [&in, &block](ReplacingFile &out) {
            std::uint64_t offset = 0;
            for (;;) {
                const std::int64_t got = in.readSome(offset, block.data(), block.size());
                if (got < 0)
                    return false;
                if (got == 0)
                    return true;
                if (!out.write(block.data(), static_cast<std::size_t>(got)))
                    return false;
                offset += static_cast<std::uint64_t>(got);
            }
        });
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::filesystem::path temporaryNameFor(const std::filesystem::path &target) { return temporaryName(target); }

bool isTemporaryName(const std::filesystem::path &name) { return temporaryWriter(asciiName(name)) != 0; }

int removeStaleTemporaries(const std::filesystem::path &folder, const std::filesystem::path &of)
{
    int removed = 0;
    for (const std::filesystem::path &name : filesIn(folder)) {
        const std::string ascii = asciiName(name);
        if (!of.empty() && ascii.rfind(asciiName(of) + std::string(kTemporaryMark), 0) != 0)
            continue;
        const unsigned long pid = temporaryWriter(ascii);
        if (pid == 0 || pid == currentProcessId() || processAlive(pid))
            continue;
        if (removeFile(folder / name))
            ++removed;
    }
    return removed;
}

FileUpdateLock::FileUpdateLock(const std::filesystem::path &target)
{
    std::filesystem::path lock = target;
    lock += ".lock";
    m_held = m_file.open(lock, OsFile::Mode::ReadWrite) && m_file.lockExclusive(kUpdateLockWaitMs);
}

} // namespace records
