/*
 * Gives the Windows tests direct system calls in place of the program's own: file reads, writes,
 * listing and tree removal through the extended-length path prefix, a randomly named temporary
 * folder, and a data folder guard that removes only what it marked. Child starts a process with
 * anonymous pipes on its standard input and output; tests then alternate sendLine and
 * waitForLines, which polls the output pipe without blocking into m_output, and waitForExit drains
 * the rest once the process has ended. masterSeed and rounds read environment overrides so that
 * durability runs can be repeated.
 */
#include "support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <system_error>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace wintest {

namespace {

// The extended-length form of an absolute path, written here rather than
// taken from the program, so that the tests reach long paths on their own.
std::wstring extended(const std::filesystem::path &path)
{
    // make_preferred turns forward slashes into backslashes and lexically_normal drops "." and
    // ".." parts, because the system does not normalise a path given in the extended form; for
    // example C:/a/./b becomes \\?\C:\a\b.
    std::wstring text = std::filesystem::path(path).make_preferred().lexically_normal().native();
    // The prefix only applies to absolute paths, so relative paths and text that already has it
    // are returned unchanged.
    if (text.starts_with(L"\\\\?\\") || !path.is_absolute())
        return text;
    // A UNC path loses its two leading backslashes: \\server\share\x becomes
    // \\?\UNC\server\share\x.
    if (text.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + text.substr(2);
    return L"\\\\?\\" + text;
}

std::wstring quoted(const std::wstring &argument)
{
    // The quoting CommandLineToArgvW undoes: backslashes only double before
    // a quote, and the arguments here hold no quotes of their own.
    std::wstring out = L"\"" + argument;
    std::size_t trailing = 0;
    while (trailing < argument.size() && argument[argument.size() - 1 - trailing] == L'\\')
        ++trailing;
    out.append(trailing, L'\\');
    return out + L"\"";
}

// The names in a folder, with the system's listing: the standard library's
// does not take the extended-length form.
std::vector<std::wstring> namesIn(const std::filesystem::path &folder, bool folders)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    // A missing or unreadable folder gives an empty list rather than an error, so removeTree on a
    // missing folder does nothing.
    HANDLE search = FindFirstFileW((extended(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = found.cFileName;
        // In a do-while, continue jumps to the condition, so FindNextFileW still moves past these
        // entries.
        if (name == L"." || name == L"..")
            continue;
        // A link to a folder is removed, never followed.
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                              && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
        // A link to a folder counts as not a folder here, so it lands in the list of files.
        if (isFolder == folders)
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void removeTree(const std::filesystem::path &folder)
{
    // Subfolders are removed first, so the folder is empty by the time RemoveDirectoryW runs;
    // failed deletions are not reported and leave those entries in place.
    for (const std::wstring &name : namesIn(folder, true))
        removeTree(folder / name);
    for (const std::wstring &name : namesIn(folder, false))
        DeleteFileW(extended(folder / name).c_str());
    RemoveDirectoryW(extended(folder).c_str());
}

// Name of the file whose presence in an existing data folder lets DataFolderGuard treat that
// folder as its own.
constexpr const wchar_t *kMarker = L".carvello-windows-tests";

} // namespace

std::filesystem::path programFolder()
{
    // 32768 wide characters is the longest extended-length path; the call returns the count copied
    // without the terminator, and 0 on failure, which leaves an empty path.
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    return std::filesystem::path(buffer).parent_path();
}

std::filesystem::path workerProgram() { return programFolder() / L"durability_worker.exe"; }

std::string utf8(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path fromUtf8(std::string_view text)
{
    // Going through u8string makes the path decode the bytes as UTF-8 rather than in the system's
    // code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

TempFolder::TempFolder()
{
    std::random_device device;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / (L"carvello-test-" + std::to_wstring(device()));
        std::error_code ec;
        // create_directory returns false when the name already exists, so the loop draws another
        // number.
        if (std::filesystem::create_directory(m_path, ec))
            break;
    }
}

TempFolder::~TempFolder() { removeTree(m_path); }

DataFolderGuard::DataFolderGuard()
{
    wchar_t buffer[MAX_PATH] = {};
    // Asked with another call than the program's own, so that the tests do
    // not take the program's answer on trust.
    if (GetEnvironmentVariableW(L"ProgramData", buffer, MAX_PATH) == 0)
        return;
    m_path = std::filesystem::path(buffer) / L"Drivora";
    std::error_code ec;
    // An existing folder without the marker belongs to someone else; the guard stays unusable and
    // leaves it untouched. A missing folder, or one that has the marker, goes on.
    if (std::filesystem::exists(m_path, ec) && !std::filesystem::exists(m_path / kMarker, ec))
        return;
    m_usable = true;
    empty();
}

DataFolderGuard::~DataFolderGuard()
{
    if (m_usable)
        removeTree(m_path);
}

void DataFolderGuard::empty()
{
    // The folder is remade holding only the marker, so a later guard still recognises it even if
    // this guard's destructor never runs.
    removeTree(m_path);
    std::error_code ec;
    std::filesystem::create_directories(m_path, ec);
    writeAll(m_path / kMarker, "made by the Windows tests of the record core; removed by them\r\n");
}

std::string readAll(const std::filesystem::path &file)
{
    // Sharing read, write and delete lets this open a file that another handle holds; a file that
    // cannot be opened reads as an empty string.
    HANDLE h = CreateFileW(extended(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::string content;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0)
        content.append(block, got);
    CloseHandle(h);
    return content;
}

bool writeAll(const std::filesystem::path &file, std::string_view bytes)
{
    // CREATE_ALWAYS creates the file or truncates it.
    HANDLE h = CreateFileW(extended(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
    // CloseHandle is evaluated first, so the handle is closed even after a failed or short write.
    return CloseHandle(h) && ok;
}

bool exists(const std::filesystem::path &path)
{
    return GetFileAttributesW(extended(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> temporaries(const std::filesystem::path &folder)
{
    // Matches names ending in ".~" plus a fixed prefix, a decimal number of one to ten digits
    // without a leading zero, a dash, sixteen lowercase hex digits and ".tmp"; regex_search allows
    // any text before that.
    static const std::regex temporary("\\.~carvello-[1-9][0-9]{0,9}-[0-9a-f]{16}\\.tmp$");
    std::vector<std::string> found;
    for (const std::wstring &name : namesIn(folder, false)) {
        const std::string text = utf8(name);
        if (std::regex_search(text, temporary))
            found.push_back(text);
    }
    return found;
}

Child::Child(const std::filesystem::path &program, const std::vector<std::wstring> &arguments)
{
    // Both pipes are created with inheritable ends; the parent's ends lose inheritance below.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE childInput = nullptr, childOutput = nullptr;
    HANDLE input = nullptr, output = nullptr;
    // The first pipe carries the child's input, read at childInput and written at input; the
    // second carries its output, written at childOutput and read at output.
    if (!CreatePipe(&childInput, &input, &inherit, 0))
        return;
    if (!CreatePipe(&output, &childOutput, &inherit, 0)) {
        CloseHandle(childInput);
        CloseHandle(input);
        return;
    }
    // Only the child's ends are inherited.
    SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);

    // The program path is quoted as the first argument because the child splits the whole line
    // again.
    std::wstring commandLine = quoted(program.native());
    for (const std::wstring &argument : arguments)
        commandLine += L" " + quoted(argument);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    // Inheriting handles must be on for the child to receive the pipe ends named in startup.
    const BOOL created = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &info);
    // The parent closes its copies of the child's ends so that the output pipe ends when the child
    // exits and the child's input ends when input is closed.
    CloseHandle(childInput);
    CloseHandle(childOutput);
    // On failure every member stays null and started() reports false.
    if (!created) {
        CloseHandle(input);
        CloseHandle(output);
        return;
    }
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_pid = info.dwProcessId;
    m_input = input;
    m_outputPipe = output;
}

Child::~Child()
{
    // The destructor waits up to ten seconds after terminating so the process has ended before its
    // handles close.
    if (m_process && running()) {
        terminate();
        WaitForSingleObject(m_process, 10000);
    }
    for (void *h : {m_process, m_input, m_outputPipe}) {
        if (h)
            CloseHandle(h);
    }
}

void Child::poll()
{
    DWORD available = 0;
    // PeekNamedPipe reports how many bytes are waiting, and reading no more than that keeps
    // ReadFile from blocking; a broken pipe makes the peek fail and ends the loop.
    while (m_outputPipe && PeekNamedPipe(m_outputPipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char block[4096];
        DWORD got = 0;
        if (!ReadFile(m_outputPipe, block, std::min<DWORD>(available, sizeof block), &got, nullptr) || got == 0)
            return;
        m_output.append(block, got);
    }
}

bool Child::waitForLines(std::string_view line, int count, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // Only lines ended by a newline are counted, with a trailing carriage return dropped, so
    // "held\r\n" matches "held". The whole output is scanned each time, so count 2 needs two such
    // lines in everything read so far.
    auto seen = [&]() {
        int found = 0;
        std::size_t at = 0;
        for (std::size_t eol = m_output.find('\n'); eol != std::string::npos; eol = m_output.find('\n', at)) {
            std::string_view text = std::string_view(m_output).substr(at, eol - at);
            if (text.ends_with('\r'))
                text.remove_suffix(1);
            found += text == line;
            at = eol + 1;
        }
        return found;
    };
    for (;;) {
        poll();
        if (seen() >= count)
            return true;
        if (!running() || std::chrono::steady_clock::now() >= deadline) {
            // One last poll catches output written just before the child ended or the time ran
            // out.
            poll();
            return seen() >= count;
        }
        Sleep(1);
    }
}

bool Child::sendLine(std::string_view line)
{
    // The newline completes the line that the helper's getline waits for.
    const std::string text = std::string(line) + "\n";
    DWORD put = 0;
    return m_input && WriteFile(m_input, text.data(), static_cast<DWORD>(text.size()), &put, nullptr)
           && put == text.size();
}

void Child::terminate()
{
    // The child ends with exit code 9.
    if (m_process)
        TerminateProcess(m_process, 9);
}

bool Child::waitForExit(int waitMs)
{
    // On timeout, or with no process, the remaining output is not read.
    if (!m_process || WaitForSingleObject(m_process, static_cast<DWORD>(waitMs)) != WAIT_OBJECT_0)
        return false;
    // The pipe ends once every writer's end is closed, the child's with it.
    char block[4096];
    DWORD got = 0;
    while (ReadFile(m_outputPipe, block, sizeof block, &got, nullptr) && got > 0)
        m_output.append(block, got);
    return true;
}

unsigned long Child::exitCode() const
{
    // STILL_ACTIVE is returned with no process, and the system reports the same value while the
    // process is still running.
    DWORD code = STILL_ACTIVE;
    if (m_process)
        GetExitCodeProcess(m_process, &code);
    return code;
}

bool Child::running() const { return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

std::vector<std::wstring> helperArguments(std::wstring_view role, const std::filesystem::path &file,
                                          std::wstring_view option)
{
    // The child's line becomes program, --helper, role, file and option, so helperMain finds the
    // role, file and option at arguments 2, 3 and 4.
    std::vector<std::wstring> arguments = {L"--helper", std::wstring(role), file.native()};
    if (!option.empty())
        arguments.emplace_back(option);
    return arguments;
}

std::uint64_t masterSeed()
{
    // A function-local static, so the seed is chosen and printed once per process.
    static const std::uint64_t seed = [] {
        const char *set = std::getenv("CARVELLO_DURABILITY_SEED");
        std::uint64_t value = 0;
        if (set && *set) {
            // Text that is not a number parses as 0, and 0 is then used as the seed.
            value = std::strtoull(set, nullptr, 10);
        } else {
            std::random_device device;
            // Two draws are combined, the first shifted into the high 32 bits.
            value = (std::uint64_t(device()) << 32) ^ device();
        }
        std::printf("CARVELLO_DURABILITY_SEED=%llu replays this run\n", static_cast<unsigned long long>(value));
        std::fflush(stdout);
        return value;
    }();
    return seed;
}

int rounds(int normal)
{
    const char *set = std::getenv("CARVELLO_DURABILITY_ROUNDS");
    // The variable is read on every call; a value that is unset, zero, negative or not a number
    // falls back to normal.
    const int value = set ? std::atoi(set) : 0;
    return value > 0 ? value : normal;
}

} // namespace wintest
