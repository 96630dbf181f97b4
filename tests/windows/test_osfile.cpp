/*
 * Drives OsFile against real files in a temporary folder, each test case opening, writing,
 * reading, sizing and closing through one object and checking the results with plain Windows or
 * standard-library calls. The offsets test reuses one file name, removing it before each row so
 * the size it reads back is set by that row alone. Files whose end lies past 64 MiB are first made
 * sparse through a separate handle, before OsFile opens them. The same OsFile is reopened after
 * close in several cases.
 */
#include "records/osfile.h"
#include "support.h"

#include <cstdint>
#include <doctest.h>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>

// The file layer's Windows calls: whole transfers at any 64-bit offset,
// sizes, cutting, the three ways of opening, and only regular files.

using records::OsFile;

namespace {

// Byte k is (k*131 + seed*7 + k/512) mod 256; without the k/512 term the bytes would repeat every
// 256 positions, so a transfer shifted by a multiple of 256 could still compare equal.
std::string pattern(std::size_t length, unsigned seed)
{
    std::string out(length, '\0');
    for (std::size_t k = 0; k < length; ++k)
        out[k] = static_cast<char>((k * 131 + seed * 7 + (k >> 9)) & 0xFF);
    return out;
}

// Makes a file sparse so that a write far out does not fill the disk on
// Windows itself; Wine's files are sparse anyway.
bool makeSparse(const std::filesystem::path &file)
{
    // OPEN_ALWAYS creates the file when it is missing, so this can run before OsFile has ever
    // opened it.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    // A file system that refuses sparse files makes this false, and the REQUIRE at the caller
    // stops the row.
    const bool sparse = DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    CloseHandle(h);
    return sparse;
}

} // namespace

TEST_SUITE("osfile")
{
    TEST_CASE("reads and writes whole lengths at any offset")
    {
        const std::uint64_t kFourGiB = std::uint64_t(1) << 32;
        struct Row {
            const char *name;
            std::uint64_t offset;
            std::size_t length;
        };
        // clang-format off
        const Row rows[] = {
            {"at the start",                       0,                 4603},
            {"inside the first 4 KiB page",        1000,              200},
            {"across a page",                      4096 - 7,          4603},
            {"a block larger than one read",       12345,             3u << 20},
            {"just below 4 GiB",                   kFourGiB - 4603,   4603},
            {"across the 4 GiB boundary",          kFourGiB - 100,    4603},
            {"beyond 4 GiB",                       5 * kFourGiB + 17, 4603},
        };
        // clang-format on
        wintest::TempFolder folder;
        for (const Row &row : rows) {
            INFO(std::string(row.name));
            const std::filesystem::path file = folder.path() / L"offsets.bin";
            std::filesystem::remove(file);
            // Only the rows at or past 4 GiB end beyond 64 MiB; the 3 MiB block at 12345 ends well
            // below and is written dense.
            if (row.offset + row.length > std::uint64_t(64) << 20)
                REQUIRE(makeSparse(file));
            // The offset is cut to unsigned, so for the row at 5*4 GiB+17 the seed is 17 with a
            // 32-bit unsigned.
            const std::string bytes = pattern(row.length, static_cast<unsigned>(row.offset));
            OsFile f;
            REQUIRE(f.open(file, OsFile::Mode::ReadWrite));
            REQUIRE(f.writeAt(row.offset, bytes.data(), bytes.size()));
            std::uint64_t size = 0;
            REQUIRE(f.size(size));
            // The file was removed before this row, so its size is exactly where the written block
            // ends.
            CHECK(size == row.offset + row.length);

            std::string back(row.length, '\0');
            REQUIRE(f.readAt(row.offset, back.data(), back.size()));
            CHECK(back == bytes);
            // What lies before the written bytes reads as zeros.
            if (row.offset >= 8) {
                char before[8] = {1, 1, 1, 1, 1, 1, 1, 1};
                REQUIRE(f.readAt(row.offset - 8, before, sizeof before));
                CHECK(std::string(before, 8) == std::string(8, '\0'));
            }
            // A whole read past the end fails; a partial one says how much.
            std::string tail(row.length + 10, '\0');
            // Only row.length bytes exist from row.offset on, so asking for ten more must fail as
            // a whole read.
            CHECK_FALSE(f.readAt(row.offset, tail.data(), tail.size()));
            CHECK(f.readSome(row.offset, tail.data(), tail.size()) == std::int64_t(row.length));
            // At the end and far past it, readSome gives 0 rather than an error.
            CHECK(f.readSome(size, tail.data(), 10) == 0);
            CHECK(f.readSome(size + 4096, tail.data(), 10) == 0);
            REQUIRE(f.sync());
            REQUIRE(f.close());
            std::filesystem::remove(file);
        }
    }

    TEST_CASE("sizes: cut and grown at 64-bit lengths")
    {
        wintest::TempFolder folder;
        const std::filesystem::path file = folder.path() / L"size.bin";
        // Made sparse before the grow to just over 4 GiB, so the grow reserves no disk space.
        REQUIRE(makeSparse(file));
        OsFile f;
        REQUIRE(f.open(file, OsFile::Mode::ReadWrite));
        const std::string bytes = pattern(10000, 3);
        REQUIRE(f.writeAt(0, bytes.data(), bytes.size()));
        // Cut down, then grown past the 32-bit limit, then cut to nothing, each size read back at
        // once.
        for (const std::uint64_t length : {std::uint64_t(4603), (std::uint64_t(1) << 32) + 9, std::uint64_t(0)}) {
            CAPTURE(length);
            REQUIRE(f.truncate(length));
            // Starting at 1 keeps a size() that leaves its argument alone from passing the zero
            // row.
            std::uint64_t size = 1;
            REQUIRE(f.size(size));
            CHECK(size == length);
        }
        // After the cut to zero, 100 bytes are written and cut to 60: the 60 kept must be the
        // first ones written.
        REQUIRE(f.writeAt(0, bytes.data(), 100));
        REQUIRE(f.truncate(60));
        std::string back(60, '\0');
        REQUIRE(f.readAt(0, back.data(), 60));
        CHECK(back == bytes.substr(0, 60));
        REQUIRE(f.close());
    }

    TEST_CASE("the three ways of opening")
    {
        wintest::TempFolder folder;
        const std::filesystem::path file = folder.path() / L"modes.bin";
        OsFile f;
        // A read-only open of a missing file fails without creating it, as the next check shows.
        CHECK_FALSE(f.open(file, OsFile::Mode::ReadOnly)); // missing
        CHECK_FALSE(wintest::exists(file));
        REQUIRE(f.open(file, OsFile::Mode::CreateExclusive));
        REQUIRE(f.writeAt(0, "abc", 3));
        REQUIRE(f.close());
        CHECK_FALSE(f.open(file, OsFile::Mode::CreateExclusive)); // exists
        REQUIRE(f.open(file, OsFile::Mode::ReadWrite));           // never truncates
        std::uint64_t size = 0;
        REQUIRE(f.size(size));
        CHECK(size == 3);
        REQUIRE(f.close());
        REQUIRE(f.open(file, OsFile::Mode::ReadOnly));
        // Writing and cutting are refused on a read-only handle, and the content stays "abc".
        CHECK_FALSE(f.writeAt(0, "x", 1));
        CHECK_FALSE(f.truncate(0));
        REQUIRE(f.close());
        CHECK(wintest::readAll(file) == "abc");
        // ReadWrite creates a missing file, and the closed object can be reused for it.
        REQUIRE(f.open(folder.path() / L"new.bin", OsFile::Mode::ReadWrite)); // created empty
        REQUIRE(f.size(size));
        CHECK(size == 0);
    }

    TEST_CASE("only regular files open")
    {
        // A folder, and names that Windows takes for devices in any folder:
        // a record file called NUL.rnt must not swallow the records.
        wintest::TempFolder folder;
        std::filesystem::create_directory(folder.path() / L"sub");
        // Device names are caught with an extension and in any letter case, and the folder is
        // refused as well.
        for (const wchar_t *name : {L"sub", L"NUL", L"NUL.rnt", L"CON", L"con.Pro", L"COM1", L"AUX.ini"}) {
            INFO(wintest::utf8(name));
            for (const OsFile::Mode mode : {OsFile::Mode::ReadWrite, OsFile::Mode::ReadOnly}) {
                OsFile f;
                CHECK_FALSE(f.open(folder.path() / name, mode));
                CHECK_FALSE(f.isOpen());
            }
        }
    }

    TEST_CASE("a moved file object keeps its handle, the moved-from one has none")
    {
        wintest::TempFolder folder;
        OsFile a;
        REQUIRE(a.open(folder.path() / L"moved.bin", OsFile::Mode::ReadWrite));
        // The moved-to object takes the open handle; the moved-from one reports not open.
        OsFile b(std::move(a));
        CHECK_FALSE(a.isOpen());
        REQUIRE(b.isOpen());
        CHECK(b.writeAt(0, "z", 1));
        CHECK(b.close());
        CHECK(wintest::readAll(folder.path() / L"moved.bin") == "z");
    }
}
