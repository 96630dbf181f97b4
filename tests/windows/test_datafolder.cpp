/*
 * Checks where the program puts its data folder, that asking for a record file's path creates the
 * folder, and that files named in UTF-8 land under those names. Each test holds a DataFolderGuard,
 * so it runs only in a folder the tests made and removes it afterwards. The expected folder comes
 * from the shell's known-folder call, a different route from both the guard and the program.
 */
#include "decoder.h"
#include "records/browse.h"
#include "records/datafolder.h"
#include "records/layout.h"
#include "records/record.h"
#include "records/recordfiles.h"
#include "records/safefile.h"
#include "support.h"

#include <doctest.h>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

// The data folder on Windows: "Drivora" in the common application data
// folder (C:\ProgramData on a usual installation), made when first needed,
// holding every record file of the program under its own name.

namespace {

// The buffer must be freed with CoTaskMemFree whether or not the call succeeds; on failure the
// path stays empty, which the test requires against.
std::filesystem::path commonAppData()
{
    PWSTR folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &folder)))
        path = folder;
    CoTaskMemFree(folder);
    return path;
}

} // namespace

TEST_SUITE("datafolder")
{
    TEST_CASE("the data folder is Drivora in the common application data folder")
    {
        wintest::DataFolderGuard guard;
        REQUIRE_MESSAGE(guard.usable(), "the data folder exists and was not made by these tests");
        const std::filesystem::path expected = commonAppData() / L"Drivora";
        REQUIRE_FALSE(commonAppData().empty());
        CHECK(records::dataFolderPath() == expected);
        // equivalent rather than ==, because the guard's path comes from an environment variable
        // whose spelling may differ; both folders exist at this point.
        CHECK(std::filesystem::equivalent(guard.path(), expected));
        MESSAGE("data folder: " << wintest::utf8(records::dataFolderPath()));
    }

    TEST_CASE("the data folder is made when first needed and holds the record files")
    {
        wintest::DataFolderGuard guard;
        REQUIRE(guard.usable());
        // The folder is removed first so that the next call has to create it.
        std::filesystem::remove_all(guard.path());
        REQUIRE_FALSE(wintest::exists(guard.path()));
        const std::filesystem::path clients = records::clientFile().path();
        CHECK(wintest::exists(guard.path()));
        CHECK(clients == records::dataFolderPath() / L"Clients.Pro");
        CHECK(records::vehicleFile().path() == records::dataFolderPath() / L"Vehicle_Fleet.pro");
        CHECK(records::agreementYearFile("2026") == records::dataFolderPath() / L"2026.rnt");

        records::Record client(records::clientLayout());
        client.setText(0, "M\xc3\xbcller");
        // The first record saved to an empty file gets position 1, and the file then holds exactly
        // one record's bytes.
        CHECK(records::saveRecord(clients, client, "").position == 1);
        CHECK(wintest::readAll(guard.path() / L"Clients.Pro").size() == durability::kRecordBytes);
        // Names come as UTF-8 and are the same names in the folder.
        const std::filesystem::path named = records::dataFile("Citt\xc3\xa0 \xe6\x9d\xb1\xe4\xba\xac.ini");
        CHECK(named == guard.path() / L"Citt\u00e0 \u6771\u4eac.ini");
        CHECK(records::replaceFile(named, "x"));
        CHECK(wintest::exists(guard.path() / L"Citt\u00e0 \u6771\u4eac.ini"));
        // A replaced file leaves no temporary file behind in the folder.
        CHECK(wintest::temporaries(guard.path()).empty());
    }
}
