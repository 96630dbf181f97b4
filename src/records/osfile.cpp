#include "records/osfile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace records {

namespace faults {

namespace {
constexpr std::size_t kOps = static_cast<std::size_t>(Op::Count);
// Per kind: 0 disarmed, n > 0 the n-th next call fails, -1 every call fails.
std::array<std::atomic<int>, kOps> g_countdown{};
// Per kind: how long every call takes in addition, in microseconds.
std::array<std::atomic<int>, kOps> g_delay{};
std::atomic<bool> g_armed{false};
} // namespace

void slowAlways(Op op, std::chrono::microseconds delay)
{
    g_delay[static_cast<std::size_t>(op)].store(static_cast<int>(delay.count()));
    g_armed.store(true);
}

void failNth(Op op, int nth)
{
    g_countdown[static_cast<std::size_t>(op)].store(nth < 1 ? 1 : nth);
    g_armed.store(true);
}

void failAlways(Op op)
{
    g_countdown[static_cast<std::size_t>(op)].store(-1);
    g_armed.store(true);
}

void clear()
{
    for (auto &c : g_countdown)
        c.store(0);
    for (auto &d : g_delay)
        d.store(0);
    g_armed.store(false);
}

thread_local int g_suspended = 0;

Suspend::Suspend() { ++g_suspended; }
Suspend::~Suspend() { --g_suspended; }

bool shouldFail(Op op)
{
    if (!g_armed.load(std::memory_order_relaxed) || g_suspended > 0)
        return false;
    if (const int delay = g_delay[static_cast<std::size_t>(op)].load(); delay > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    auto &c = g_countdown[static_cast<std::size_t>(op)];
    int value = c.load();
    while (value > 0) {
        if (c.compare_exchange_weak(value, value - 1))
            return value == 1;
    }
    return value < 0;
}

} // namespace faults

namespace {

// Runs `take` (a blocking lock call) on a thread of its own and waits for it
// at most `waitMs`. A waiter still blocked then is left to finish alone: if
// it gets the lock after all, it gives it back with `release` at once, so
// nobody holds a lock that its caller gave up on. `done` frees what the
// waiter used.
template <typename Take, typename Release, typename Done>
bool waitInKernel(Take take, Release release, Done done, int waitMs)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable finished;
        bool over = false;
        bool got = false;
        bool abandoned = false;
    };
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, take, release, done]() {
            const bool got = take();
            {
                const std::lock_guard<std::mutex> hold(shared->mutex);
                if (shared->abandoned) {
                    if (got)
                        release();
                } else {
                    shared->over = true;
                    shared->got = got;
                }
            }
            done();
            shared->finished.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        done();
        return false;
    }
    std::unique_lock<std::mutex> hold(shared->mutex);
    if (!shared->finished.wait_for(hold, std::chrono::milliseconds(waitMs), [&shared]() { return shared->over; })) {
        shared->abandoned = true;
        return false;
    }
    return shared->got;
}

} // namespace

std::string pathText(const std::filesystem::path &path)
{
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception &) {
        return "(a path that cannot be shown)";
    }
}

OsFile::OsFile(OsFile &&other) noexcept { *this = std::move(other); }

OsFile &OsFile::operator=(OsFile &&other) noexcept
{
    if (this != &other) {
        close();
#ifdef _WIN32
        m_handle = other.m_handle;
        other.m_handle = nullptr;
#else
        m_fd = other.m_fd;
        other.m_fd = -1;
#endif
    }
    return *this;
}

OsFile::~OsFile()
{
    // Nobody hears a failure here: a close that must be checked is an
    // explicit close(), and only that one can be made to fail on purpose.
    if (isOpen()) {
        faults::Suspend quiet;
        close();
    }
}

#ifdef _WIN32

namespace {
OVERLAPPED at(std::uint64_t offset)
{
    OVERLAPPED ov = {};
    ov.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return ov;
}

// Below this many characters every file call takes a path as it is: a
// folder's limit (MAX_PATH less room for an 8.3 name).
constexpr std::size_t kPlainPathUnits = MAX_PATH - 12;

// How long a rename over a file that something has open is tried again: a
// virus scanner, the search indexer or another copy of the program reading
// the settings holds a file for a moment, and Windows refuses to rename over
// a file open in any way. A spreadsheet program keeps its file open, and
// that failure is reported after this wait.
constexpr auto kRenameRetryTime = std::chrono::milliseconds(1000);
constexpr auto kRenameRetryPause = std::chrono::milliseconds(20);
} // namespace

std::filesystem::path osPath(const std::filesystem::path &path)
{
    const std::wstring &given = path.native();
    if (given.starts_with(L"\\\\?\\") || given.starts_with(L"\\\\.\\"))
        return path;
    // A relative path may become long with the current folder before it.
    if (given.size() < kPlainPathUnits && path.is_absolute())
        return path;
    // The system's own clean-up of a path ("/", ".", "..", a share's name),
    // which the prefix would turn off.
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return path;
    full.resize(length);
    if (full.size() < kPlainPathUnits || full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return path;
    if (full.starts_with(L"\\\\"))
        return std::filesystem::path(L"\\\\?\\UNC\\" + full.substr(2));
    return std::filesystem::path(L"\\\\?\\" + full);
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> names;
    WIN32_FIND_DATAW found;
    const std::filesystem::path pattern = osPath(folder / L"*");
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool OsFile::open(const std::filesystem::path &path, Mode mode)
{
    close();
    if (faults::shouldFail(faults::Op::Open))
        return false;
    const DWORD access = mode == Mode::ReadOnly ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
    const DWORD disposition = mode == Mode::ReadWrite         ? OPEN_ALWAYS
                              : mode == Mode::CreateExclusive ? CREATE_NEW
                                                              : OPEN_EXISTING;
    HANDLE h = CreateFileW(osPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Only files on a disk: in any folder, names such as NUL.rnt or COM1 are
    // devices on Windows, and records written there would be lost.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return false;
    }
    m_handle = h;
    return true;
}

bool OsFile::isOpen() const { return m_handle != nullptr; }

bool OsFile::readAt(std::uint64_t offset, void *data, std::size_t length)
{
    return readSome(offset, data, length) == static_cast<std::int64_t>(length);
}

std::int64_t OsFile::readSome(std::uint64_t offset, void *data, std::size_t length)
{
    if (!m_handle || faults::shouldFail(faults::Op::Read))
        return -1;
    auto *out = static_cast<char *>(data);
    std::size_t done = 0;
    while (done < length) {
        OVERLAPPED ov = at(offset + done);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(static_cast<HANDLE>(m_handle), out + done, chunk, &got, &ov))
            return GetLastError() == ERROR_HANDLE_EOF ? static_cast<std::int64_t>(done) : -1;
        if (got == 0)
            break;
        done += got;
    }
    return static_cast<std::int64_t>(done);
}

bool OsFile::writeAt(std::uint64_t offset, const void *data, std::size_t length)
{
    if (!m_handle || faults::shouldFail(faults::Op::Write))
        return false;
    const auto *in = static_cast<const char *>(data);
    std::size_t done = 0;
    while (done < length) {
        OVERLAPPED ov = at(offset + done);
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(static_cast<HANDLE>(m_handle), in + done, chunk, &put, &ov) || put == 0)
            return false;
        done += put;
    }
    return true;
}

bool OsFile::size(std::uint64_t &bytes) const
{
    LARGE_INTEGER s;
    if (!m_handle || !GetFileSizeEx(static_cast<HANDLE>(m_handle), &s))
        return false;
    bytes = static_cast<std::uint64_t>(s.QuadPart);
    return true;
}

bool OsFile::truncate(std::uint64_t bytes)
{
    if (!m_handle || faults::shouldFail(faults::Op::Truncate))
        return false;
    FILE_END_OF_FILE_INFO info;
    info.EndOfFile.QuadPart = static_cast<LONGLONG>(bytes);
    return SetFileInformationByHandle(static_cast<HANDLE>(m_handle), FileEndOfFileInfo, &info, sizeof info);
}

bool OsFile::sync()
{
    if (!m_handle || faults::shouldFail(faults::Op::Sync))
        return false;
    return FlushFileBuffers(static_cast<HANDLE>(m_handle));
}

bool OsFile::lockExclusive(int waitMs)
{
    if (!m_handle || faults::shouldFail(faults::Op::Lock))
        return false;
    const HANDLE h = static_cast<HANDLE>(m_handle);
    OVERLAPPED now = {};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &now))
        return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION || waitMs <= 0)
        return false;
    // A lock belongs to the file object, which a duplicated handle shares:
    // the waiter blocks in the kernel and is served as soon as the holder
    // lets go.
    HANDLE waiter = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &waiter, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return false;
    const bool got = waitInKernel(
        [waiter]() {
            OVERLAPPED ov = {};
            return LockFileEx(waiter, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov) != 0;
        },
        [waiter]() {
            OVERLAPPED ov = {};
            UnlockFileEx(waiter, 0, MAXDWORD, MAXDWORD, &ov);
        },
        [waiter]() { CloseHandle(waiter); }, waitMs);
    if (!got)
        close(); // the late waiter may still take the lock: this file is done with it
    return got;
}

bool OsFile::close()
{
    if (!m_handle)
        return true;
    HANDLE h = static_cast<HANDLE>(m_handle);
    m_handle = nullptr;
    const bool closed = CloseHandle(h);
    return closed && !faults::shouldFail(faults::Op::Close);
}

bool renameReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    if (faults::shouldFail(faults::Op::Rename))
        return false;
    const std::filesystem::path source = osPath(from), target = osPath(to);
    const auto deadline = std::chrono::steady_clock::now() + kRenameRetryTime;
    for (;;) {
        if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        const bool held =
            error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        if (!held || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kRenameRetryPause);
    }
}

// A rename with MOVEFILE_WRITE_THROUGH is already on the disk.
bool syncFolder(const std::filesystem::path &) { return !faults::shouldFail(faults::Op::Sync); }

bool removeFile(const std::filesystem::path &path)
{
    return DeleteFileW(osPath(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool processAlive(unsigned long pid)
{
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

unsigned long currentProcessId() { return GetCurrentProcessId(); }

#else

std::filesystem::path osPath(const std::filesystem::path &path) { return path; }

std::vector<std::filesystem::path> filesIn(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return names;
    for (const std::filesystem::directory_entry &entry : it) {
        std::error_code entryError;
        if (entry.is_regular_file(entryError))
            names.push_back(entry.path().filename());
    }
    return names;
}

bool OsFile::open(const std::filesystem::path &path, Mode mode)
{
    close();
    if (faults::shouldFail(faults::Op::Open))
        return false;
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
    case Mode::ReadOnly:
        flags |= O_RDONLY;
        break;
    case Mode::CreateExclusive:
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool OsFile::isOpen() const { return m_fd >= 0; }

bool OsFile::readAt(std::uint64_t offset, void *data, std::size_t length)
{
    return readSome(offset, data, length) == static_cast<std::int64_t>(length);
}

std::int64_t OsFile::readSome(std::uint64_t offset, void *data, std::size_t length)
{
    if (m_fd < 0 || faults::shouldFail(faults::Op::Read))
        return -1;
    auto *out = static_cast<char *>(data);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

bool OsFile::writeAt(std::uint64_t offset, const void *data, std::size_t length)
{
    if (m_fd < 0 || faults::shouldFail(faults::Op::Write))
        return false;
    const auto *in = static_cast<const char *>(data);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(m_fd, in + done, length - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool OsFile::size(std::uint64_t &bytes) const
{
    struct stat st {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return false;
    bytes = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool OsFile::truncate(std::uint64_t bytes)
{
    if (m_fd < 0 || faults::shouldFail(faults::Op::Truncate))
        return false;
    int result;
    do {
        result = ::ftruncate(m_fd, static_cast<off_t>(bytes));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool OsFile::sync()
{
    if (m_fd < 0 || faults::shouldFail(faults::Op::Sync))
        return false;
    return ::fsync(m_fd) == 0;
}

bool OsFile::lockExclusive(int waitMs)
{
    if (m_fd < 0 || faults::shouldFail(faults::Op::Lock))
        return false;
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EWOULDBLOCK || waitMs <= 0)
        return false;
    // The waiter sleeps in the kernel, so it is woken the moment the holder
    // lets go instead of finding the lock taken again at every poll.
    const int waiter = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (waiter < 0)
        return false;
    const bool got = waitInKernel(
        [waiter]() {
            int r;
            do {
                r = ::flock(waiter, LOCK_EX);
            } while (r != 0 && errno == EINTR);
            return r == 0;
        },
        [waiter]() { ::flock(waiter, LOCK_UN); }, [waiter]() { ::close(waiter); }, waitMs);
    if (!got)
        close(); // the late waiter may still take the lock: this file is done with it
    return got;
}

bool OsFile::close()
{
    if (m_fd < 0)
        return true;
    const int fd = m_fd;
    m_fd = -1;
    // Closing also releases the lock. A close interrupted by a signal has
    // still closed the descriptor on Linux: it must not be retried.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    return closed && !faults::shouldFail(faults::Op::Close);
}

bool renameReplacing(const std::filesystem::path &from, const std::filesystem::path &to)
{
    if (faults::shouldFail(faults::Op::Rename))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool syncFolder(const std::filesystem::path &folder)
{
    if (faults::shouldFail(faults::Op::Sync))
        return false;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool removeFile(const std::filesystem::path &path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

bool processAlive(unsigned long pid)
{
    if (pid == 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

unsigned long currentProcessId() { return static_cast<unsigned long>(::getpid()); }

#endif

} // namespace records
