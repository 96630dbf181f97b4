#include "records/browse.h"
#include "records/layout.h"
#include "records/osfile.h"
#include "records/record.h"
#include "records/recordfile.h"
#include "records/recordfiles.h"
#include "support.h"

#include <chrono>
#include <doctest.h>
#include <future>
#include <thread>

// The lock between two running copies of the program: LockFileEx on the
// whole file, held by one process, waited for in the kernel by another,
// which is served when the holder lets go and gives up only when the time
// limit has run out.

using records::OsFile;
using Clock = std::chrono::steady_clock;

namespace {

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST_SUITE("lock")
{
    TEST_CASE("a second process waits for the lock and is served when the holder lets go")
    {
        wintest::TempFolder folder;
        const std::filesystem::path file = folder.path() / L"Clients.Pro";
        wintest::Child holder(wintest::programFolder() / L"carvello_windows_tests.exe",
                              wintest::helperArguments(L"lock", file));
        REQUIRE(holder.started());
        REQUIRE(holder.waitForLines("held", 1, 30000));

        // Let go after a while, on another thread, while this one waits.
        const auto start = Clock::now();
        auto release = std::async(std::launch::async, [&holder]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            const auto sent = Clock::now();
            holder.sendLine("go");
            return sent;
        });
        OsFile waiter;
        REQUIRE(waiter.open(file, OsFile::Mode::ReadWrite));
        const bool got = waiter.lockExclusive(20000);
        const auto served = Clock::now();
        const auto sent = release.get();
        REQUIRE(got);
        CHECK(waiter.isOpen());
        CHECK(msSince(start) >= 650); // it did wait for the holder
        // Served on the release, not at the end of the time limit.
        CHECK(std::chrono::duration_cast<std::chrono::milliseconds>(served - sent).count() < 5000);
        CHECK(holder.waitForExit(30000));
        CHECK(holder.exitCode() == 0);
        // The waiter holds it now: the lock is the file's, through any handle
        // of this file object.
        CHECK(waiter.writeAt(0, "record", 6));
        std::string back(6, '\0');
        CHECK(waiter.readAt(0, back.data(), 6));
        CHECK(back == "record");
        CHECK(waiter.close());
    }

    TEST_CASE("a wait fails only after the time limit, closes the file and leaves no lock behind")
    {
        wintest::TempFolder folder;
        const std::filesystem::path file = folder.path() / L"Clients.Pro";
        wintest::Child holder(wintest::programFolder() / L"carvello_windows_tests.exe",
                              wintest::helperArguments(L"lock", file));
        REQUIRE(holder.started());
        REQUIRE(holder.waitForLines("held", 1, 30000));

        OsFile waiter;
        REQUIRE(waiter.open(file, OsFile::Mode::ReadWrite));
        const auto start = Clock::now();
        CHECK_FALSE(waiter.lockExclusive(1500));
        CHECK(msSince(start) >= 1450);
        CHECK_FALSE(waiter.isOpen());

        // Without waiting, it fails at once.
        OsFile quick;
        REQUIRE(quick.open(file, OsFile::Mode::ReadWrite));
        const auto quickStart = Clock::now();
        CHECK_FALSE(quick.lockExclusive(0));
        CHECK(msSince(quickStart) < 1000);

        // The abandoned wait may still be served when the holder lets go; it
        // must give the lock back at once, so the next copy gets it.
        REQUIRE(holder.sendLine("go"));
        REQUIRE(holder.waitForExit(30000));
        OsFile next;
        REQUIRE(next.open(file, OsFile::Mode::ReadWrite));
        CHECK(next.lockExclusive(5000));
        CHECK(next.writeAt(0, "next", 4));
        CHECK(next.close());
    }

    TEST_CASE("a save waits for another copy's action and reports a lock held too long")
    {
        wintest::TempFolder folder;
        const std::filesystem::path file = folder.path() / L"Clients.Pro";
        records::Record record(records::clientLayout());
        record.setText(0, "Rossi");

        records::RecordFile::setLockWait(std::chrono::milliseconds(1200));
        {
            wintest::Child holder(wintest::programFolder() / L"carvello_windows_tests.exe",
                                  wintest::helperArguments(L"record", file));
            REQUIRE(holder.waitForLines("held", 1, 30000));
            const auto start = Clock::now();
            CHECK_THROWS_AS(records::saveRecord(file, record, ""), records::RecordFileError);
            CHECK(msSince(start) >= 1150);
            holder.sendLine("go");
            REQUIRE(holder.waitForExit(30000));
        }
        CHECK(records::recordCount(file, records::kClientRecordLength) == 0);

        records::RecordFile::setLockWait(std::chrono::seconds(20));
        {
            wintest::Child holder(wintest::programFolder() / L"carvello_windows_tests.exe",
                                  wintest::helperArguments(L"record", file));
            REQUIRE(holder.waitForLines("held", 1, 30000));
            auto release = std::async(std::launch::async, [&holder]() {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                holder.sendLine("go");
            });
            const records::SaveResult saved = records::saveRecord(file, record, "");
            release.get();
            CHECK(saved.outcome == records::SaveOutcome::Appended);
            CHECK(saved.position == 1);
            REQUIRE(holder.waitForExit(30000));
        }
        records::RecordFile::setLockWait(std::chrono::seconds(5));
        CHECK(records::recordCount(file, records::kClientRecordLength) == 1);
    }
}
