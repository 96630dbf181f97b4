// This test program in a helper role, started by the tests as a second
// process:
//
//   --helper lock <file>          takes the file layer's lock on <file>
//   --helper record <file>        opens <file> as a client record file, as a
//                                 save does, and holds it
//   --helper open <file> <share>  opens <file> for reading the way another
//                                 program (a spreadsheet) does, sharing it
//                                 for r, rw, rwd or none
//
// It says "held" (or "failed <reason>") on its standard output, holds until
// a line arrives on its standard input, lets go and says "released".

#include "records/osfile.h"
#include "records/recordfile.h"
#include "records/recordfiles.h"
#include "support.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

namespace wintest {

namespace {

void say(const std::string &line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void holdUntilTold()
{
    std::string line;
    std::getline(std::cin, line);
}

DWORD shareFlags(const std::wstring &share)
{
    if (share == L"r")
        return FILE_SHARE_READ;
    if (share == L"rw")
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (share == L"rwd")
        return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return 0;
}

} // namespace

int helperMain()
{
    // The narrow arguments are in the system's code page; a path may hold
    // letters that it lacks.
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 4) {
        say("failed usage");
        return 64;
    }
    const std::wstring role = arguments[2];
    const std::filesystem::path file = arguments[3];
    const std::wstring option = count > 4 ? arguments[4] : L"";
    LocalFree(arguments);

    if (role == L"lock") {
        records::OsFile held;
        if (!held.open(file, records::OsFile::Mode::ReadWrite) || !held.lockExclusive(0)) {
            say("failed lock");
            return 1;
        }
        say("held");
        holdUntilTold();
        held.close();
    } else if (role == L"record") {
        try {
            auto held = std::make_unique<records::RecordFile>(file, records::kClientRecordLength);
            say("held");
            holdUntilTold();
            held->close();
        } catch (const records::RecordFileError &e) {
            say(std::string("failed ") + e.what());
            return 1;
        }
    } else if (role == L"open") {
        HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, shareFlags(option), nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            say("failed open " + std::to_string(GetLastError()));
            return 1;
        }
        say("held");
        holdUntilTold();
        CloseHandle(h);
    } else {
        say("failed role");
        return 64;
    }
    say("released");
    return 0;
}

} // namespace wintest
