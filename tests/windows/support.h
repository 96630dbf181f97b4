#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the Windows tests share: temporary folders, the data folder under the
// common application data folder, and other processes (this program in a
// helper role, or the durability writer) with pipes on their standard
// input and output. Plain Windows calls, no Qt.

namespace wintest {

// The folder of this test program; the durability writer lies beside it.
std::filesystem::path programFolder();
std::filesystem::path workerProgram();

// Text of a path as UTF-8, and back; only for names and messages.
std::string utf8(const std::filesystem::path &path);
std::filesystem::path fromUtf8(std::string_view text);

// A fresh folder in the temporary folder, removed with everything in it
// when the object goes.
class TempFolder final
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The program's data folder, emptied for a test and removed after it. It is
// the real one of this Windows installation (for Wine, the one of the test
// prefix), so the guard refuses a folder that it did not make itself: it
// marks the folders it makes and touches no other.
class DataFolderGuard final
{
public:
    DataFolderGuard();
    ~DataFolderGuard();
    DataFolderGuard(const DataFolderGuard &) = delete;
    DataFolderGuard &operator=(const DataFolderGuard &) = delete;
    // False when an existing data folder is not the tests' own.
    bool usable() const { return m_usable; }
    const std::filesystem::path &path() const { return m_path; }

private:
    void empty();
    std::filesystem::path m_path;
    bool m_usable = false;
};

// Whole-file reads and writes with the system's calls directly, as another
// program would make them; both take paths of any length.
std::string readAll(const std::filesystem::path &file);
bool writeAll(const std::filesystem::path &file, std::string_view bytes);
bool exists(const std::filesystem::path &path);
// The names in `folder` of the program's temporary files.
std::vector<std::string> temporaries(const std::filesystem::path &folder);

// A running program with pipes on its standard input and output; its
// standard error is this program's. Terminated, if still running, when the
// object goes.
class Child final
{
public:
    Child(const std::filesystem::path &program, const std::vector<std::wstring> &arguments);
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return m_process != nullptr; }
    unsigned long processId() const { return m_pid; }
    // Everything read from its standard output so far.
    const std::string &output() const { return m_output; }
    // Reads until the output holds `count` whole lines equal to `line`, the
    // program ends or `waitMs` runs out; whether the lines came.
    bool waitForLines(std::string_view line, int count, int waitMs);
    // Reads whatever is on the pipe without waiting.
    void poll();
    bool sendLine(std::string_view line);
    // TerminateProcess: no handler, no clean-up, no flushing.
    void terminate();
    // Waits for the end and reads the rest of the output; whether it ended.
    bool waitForExit(int waitMs);
    unsigned long exitCode() const;
    bool running() const;

private:
    void *m_process = nullptr;
    void *m_input = nullptr;
    void *m_outputPipe = nullptr;
    unsigned long m_pid = 0;
    std::string m_output;
};

// This program in a helper role (see helper.cpp).
std::vector<std::wstring> helperArguments(std::wstring_view role, const std::filesystem::path &file,
                                          std::wstring_view option = {});
int helperMain();

// CARVELLO_DURABILITY_SEED when set, else a fresh seed, printed once.
std::uint64_t masterSeed();
// CARVELLO_DURABILITY_ROUNDS when set, else `normal`.
int rounds(int normal);

} // namespace wintest
