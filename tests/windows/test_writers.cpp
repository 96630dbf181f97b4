/*
 * Launches four worker processes that save into one shared client file, seeding each with one draw
 * from a generator seeded by the master seed, and releases them together once all have reported
 * ready. After they exit, each worker's output is parsed: "D" lines become acknowledged saves
 * keyed by writer and serial, and "E" lines are collected as errors. The file is then opened and
 * closed through RecordFile, its journal must be empty, and every fixed-size record must match
 * exactly one acknowledged save, with that save's generation and at the position it reported.
 */
#include "decoder.h"
#include "records/recordfile.h"
#include "support.h"

#include <charconv>
#include <doctest.h>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Several copies of the program saving into one client file at once, each
// on a slow disk (the fault seam's slowAlways makes every flush take a
// millisecond longer, so the lock is held and waited for all the time):
// nothing acknowledged is lost, nothing is written twice, nothing lands
// anywhere but where its save said.

namespace {

using Key = std::pair<int, std::uint64_t>; // writer, serial

// The last acknowledged save of one record; position stays 0 unless an "A" line set it.
struct Acknowledged {
    std::uint64_t generation = 0;
    std::size_t position = 0;
};

// Reads leading decimal digits, e.g. "42" gives 42; if no digits parse, from_chars leaves value at
// 0.
std::uint64_t number(std::string_view text)
{
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

TEST_SUITE("writers")
{
    TEST_CASE("several copies saving at once on a slow disk lose nothing and write nothing twice")
    {
        wintest::DataFolderGuard data;
        REQUIRE_MESSAGE(data.usable(), "the data folder exists and was not made by these tests");
        constexpr int kWriters = 4;
        const int ops = wintest::rounds(30);
        std::mt19937_64 random(wintest::masterSeed() ^ 0x5752495445525321ull);
        std::vector<std::unique_ptr<wintest::Child>> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.push_back(std::make_unique<wintest::Child>(
                wintest::workerProgram(), std::vector<std::wstring>{L"share", std::to_wstring(w), std::to_wstring(ops),
                                                                    std::to_wstring(random()), L"1", L"eager"}));
            REQUIRE(writers.back()->started());
        }
        // All start together once each runs.
        for (auto &writer : writers)
            REQUIRE(writer->waitForLines("R", 1, 30000));
        // Each writer has printed "R" before any gets "go", so all begin saving at about the same
        // moment.
        for (auto &writer : writers)
            REQUIRE(writer->sendLine("go"));

        std::map<Key, Acknowledged> acknowledged;
        std::vector<std::string> errors;
        for (int w = 0; w < kWriters; ++w) {
            REQUIRE(writers[w]->waitForExit(180000));
            CHECK(writers[w]->exitCode() == 0);
            const std::string &output = writers[w]->output();
            std::size_t at = 0;
            // Splits the output on '\n'; any text after the last newline is never examined.
            for (std::size_t eol = output.find('\n'); eol != std::string::npos; eol = output.find('\n', at)) {
                const std::string line = output.substr(at, eol - at);
                at = eol + 1;
                static const std::regex done("D ([AO]) ([0-9]+) ([0-9]+) ([0-9]+)");
                std::smatch m;
                if (std::regex_match(line, m, done)) {
                    // Later "D" lines for the same writer and serial overwrite the generation, so
                    // the map keeps each record's last acknowledged save.
                    Acknowledged &a = acknowledged[{w, number(m[2].str())}];
                    a.generation = number(m[3].str());
                    if (m[1] == "A")
                        a.position = number(m[4].str());
                } else if (line.starts_with("E ")) {
                    errors.push_back(line);
                }
            }
        }
        INFO("first error: " << (errors.empty() ? std::string("none") : errors.front()));
        CHECK(errors.empty());

        const std::filesystem::path file = data.path() / L"Clients.Pro";
        {
            // The file is opened and closed through RecordFile before its raw bytes are read.
            records::RecordFile opened(file, durability::kRecordBytes);
            opened.close();
        }
        CHECK(durability::fileSize(records::RecordFile::journalPath(file)) == 0);
        const std::string bytes = durability::fileBytes(file);
        REQUIRE(bytes.size() % durability::kRecordBytes == 0);
        // One record per distinct acknowledged key: a record written twice or lost changes this
        // count.
        CHECK(bytes.size() / durability::kRecordBytes == acknowledged.size());

        static const std::regex shape("W([0-9]+)S([0-9]+)G([0-9]+);");
        std::set<Key> seen;
        int turns = 0, previous = -1;
        // Positions are 1-based; if kRecordBytes were 100, position 3 would read bytes 200 to 299.
        for (std::size_t position = 1; position <= bytes.size() / durability::kRecordBytes; ++position) {
            INFO("record " << position);
            const auto token = durability::recordToken(
                std::string_view(bytes).substr((position - 1) * durability::kRecordBytes, durability::kRecordBytes));
            std::smatch m;
            REQUIRE(token);
            REQUIRE(std::regex_match(*token, m, shape));
            const Key key{int(number(m[1].str())), number(m[2].str())};
            // Counts adjacent records from different writers, e.g. writers 0,0,1,0 give 2; it is
            // only reported, not checked.
            turns += previous >= 0 && key.first != previous;
            previous = key.first;
            CHECK(seen.insert(key).second); // not twice
            const auto a = acknowledged.find(key);
            REQUIRE(a != acknowledged.end());                  // nothing unknown
            CHECK(number(m[3].str()) == a->second.generation); // its last acknowledged save
            CHECK(position == a->second.position);
        }
        CHECK(seen.size() == acknowledged.size()); // nothing missing
        MESSAGE(acknowledged.size() << " records from " << kWriters << " writers, " << turns
                                    << " changes of writer along the file");
    }
}
