#include "benchmain.h"
#include "planning/boardview.h"
#include "records/layout.h"
#include "records/planning.h"
#include "records/planningboard.h"
#include "records/planningfiles.h"
#include "records/record.h"
#include "records/recordfile.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The fleet planning board on the desk's figures: 300 vehicles and 50,000
// agreements over five year files (2022 to 2026), every one of the four
// readings the program makes of them.

namespace {

constexpr int kVehicles = 300;
constexpr int kYears = 5;
constexpr int kFirstYear = 2022;
constexpr int kPerYear = 10000;
// The board's now: the middle of the last year.
const records::Now kNow{records::dayNumber({2026, 6, 15}), 10 * 60};

std::string plate(int vehicle)
{
    const char letters[] = "ABCDEFGHJKLMNPRSTVWXYZ";
    std::string out;
    out += letters[vehicle % 22];
    out += letters[(vehicle / 22) % 22];
    out += std::to_string(100 + vehicle % 900);
    out += letters[(vehicle * 7) % 22];
    out += letters[(vehicle * 13) % 22];
    return out;
}

std::string date(records::DayNumber day)
{
    const records::CivilDate c = records::civilDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", c.day, c.month, c.year);
    return text;
}

void writeRecord(std::ofstream &out, const records::Record &r)
{
    out.write(reinterpret_cast<const char *>(r.bytes().data()), static_cast<std::streamsize>(r.bytes().size()));
}

// The data folder of the benchmarks, written once: rewriting 207 MB on every
// run would dominate the run.
std::filesystem::path dataFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    const std::filesystem::path root = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "carvello-bench-planning";
    const std::filesystem::path folder = root / "Drivora";
    std::filesystem::create_directories(folder);

    const std::filesystem::path fleet = folder / "Vehicle_Fleet.pro";
    std::error_code ec;
    if (std::filesystem::file_size(fleet, ec) != std::uintmax_t{kVehicles} * records::kVehicleRecordLength) {
        std::ofstream out(fleet, std::ios::binary | std::ios::trunc);
        records::Record r(records::vehicleLayout());
        const char *types[] = {"Car", "Van", "Minibus", "Convertible"};
        const char *makes[] = {"Fiat Panda", "Ford Transit", "Lancia Ypsilon", "Toyota Yaris", "Alfa Romeo Giulia"};
        for (int v = 0; v < kVehicles; ++v) {
            r.setText("Type", types[v % 4]);
            const std::string make = makes[v % 5];
            r.setText("Make", make.substr(0, make.find(' ')));
            r.setText("Model", make.substr(make.find(' ') + 1));
            r.setText("Plate", plate(v));
            r.setText("Year", "2021");
            r.setText("Seats", "5");
            r.setText("Fuel", "Petrol");
            writeRecord(out, r);
        }
    }
    for (int y = 0; y < kYears; ++y) {
        const int year = kFirstYear + y;
        const std::filesystem::path file = folder / (std::to_string(year) + ".rnt");
        if (std::filesystem::file_size(file, ec) == std::uintmax_t{kPerYear} * records::kAgreementRecordLength)
            continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        records::Record r(records::agreementLayout());
        r.setText("Company01", "Rossi Rent");
        r.setText("Company02", "Via Po 1, Rimini");
        const records::DayNumber first = records::dayNumber({year, 1, 1});
        // Each vehicle is rented again and again through the year, one
        // agreement after the other, 33 or 34 of them a year.
        std::vector<records::DayNumber> next(kVehicles, first);
        for (int k = 0; k < kPerYear; ++k) {
            const int v = k % kVehicles;
            const int length = 1 + (k * 7) % 8;
            records::DayNumber from = next[v];
            // One agreement in a hundred is booked over the one before.
            if (k % 100 == 37)
                from -= 2;
            const records::DayNumber to = from + length;
            next[v] = to + 1 + (k % 3);
            r.setText("Number", std::to_string(year) + "/" + std::to_string(k + 1));
            r.setText("Date", date(from - 3));
            r.setText("Name", "Client number " + std::to_string(k) + " Rossi");
            r.setText("License", "RN" + std::to_string(k));
            r.setText("ExpDate", "01/02/2035");
            r.setText("Make", "Fiat");
            r.setText("Model", "Panda");
            // The plate as the desk types it: now and then with blanks.
            std::string p = plate(v);
            if (k % 10 == 0)
                p.insert(2, " ");
            r.setText("Plate", p);
            r.setText("OdoOut", std::to_string(10000 + k));
            r.setText("OdoIn", to < kNow.day ? std::to_string(10300 + k) : std::string());
            r.setText("PickUpDate", date(from));
            r.setText("PickUpTime", k % 2 ? "09:30" : "");
            r.setText("ReturnDate", date(to));
            r.setText("ReturnTime", k % 2 ? "18:00" : "");
            r.setText("Daily", "45.00");
            r.setText("Total", std::to_string(45 * length) + ".00");
            writeRecord(out, r);
        }
    }
    return folder;
}

const std::filesystem::path &folder()
{
    static const std::filesystem::path f = dataFolder();
    return f;
}

std::filesystem::path fleetFile() { return folder() / "Vehicle_Fleet.pro"; }

// From the files to the board: the fleet and every year file read under the
// lock, the rows, bars, states, clashes and lines laid out. A fresh index, so
// every file is read.
void BM_PlanningBoardBuild(benchmark::State &state)
{
    std::size_t bars = 0;
    for (auto _ : state) {
        records::AgreementIndex index;
        const records::Board board = records::readBoard(fleetFile(), folder(), index, kNow);
        bars = board.bars.size();
        benchmark::DoNotOptimize(bars);
    }
    state.counters["bars"] = double(bars);
}
BENCHMARK(BM_PlanningBoardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// One screen of the board (1600 x 900: headers, 24 rows of 36 days) painted
// by the view and its delegate.
void BM_PlanningBoardPaint(benchmark::State &state)
{
    records::AgreementIndex index;
    auto board = std::make_shared<records::Board>(records::readBoard(fleetFile(), folder(), index, kNow));
    planning::BoardModel model;
    model.setBoard(board);
    model.setPeriod(kNow.day - 7, 36);
    planning::BoardView view;
    view.setModel(&model);
    view.setItemDelegate(new planning::BarDelegate(&model, &view));
    view.fitRows();
    view.resize(1600, 900);
    view.show();
    QApplication::processEvents();
    QImage screen(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&screen);
        view.render(&painter);
    }
}
BENCHMARK(BM_PlanningBoardPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The launcher's line: the same reading, only the counts kept. `warm`: the
// index has read the files before (a later showing of the launcher).
void BM_LauncherLine(benchmark::State &state)
{
    const bool warm = state.range(0) != 0;
    records::AgreementIndex index;
    if (warm)
        (void)index.refresh(folder());
    for (auto _ : state) {
        if (!warm)
            index.clear();
        const records::BoardCounts counts = records::readBoard(fleetFile(), folder(), index, kNow).counts;
        benchmark::DoNotOptimize(counts.out);
    }
}
BENCHMARK(BM_LauncherLine)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The warnings' check at Save, as the agreement editor makes it: the index
// brought up to date, then the agreement compared with every other. `read`:
// the year files read again (0 none: nothing changed since the last
// reading; 1 the year just saved, the usual case; 5 all of them).
void BM_SaveCheck(benchmark::State &state)
{
    const int read = static_cast<int>(state.range(0));
    records::AgreementIndex index;
    (void)index.refresh(folder());
    records::AgreementDraft draft;
    draft.plate = plate(17);
    draft.pickUpDate = "10/06/2026";
    draft.pickUpTime = "09:30";
    draft.returnDate = "14/06/2026";
    draft.licenceExpiry = "01/02/2035";
    const std::filesystem::path own = folder() / "2026.rnt";
    std::size_t clashes = 0;
    for (auto _ : state) {
        for (int y = kYears - read; y < kYears; ++y)
            index.forget(folder() / (std::to_string(kFirstYear + y) + ".rnt"));
        const records::SaveWarnings w =
            records::checkBeforeSave(draft, *index.agreementsOf(folder(), records::plateKey(draft.plate)), own, 0);
        clashes = w.clashes.size();
        benchmark::DoNotOptimize(clashes);
    }
    state.counters["clashes"] = double(clashes);
}
BENCHMARK(BM_SaveCheck)->ArgName("read")->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// What reading the five year files costs on this machine with nothing
// decoded: each record passed over under the lock, the files side by side on
// the cores as the index reads them. The floor of every case that reads them
// all again.
void BM_YearFilesReadThrough(benchmark::State &state)
{
    std::vector<std::filesystem::path> files;
    for (int y = 0; y < kYears; ++y)
        files.push_back(folder() / (std::to_string(kFirstYear + y) + ".rnt"));
    std::size_t records = 0;
    for (auto _ : state) {
        std::atomic<std::size_t> seen{0};
        records::sideBySide(files.size(), [&](std::size_t n) {
            records::RecordFile file(files[n], records::kAgreementRecordLength);
            file.scanBytes([&](std::size_t, std::span<const std::uint8_t>) {
                ++seen;
                return true;
            });
            file.close();
        });
        records = seen;
    }
    state.counters["records"] = double(records);
}
BENCHMARK(BM_YearFilesReadThrough)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) { return bench::runWindowBenchmarks(argc, argv); }
