#pragma once

#include "records/planning.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// What the planning board takes from the record files: each vehicle of the
// fleet and each agreement of every year file, read under the file lock
// (RecordFile), damaged and partial files as every reader takes them (a
// trailing partial record is not a record, a length byte over the capacity
// reads as the capacity). Texts are UTF-8, trimmed.

struct FleetVehicle {
    std::size_t position = 0; // 1-based, in the fleet file
    std::string type, make, model, plate;
    std::string key; // plateKey(plate)
};

// Every vehicle of the fleet file, in file order. Throws RecordFileError when
// the file cannot be opened or read (a missing file is created empty, as by
// every reader of it).
std::vector<FleetVehicle> readFleet(const std::filesystem::path &file);

// What is wrong with an agreement's dates, for the list of agreements to
// check. An agreement with any of the first five is not on the board.
enum class DateIssue {
    None,
    PickUpMissing,
    PickUpUnreadable,
    ReturnMissing,
    ReturnUnreadable,
    ReturnBeforePickUp,
};

struct PlannedAgreement {
    std::size_t position = 0; // 1-based, in its year file
    std::string number, name, type, make, model, plate;
    std::string key; // plateKey(plate)
    Period period;   // meaningful when `issue` is None
    DateIssue issue = DateIssue::None;
    // A time was written but could not be read: the whole day was taken.
    bool pickUpTimeUnreadable = false;
    bool returnTimeUnreadable = false;
    bool returned = false; // odometer in filled
    // The date and time texts as written, kept only when something in them
    // could not be read, to show the user what to correct.
    std::string pickUpText, returnText;

    bool onBoard() const { return issue == DateIssue::None; }
};

// One end of a period from its date and time texts: the time field wins when
// it holds a time; a time written after the date in the date field counts
// when the time field is empty; a time field that cannot be read is left out
// (the whole day counts). Empty when the date cannot be read.
std::optional<Moment> readMoment(std::string_view date, std::string_view time);

// Reads an agreement's period from its four texts as readMoment() reads each
// end, marking a time that could not be read and the issue of the dates.
void readPeriod(PlannedAgreement &agreement, std::string_view pickUpDate, std::string_view pickUpTime,
                std::string_view returnDate, std::string_view returnTime);

// One agreement from its record's bytes (a record of the agreement layout),
// the position it has in its file.
PlannedAgreement readAgreement(std::span<const std::uint8_t> record, std::size_t position);

struct YearFileAgreements {
    std::filesystem::path path;
    std::string year; // the four digits of the file name
    bool readable = true;
    std::string error; // why it could not be read
    std::vector<PlannedAgreement> agreements;
};

// Reads one year file. A file that cannot be opened or read comes back with
// `readable` false and the reason; this never throws for a file.
YearFileAgreements readYearFile(const std::filesystem::path &file, const std::string &year);

// The same, keeping only the agreements whose plate reads as `key`
// (plateKey). The other records are passed over without decoding them.
YearFileAgreements readYearFile(const std::filesystem::path &file, const std::string &year, std::string_view key);

// The year files of a folder: "<yyyy>.rnt" (the extension in any case), in
// the order of their years.
std::vector<std::filesystem::path> yearFiles(const std::filesystem::path &folder);

// Runs `work(n)` for every n below `count`, on as many threads as there are
// cores: reading year files is mostly copying their bytes, which one core
// alone does no faster.
void sideBySide(std::size_t count, const std::function<void(std::size_t)> &work);

// The agreements of every year file at one moment.
struct AgreementSnapshot {
    std::vector<std::shared_ptr<const YearFileAgreements>> files;

    std::size_t agreementCount() const;
};

// The agreements of the data folder, kept between readings: a year file is
// read again only when its size or its time of last change differs from the
// time it was read (and after forget()), so the warnings at Save and the
// launcher's line cost a glance at the folder once the board or the line
// has read it. Safe to use from several threads.
class AgreementIndex final
{
public:
    std::shared_ptr<const AgreementSnapshot> refresh(const std::filesystem::path &folder);
    // The agreements of one vehicle (its plateKey) in every year file, for
    // the warnings at Save: those of files unchanged since they were read
    // come from the index; a changed file is searched for the plate alone,
    // only its agreements decoded, and left for the next refresh to read
    // whole. An empty key has no agreements.
    std::shared_ptr<const AgreementSnapshot> agreementsOf(const std::filesystem::path &folder, std::string_view key);
    // Reads the file again at the next refresh, whatever its stamps say: a
    // save of this program may land within the clock's resolution.
    void forget(const std::filesystem::path &file);
    void clear();

private:
    struct Cached {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        std::shared_ptr<const YearFileAgreements> data;
    };
    std::mutex m_mutex;
    std::map<std::filesystem::path, Cached> m_files;
};

// The one index of the program: the board, the launcher's line and the
// agreement editor's warnings share it.
AgreementIndex &agreementIndex();

} // namespace records
