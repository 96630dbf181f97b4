#include "decoder.h"
#include "records/browse.h"
#include "records/layout.h"
#include "records/osfile.h"
#include "records/record.h"
#include "records/recordfile.h"
#include "records/safefile.h"
#include "stamps.h"
#include "support.h"

#include <doctest.h>
#include <string>

// FlushFileBuffers refused, through the file layer's fault seam, at every
// flush of a save and of a whole-file write: the failure is reported and
// the old content stays, at once or at the next opening. The flushes are
// counted as on Linux: on Windows the folder flush after a rename is a no-op
// that still consults the seam, so the steps line up.

using records::faults::Op;

namespace {

records::Record stamped(std::size_t position, std::uint64_t generation)
{
    records::Record record(records::clientLayout());
    const std::string token = durability::positionToken(position, generation);
    for (std::size_t k = 0; k < record.layout().fieldCount(); ++k)
        record.setText(k, durability::fieldText(token, std::size_t(record.layout().field(k).capacity)));
    return record;
}

// Three records, and a journal file (empty) as after earlier saves.
std::string prepare(const std::filesystem::path &file, bool withJournal)
{
    for (std::size_t position = 1; position <= 3; ++position)
        records::saveRecord(file, stamped(position, 1), "");
    if (!withJournal)
        std::filesystem::remove(records::RecordFile::journalPath(file));
    return durability::fileBytes(file);
}

// Whether the fault armed with failNth(op, nth) went off: one that did not
// would still fail one of the next `nth` calls.
bool fired(Op op, int nth)
{
    for (int k = 0; k < nth; ++k) {
        if (records::faults::shouldFail(op))
            return false;
    }
    return true;
}

struct Disarm {
    ~Disarm() { records::faults::clear(); }
};

} // namespace

TEST_SUITE("faults")
{
    TEST_CASE("a save whose flush is refused is reported and leaves the old records")
    {
        struct Row {
            const char *step;
            bool append;
            bool journalExisted;
            int nth; // of the flushes of the save
        };
        // The flushes of a save: the new journal's folder (only when the
        // journal is made now), the journal, the record, the emptied journal.
        // clang-format off
        const Row rows[] = {
            {"append: journal not flushed",           true,  true,  1},
            {"append: record not flushed",            true,  true,  2},
            {"append: emptied journal not flushed",   true,  true,  3},
            {"overwrite: journal not flushed",        false, true,  1},
            {"overwrite: record not flushed",         false, true,  2},
            {"overwrite: emptied journal not flushed",false, true,  3},
            {"append: new journal's folder not flushed", true, false, 1},
            {"append: new journal not flushed",       true,  false, 2},
        };
        // clang-format on
        for (const Row &row : rows) {
            INFO(std::string(row.step));
            Disarm disarm;
            wintest::TempFolder folder;
            const std::filesystem::path file = folder.path() / L"Clients.Pro";
            const std::string old = prepare(file, row.journalExisted);
            records::faults::failNth(Op::Sync, row.nth);
            CHECK_THROWS_AS(records::saveRecord(file, stamped(row.append ? 4 : 2, 2), row.append ? "" : "2"),
                            records::RecordFileError);
            CHECK(fired(Op::Sync, row.nth));
            records::faults::clear();
            CHECK(durability::fileBytes(file) == old);
            // A journal may stay behind only if the next opening makes
            // nothing of it but the old content.
            CHECK(records::recordCount(file, durability::kRecordBytes) == 3);
            CHECK(durability::fileBytes(file) == old);
            CHECK(durability::fileSize(records::RecordFile::journalPath(file)) == 0);
            // The retry writes the record once.
            const records::SaveResult saved =
                records::saveRecord(file, stamped(row.append ? 4 : 2, 2), row.append ? "" : "2");
            CHECK(saved.position == (row.append ? 4u : 2u));
            CHECK(records::recordCount(file, durability::kRecordBytes) == (row.append ? 4u : 3u));
        }
    }

    TEST_CASE("a save whose undo cannot be flushed either is undone at the next opening")
    {
        for (const bool append : {true, false}) {
            INFO("append: " << append);
            Disarm disarm;
            wintest::TempFolder folder;
            const std::filesystem::path file = folder.path() / L"Clients.Pro";
            const std::string old = prepare(file, true);
            bool refused = false;
            {
                // From the moment the record is written every flush fails, so
                // undoing fails too, also when the file is let go.
                records::RecordFile f(file, durability::kRecordBytes);
                f.seek(append ? 3 : 1);
                f.write(stamped(append ? 4 : 2, 2));
                records::faults::failAlways(Op::Sync);
                try {
                    f.close();
                } catch (const records::RecordFileError &) {
                    refused = true;
                }
            }
            records::faults::clear();
            CHECK(refused);
            CHECK(durability::fileSize(records::RecordFile::journalPath(file)) > 0);
            CHECK(records::recordCount(file, durability::kRecordBytes) == 3); // opens, undoes
            CHECK(durability::fileBytes(file) == old);
            CHECK(durability::fileSize(records::RecordFile::journalPath(file)) == 0);
        }
    }

    TEST_CASE("a whole-file write whose flush or rename is refused keeps the old file")
    {
        struct Row {
            const char *step;
            Op op;
            int nth;
            bool replaced; // the new content is in place although the write reports a failure
        };
        // clang-format off
        const Row rows[] = {
            {"new file not opened",    Op::Open,   1, false},
            {"new file not written",   Op::Write,  1, false},
            {"new file not flushed",   Op::Sync,   1, false},
            {"new file not closed",    Op::Close,  1, false},
            {"not renamed",            Op::Rename, 1, false},
            // The rename is done and cannot be taken back: it is still
            // reported, and writing again is harmless.
            {"folder not flushed",     Op::Sync,   2, true},
        };
        // clang-format on
        for (const Row &row : rows) {
            INFO(std::string(row.step));
            Disarm disarm;
            wintest::TempFolder folder;
            const std::filesystem::path target = folder.path() / L"Clients_Database.xls";
            REQUIRE(records::replaceFile(target, "old export"));
            records::faults::failNth(row.op, row.nth);
            CHECK_FALSE(records::replaceFile(target, "new export"));
            records::faults::clear();
            CHECK(wintest::readAll(target) == (row.replaced ? "new export" : "old export"));
            CHECK(wintest::temporaries(folder.path()).empty());
        }
    }

    TEST_CASE("a flush the system refuses is reported")
    {
        // FlushFileBuffers needs write access: on a file opened for reading
        // Windows refuses it, and the refusal must come through.
        wintest::TempFolder folder;
        const std::filesystem::path file = folder.path() / L"read.bin";
        REQUIRE(wintest::writeAll(file, "data"));
        records::OsFile f;
        REQUIRE(f.open(file, records::OsFile::Mode::ReadOnly));
        CHECK_FALSE(f.sync());
        REQUIRE(f.open(file, records::OsFile::Mode::ReadWrite));
        CHECK(f.sync());
    }
}
