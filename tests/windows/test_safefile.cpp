#include "records/osfile.h"
#include "records/safefile.h"
#include "support.h"

#include <chrono>
#include <doctest.h>
#include <future>
#include <string>
#include <thread>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The safe writer on Windows: a file replaced while another program holds
// it open (a spreadsheet program showing the last export), the temporary
// files' names and the clean-up of a killed writer's leftovers.

namespace {

std::filesystem::path testProgram() { return wintest::programFolder() / L"carvello_windows_tests.exe"; }

} // namespace

TEST_SUITE("safefile")
{
    TEST_CASE("a file that another program holds open is not replaced, and the old one stays whole")
    {
        struct Row {
            const wchar_t *share;
            const char *who;
            bool mayReplace; // Windows lets the rename through only when the holder shares deleting
        };
        // clang-format off
        const Row rows[] = {
            {L"none", "a program that shares nothing",                false},
            {L"r",    "a spreadsheet program, sharing reading",       false},
            {L"rw",   "a program sharing reading and writing",        false},
            {L"rwd",  "a program sharing reading, writing, deleting", true},
        };
        // clang-format on
        for (const Row &row : rows) {
            INFO(std::string(row.who));
            wintest::TempFolder folder;
            const std::filesystem::path target = folder.path() / L"Clients_Database.xls";
            const std::string old(300000, 'o');
            REQUIRE(records::replaceFile(target, old));

            wintest::Child holder(testProgram(), wintest::helperArguments(L"open", target, row.share));
            REQUIRE(holder.waitForLines("held", 1, 30000));
            const bool replaced = records::replaceFile(target, "new export");
            const bool copied = !replaced && records::replaceFileWithCopy(target, target);
            if (!row.mayReplace)
                CHECK_FALSE(replaced);
            CHECK_FALSE(copied);
            CHECK(wintest::temporaries(folder.path()).empty());
            MESSAGE(std::string(row.who) << ": " << std::string(replaced ? "replaced" : "refused"));

            // Once the program lets go: a reported failure left the old file
            // as it was; a success (a Windows that renames over a file shared
            // for deleting) the new one. And the same write now goes through.
            REQUIRE(holder.sendLine("go"));
            REQUIRE(holder.waitForExit(30000));
            CHECK((wintest::readAll(target) == (replaced ? std::string("new export") : old)));
            CHECK(records::replaceFile(target, "newer export"));
            CHECK(wintest::readAll(target) == "newer export");
            CHECK(wintest::temporaries(folder.path()).empty());
        }
    }

    TEST_CASE("a file read for a moment by another program is replaced once it is let go")
    {
        // Another copy of the program reading the settings, a virus scanner or
        // the search indexer looking at a new file: Windows refuses a rename
        // over a file open in any way, but only for that moment.
        wintest::TempFolder folder;
        const std::filesystem::path target = folder.path() / L"Drivora_Settings.ini";
        const std::string old = "[Rental Company]\r\nLine 1=old\r\n";
        const std::string updated = "[Rental Company]\r\nLine 1=new\r\n";
        REQUIRE(records::replaceFile(target, old));
        // The reader holds the file for a moment, as a read does, and lets go
        // while the writer is at it.
        wintest::Child reader(testProgram(), wintest::helperArguments(L"open", target, L"rwd"));
        REQUIRE(reader.waitForLines("held", 1, 30000));
        auto release = std::async(std::launch::async, [&reader]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            reader.sendLine("go");
        });
        const bool replaced = records::replaceFile(target, updated);
        release.get();
        CHECK(replaced);
        REQUIRE(reader.waitForExit(30000));
        CHECK(wintest::readAll(target) == (replaced ? updated : old));
        CHECK(wintest::temporaries(folder.path()).empty());
    }

    TEST_CASE("leftovers of a writer that is gone are removed, nothing else")
    {
        wintest::TempFolder folder;
        // A process that has ended gives an id that no running writer has.
        unsigned long gone = 0;
        {
            wintest::Child ended(testProgram(), {L"--helper"});
            REQUIRE(ended.waitForExit(30000));
            gone = ended.processId();
        }
        const std::string mine = std::to_string(records::currentProcessId());
        const std::string dead = std::to_string(gone);
        struct Row {
            std::wstring name;
            bool temporary; // of the program's form
            bool removed;
        };
        // Names differ in more than case: Windows takes names that differ
        // only in case for one.
        const std::wstring deadW(dead.begin(), dead.end()), mineW(mine.begin(), mine.end());
        const Row rows[] = {
            {L"Logo.bmp.~carvello-" + deadW + L"-0123456789abcdef.tmp", true, true},
            {L"Citt\u00e0 \u0141\u00f3d\u017a.pdf.~carvello-" + deadW + L"-fedcba9876543210.tmp", true, true},
            {L"Logo.bmp.~carvello-" + mineW + L"-1123456789abcdef.tmp", true, false}, // being written now
            {L"Logo.bmp.~carvello-" + deadW + L"-2123456789ABCDEF.tmp", false, false},
            {L"Logo.bmp.~carvello-" + deadW + L"-3123456789abcdef.TMP", false, false},
            {L"Logo.bmp.~carvello-" + deadW + L"-4123456789abcde.tmp", false, false},
            {L"Logo.bmp", false, false},
            {L"\u6771\u4eac.tmp", false, false},
        };
        for (const Row &row : rows)
            REQUIRE(wintest::writeAll(folder.path() / row.name, "x"));
        CHECK(records::removeStaleTemporaries(folder.path()) == 2);
        for (const Row &row : rows) {
            INFO(wintest::utf8(row.name));
            CHECK(wintest::exists(folder.path() / row.name) == !row.removed);
            CHECK(records::isTemporaryName(row.name) == row.temporary);
        }
    }

    TEST_CASE("a temporary file beside a target with a long name stays within the name limit")
    {
        wintest::TempFolder folder;
        const std::filesystem::path target = folder.path() / (std::wstring(240, L'e') + L".pdf");
        REQUIRE(records::replaceFile(target, "first"));
        REQUIRE(records::replaceFile(target, "second"));
        CHECK(wintest::readAll(target) == "second");
        CHECK(wintest::temporaries(folder.path()).empty());
    }
}
