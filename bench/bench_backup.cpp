// The backup of a full desk's data folder: 50,000 clients, a fleet of 300
// with a photo each, five year files of 10,000 agreements and the attached
// documents, written, read back and checked. The peak memory of the process
// is reported beside the time: run with 100 MB and with 1 GB of attachments,
// it must not grow with the size of the files.

#include "backup/backup.h"
#include "benchmain.h"
#include "records/layout.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

fs::path scratch()
{
    const char *tmp = std::getenv("TMPDIR");
    return fs::path(tmp && *tmp ? tmp : "/tmp") / "carvello-bench-backup";
}

// Writes `bytes` of data that does not compress (scans and photos do not).
void writeNoise(const fs::path &file, std::uint64_t bytes, std::uint32_t seed)
{
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> block(1 << 17);
    for (std::uint64_t done = 0; done < bytes;) {
        for (auto &v : block)
            v = random();
        const std::uint64_t n = std::min<std::uint64_t>(block.size() * 8, bytes - done);
        out.write(reinterpret_cast<const char *>(block.data()), std::streamsize(n));
        done += n;
    }
}

// Records as a desk's: short texts in long fields, the rest padding.
void writeRecords(const fs::path &file, std::size_t length, std::size_t count)
{
    std::ofstream out(file, std::ios::binary);
    std::string record(length, '\0');
    for (std::size_t k = 0; k < count; ++k) {
        const std::string text = "Rossi Mario " + std::to_string(k) + " Via Roma 12 Milano";
        record.assign(length, '\0');
        record[0] = char(text.size());
        record.replace(1, text.size(), text);
        out.write(record.data(), std::streamsize(record.size()));
    }
}

fs::path dataFolder(std::uint64_t attachmentMegabytes)
{
    const fs::path data = scratch() / ("Drivora-" + std::to_string(attachmentMegabytes));
    if (fs::exists(data / "done"))
        return data;
    fs::remove_all(data);
    fs::create_directories(data / "Vehicle_Fleet");
    fs::create_directories(data / "Attachments");
    writeRecords(data / "Clients.Pro", records::kClientRecordLength, 50000);
    writeRecords(data / "Vehicle_Fleet.pro", records::kVehicleRecordLength, 300);
    for (int year = 2022; year <= 2026; ++year)
        writeRecords(data / (std::to_string(year) + ".rnt"), records::kAgreementRecordLength, 10000);
    for (int k = 0; k < 300; ++k)
        writeNoise(data / "Vehicle_Fleet" / ("GX" + std::to_string(100 + k) + "ZZ_1.jpg"), 200 << 10, std::uint32_t(k));
    for (std::uint64_t k = 0; k < attachmentMegabytes / 10; ++k)
        writeNoise(data / "Attachments" / ("scan" + std::to_string(k) + ".pdf"), 10 << 20, std::uint32_t(1000 + k));
    std::ofstream(data / "done").put('1');
    return data;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_BackupAndVerify(benchmark::State &state)
{
    const std::uint64_t megabytes = std::uint64_t(state.range(0));
    const fs::path data = dataFolder(megabytes);
    // The marker of a prepared folder is not data.
    const fs::path out = scratch() / "out";
    std::uint64_t bytes = 0;
    for (const auto &entry : fs::recursive_directory_iterator(data)) {
        if (entry.is_regular_file())
            bytes += entry.file_size();
    }
    for (auto _ : state) {
        fs::remove_all(out);
        fs::create_directories(out);
        const backup::Result made = backup::makeBackup(data, out / "Carvello-backup-2026-12-13-090000.zip");
        if (made.status != backup::Status::Done) {
            state.SkipWithError(made.error.c_str());
            break;
        }
    }
    state.counters["data_mb"] = double(bytes) / 1e6;
    state.counters["zip_mb"] = double(fs::file_size(out / "Carvello-backup-2026-12-13-090000.zip")) / 1e6;
    state.counters["peak_rss_mb"] = peakMegabytes();
    fs::remove_all(out);
}
BENCHMARK(BM_BackupAndVerify)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv) { return bench::runBenchmarks(argc, argv); }
