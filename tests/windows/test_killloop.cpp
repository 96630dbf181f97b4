#include "decoder.h"
#include "killcheck.h"
#include "records/recordfile.h"
#include "records/safefile.h"
#include "support.h"

#include <chrono>
#include <cstring>
#include <doctest.h>
#include <map>
#include <random>
#include <string>
#include <thread>

// The durability writer (the Windows build of tests/durability's writer)
// killed with TerminateProcess at random moments while it saves records,
// settings and whole files in the data folder. What it left is judged by
// the same independent reading of the files as on Linux (killcheck.h), and
// the program's start-up clean-up must take away its leftovers.

namespace {

std::uint64_t seedFor(std::string_view row)
{
    // FNV-1a of the row name mixed into the run's seed: a row replays alone.
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : row) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return wintest::masterSeed() ^ h;
}

void removeLeftovers(const std::filesystem::path &folder)
{
    // As the program does at start.
    for (const wchar_t *sub : {L"", L"Vehicle_Fleet", L"Attachments"})
        records::removeStaleTemporaries(*sub ? folder / sub : folder);
}

} // namespace

TEST_SUITE("killloop")
{
    TEST_CASE("a writer killed at any moment leaves whole data")
    {
        for (const durability::KillMode &m : durability::kKillModes) {
            INFO(std::string(m.mix));
            wintest::DataFolderGuard data;
            REQUIRE_MESSAGE(data.usable(), "the data folder exists and was not made by these tests");
            const std::uint64_t seed = seedFor(m.mix);
            std::mt19937_64 random(seed);
            durability::KillState state;
            std::map<char, int> cut;
            int journals = 0, leftovers = 0;
            // Three times the Linux rounds: starting a process is cheap enough here.
            const int total = wintest::rounds(3 * m.rounds);
            for (int round = 0; round < total; ++round) {
                const std::string where = "round " + std::to_string(round) + " of \"" + m.mix + "\", row seed "
                                          + std::to_string(seed)
                                          + " (CARVELLO_DURABILITY_SEED=" + std::to_string(wintest::masterSeed()) + ")";
                CAPTURE(where);
                const std::uint64_t workerSeed = random();
                const int waitFor = static_cast<int>(random() % (m.maxAcknowledgements + 1));
                const int delayUs = static_cast<int>(random() % (m.maxDelayUs + 1));

                wintest::Child worker(wintest::workerProgram(),
                                      {L"kill", std::wstring(m.mix, m.mix + std::strlen(m.mix)),
                                       std::to_wstring(workerSeed), std::to_wstring(std::uint64_t(round) * 1000 + 1),
                                       L"400"});
                REQUIRE(worker.started());
                worker.waitForLines("D", waitFor, 60000);
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                worker.terminate();
                REQUIRE(worker.waitForExit(30000));

                const durability::Transcript t = durability::parseTranscript(worker.output());
                REQUIRE_MESSAGE(t.errors.empty(), (t.errors.empty() ? std::string() : t.errors.front()));
                CHECK((worker.exitCode() == 9 || worker.exitCode() == 0));
                if (t.inFlight)
                    ++cut[t.inFlight->kind];

                const std::filesystem::path folder = data.path();
                const std::filesystem::path clients = folder / L"Clients.Pro";
                const std::filesystem::path journal = records::RecordFile::journalPath(clients);
                if (durability::fileSize(journal) > 0)
                    ++journals;
                // Every other round a copy is recovered, and the next writer's
                // own opening undoes the interrupted write in place.
                wintest::TempFolder copy;
                std::filesystem::path checked = clients;
                if (round % 2 == 1) {
                    checked = copy.path() / L"Clients.Pro";
                    std::error_code ec;
                    if (std::filesystem::exists(clients))
                        std::filesystem::copy_file(clients, checked, ec);
                    if (!ec && std::filesystem::exists(journal))
                        std::filesystem::copy_file(journal, records::RecordFile::journalPath(checked), ec);
                    REQUIRE_MESSAGE(!ec, "cannot copy the record file: " << ec.message());
                }
                const std::string problem = durability::checkKilledRound(folder, checked, state, t);
                REQUIRE_MESSAGE(problem.empty(), problem);

                leftovers +=
                    int(wintest::temporaries(folder).size() + wintest::temporaries(folder / "Vehicle_Fleet").size());
                removeLeftovers(folder);
                CHECK(wintest::temporaries(folder).empty());
                CHECK(wintest::temporaries(folder / "Vehicle_Fleet").empty());
            }
            MESSAGE(std::string(m.mix) << ": " << total << " rounds; cut short: " << cut['A'] << " appends, "
                                       << cut['O'] << " overwrites, " << cut['S'] << " settings, " << cut['F']
                                       << " whole files; " << journals << " journals left to undo, " << leftovers
                                       << " leftovers removed; " << state.records.size() << " records at the end");
        }
    }
}
