#include "decoder.h"
#include "records/browse.h"
#include "records/datafolder.h"
#include "records/inifile.h"
#include "records/layout.h"
#include "records/osfile.h"
#include "records/record.h"
#include "records/recordfile.h"
#include "records/safefile.h"
#include "support.h"

#include <chrono>
#include <doctest.h>
#include <optional>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Paths as Windows has them: UTF-16, with letters of any script, and longer
// than the 260 characters of MAX_PATH (an attachment may have a name of 250
// characters inside the data folder). The core gives such paths to the
// system with the extended-length prefix \\?\, which every Windows version
// takes without a manifest or a policy.

using records::faults::Op;

namespace {

struct Place {
    const char *name;
    std::wstring below; // the folders below a temporary folder
};

std::vector<Place> places()
{
    const std::wstring letters = L"Citt\u00e0 \u0141\u00f3d\u017a \u6771\u4eac \u0451\u0436 \U0001F697";
    std::wstring deep;
    for (int k = 0; k < 6; ++k)
        deep += (k ? L"\\" : L"") + std::wstring(50, wchar_t(L'a' + k));
    std::wstring deepLetters;
    for (int k = 0; k < 5; ++k)
        deepLetters += (k ? L"\\" : L"") + letters + L" " + std::wstring(40, L'\u00e9');
    return {
        {"letters beyond ASCII", letters},
        {"longer than 260 characters", deep},
        {"both", deepLetters},
        {"long, given with forward slashes and dot-dot", deep + L"/sub/../inner/./"},
    };
}

records::Record named(const std::string &utf8)
{
    records::Record record(records::clientLayout());
    record.setText(0, utf8);
    return record;
}

} // namespace

TEST_SUITE("paths")
{
    TEST_CASE("the form of a path given to the system")
    {
        const std::wstring longTail = std::wstring(120, L'x') + L"\\" + std::wstring(150, L'y');
        struct Row {
            const char *name;
            std::wstring path;
            std::wstring expected;
        };
        // clang-format off
        const Row rows[] = {
            {"short: as given",              L"C:\\Data\\Clients.Pro",             L"C:\\Data\\Clients.Pro"},
            {"short with slashes: as given", L"C:/Data/Clients.Pro",               L"C:/Data/Clients.Pro"},
            {"long: prefixed",               L"C:\\" + longTail,                   L"\\\\?\\C:\\" + longTail},
            {"long with slashes and dots: made plain, prefixed",
                                             L"C:/a/../" + longTail + L"/./z",     L"\\\\?\\C:\\" + longTail + L"\\z"},
            {"long on a share: UNC prefix",  L"\\\\server\\share\\" + longTail,    L"\\\\?\\UNC\\server\\share\\" + longTail},
            {"already prefixed: as given",   L"\\\\?\\C:\\" + longTail,            L"\\\\?\\C:\\" + longTail},
        };
        // clang-format on
        for (const Row &row : rows) {
            INFO(std::string(row.name));
            CHECK(records::osPath(row.path).native() == row.expected);
        }
        // A relative path is taken from the current folder, however short.
        wintest::TempFolder folder;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::path deep = folder.path();
        for (int k = 0; k < 5; ++k) {
            deep /= std::wstring(50, wchar_t(L'a' + k));
            REQUIRE(CreateDirectoryW(records::osPath(deep).c_str(), nullptr));
        }
        REQUIRE(SetCurrentDirectoryW(records::osPath(deep).c_str()));
        const std::filesystem::path relative = records::osPath(L"Clients.Pro");
        SetCurrentDirectoryW(previous.c_str());
        CHECK(relative.native().starts_with(L"\\\\?\\"));
        CHECK(relative.native().ends_with(L"\\eeeee" + std::wstring(45, L'e') + L"\\Clients.Pro"));
    }

    TEST_CASE("record files, their journals, whole files and settings in any folder")
    {
        for (const Place &place : places()) {
            INFO(std::string(place.name));
            wintest::TempFolder root;
            const std::filesystem::path folder = root.path() / place.below;
            records::ensureFolder(folder);
            REQUIRE(wintest::exists(folder));

            // Records: saved, read back, and an interrupted save (its undo
            // refused too) undone at the next opening from the journal.
            const std::filesystem::path file = folder / L"Clients \u00e0\u00e8.Pro";
            CHECK(records::saveRecord(file, named("Rossi"), "").position == 1);
            CHECK(records::saveRecord(file, named("Citt\xc3\xa0"), "").position == 2);
            const std::string before = wintest::readAll(file);
            CHECK(before.size() == 2 * records::kClientRecordLength);
            {
                records::RecordFile f(file, records::kClientRecordLength);
                f.seek(f.count());
                f.write(named("Bianchi"));
                // Nothing can be cut: neither the journal emptied nor the
                // record taken back. The journal stays for the next opening.
                records::faults::failAlways(Op::Truncate);
                CHECK_THROWS_AS(f.close(), records::RecordFileError);
            }
            records::faults::clear();
            CHECK(wintest::readAll(records::RecordFile::journalPath(file)).size() > 0);
            CHECK(wintest::readAll(file).size() == 3 * records::kClientRecordLength);
            CHECK(records::recordCount(file, records::kClientRecordLength) == 2);
            CHECK((wintest::readAll(file) == before));
            records::Record back(records::clientLayout());
            records::readRecordAt(file, back, 2);
            CHECK(back.text(0) == "Citt\xc3\xa0");

            // A failure names the file as it is, in UTF-8.
            records::OsFile blocker;
            REQUIRE(blocker.open(file, records::OsFile::Mode::ReadWrite));
            REQUIRE(blocker.lockExclusive(0));
            records::RecordFile::setLockWait(std::chrono::milliseconds(100));
            try {
                records::saveRecord(file, named("Verdi"), "");
                FAIL("saved past another holder's lock");
            } catch (const records::RecordFileError &e) {
                CHECK(std::string(e.what()).ends_with(": " + wintest::utf8(file)));
            }
            records::RecordFile::setLockWait(std::chrono::seconds(5));
            blocker.close();

            // Whole files, copies and the settings with their lock file.
            const std::filesystem::path photo = folder / L"Foto \u00e8.jpg";
            CHECK(records::replaceFile(photo, "photo 1"));
            CHECK(records::replaceFile(photo, "photo 2"));
            CHECK(records::readWholeFile(photo) == std::optional<std::string>("photo 2"));
            CHECK(records::readFileHead(photo, 5) == std::optional<std::string>("photo"));
            // A long attachment name (Wine keeps names in UTF-8 on Linux,
            // where 255 bytes is the limit of a name with its temporary
            // file's ending).
            const std::filesystem::path copy =
                folder / (std::wstring(180, L'o') + std::wstring(10, L'\u00f2') + L".pdf");
            CHECK(records::replaceFileWithCopy(copy, photo));
            CHECK(wintest::readAll(copy) == "photo 2");
            const std::filesystem::path settings = folder / L"Drivora_Settings.ini";
            records::writeIniString(settings, "Rental Company", "Line 1", "Citt\xc3\xa0 srl");
            CHECK(records::readIniString(settings, "Rental Company", "Line 1") == "Citt\xc3\xa0 srl");
            CHECK(wintest::exists(folder / L"Drivora_Settings.ini.lock"));
            CHECK(wintest::temporaries(folder).empty());

            // A killed writer's leftover is found and removed.
            unsigned long gone = 0;
            {
                wintest::Child ended(wintest::programFolder() / L"carvello_windows_tests.exe", {L"--helper"});
                REQUIRE(ended.waitForExit(30000));
                gone = ended.processId();
            }
            const std::wstring leftover =
                L"Foto \u00e8.jpg.~carvello-" + std::to_wstring(gone) + L"-00112233445566ff.tmp";
            REQUIRE(wintest::writeAll(folder / leftover, "half"));
            CHECK(records::removeStaleTemporaries(folder) == 1);
            CHECK_FALSE(wintest::exists(folder / leftover));
            CHECK(records::removeFile(photo));
            CHECK_FALSE(wintest::exists(photo));
            CHECK(records::removeFile(photo)); // gone already
        }
    }
}
