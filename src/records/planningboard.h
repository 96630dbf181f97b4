#pragma once

#include "records/planning.h"
#include "records/planningfiles.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The fleet planning board worked out from the fleet and the agreements:
// one row per vehicle, a bar per agreement, the state of each bar at one
// moment, the clashes, and what could not be placed.

inline constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();

struct AgreementRef {
    std::size_t file = kNoIndex;  // in AgreementSnapshot::files
    std::size_t entry = kNoIndex; // in that file's agreements

    bool valid() const { return file != kNoIndex; }
    friend bool operator==(const AgreementRef &, const AgreementRef &) = default;
};

struct BoardBar {
    AgreementRef agreement;
    std::size_t row = 0;
    AgreementState state = AgreementState::Booked;
    bool clash = false;
    // The line of its row the bar is drawn on: agreements of one vehicle that
    // overlap are drawn one above the other.
    int lane = 0;
    // Where the bar is drawn, in minutes since 1 January 1970. An end
    // without a time takes the whole day, or half of it when another bar of
    // the same line hands the vehicle over that day.
    std::int64_t drawStart = 0;
    std::int64_t drawEnd = 0;
};

struct BoardRow {
    bool inFleet = true;
    std::size_t fleetPosition = 0; // 0 for a plate found only in agreements
    std::string type, make, model, plate;
    std::string key;
    std::vector<std::size_t> bars; // in Board::bars, by pick-up
    int lanes = 1;
    // Its agreements not returned whose dates could not be read: they are
    // not on the board but may hold the vehicle.
    std::vector<AgreementRef> unplaced;
};

enum class ProblemKind {
    FleetUnreadable,
    YearFileUnreadable,
    DateIssue,      // see PlannedAgreement::issue
    TimeUnreadable, // on the board, the whole day taken
    NoPlate,        // no plate written: the agreement has no row
    NotInFleet,     // a plate of agreements that no vehicle of the fleet has
    PlateTwiceInFleet,
};

struct BoardProblem {
    ProblemKind kind = ProblemKind::DateIssue;
    AgreementRef agreement;      // the agreement concerned, when one is
    std::size_t file = kNoIndex; // YearFileUnreadable: the file
    std::size_t row = kNoIndex;  // NotInFleet, PlateTwiceInFleet: the row
    std::size_t count = 0;       // NotInFleet: its agreements; PlateTwiceInFleet: the vehicles
};

// The launcher's line: vehicles by the colour of their bars today, pairs of
// agreements that clash, and agreements to check.
struct BoardCounts {
    std::size_t out = 0;          // vehicles with an agreement out now
    std::size_t dueToday = 0;     // vehicles due back today
    std::size_t notCheckedIn = 0; // vehicles not checked in
    std::size_t clashes = 0;      // pairs of overlapping agreements
    std::size_t toCheck = 0;      // agreements not on the board or not in the fleet
};

struct Board {
    Now now;
    std::shared_ptr<const AgreementSnapshot> agreements;
    std::vector<FleetVehicle> fleet;
    bool fleetReadable = true;
    std::string fleetError;
    std::vector<BoardRow> rows;
    std::vector<BoardBar> bars;
    std::vector<std::pair<std::size_t, std::size_t>> clashes; // bars, first < second
    std::vector<BoardProblem> problems;
    BoardCounts counts;

    const PlannedAgreement &agreement(const AgreementRef &ref) const;
    const YearFileAgreements &file(const AgreementRef &ref) const;
};

// Rows: the vehicles of the fleet ordered by type, make, model and plate,
// then the plates found only in agreements, by plate. An agreement belongs to
// the first vehicle of its plate.
Board buildBoard(std::vector<FleetVehicle> fleet, bool fleetReadable, std::string fleetError,
                 std::shared_ptr<const AgreementSnapshot> agreements, const Now &now);

// Reads the fleet file and refreshes `index` from the year files of `folder`.
Board readBoard(const std::filesystem::path &fleetFile, const std::filesystem::path &folder, AgreementIndex &index,
                const Now &now);

// The bar of a row that the row's summary speaks of: due back today, else out
// now, else not checked in, else the next booking; kNoIndex when none.
std::size_t currentBar(const Board &board, const BoardRow &row);

// Vehicle types compare with only A to Z folded, blanks around them ignored.
bool sameType(std::string_view a, std::string_view b);

// A vehicle of the fleet with nothing booked between `from` and `to`
// (whole days, both included). Returned agreements do not hold a vehicle; a
// hand-over on the first or last day leaves it free.
struct FreeVehicle {
    std::size_t row = 0;
    // Its agreements whose dates could not be read: they may hold it.
    std::vector<AgreementRef> unreadable;
    // Bars of agreements ended but not checked in: it may not be back.
    std::vector<std::size_t> notCheckedIn;
};

// `type` empty: every type.
std::vector<FreeVehicle> freeVehicles(const Board &board, DayNumber from, DayNumber to, std::string_view type);

// The warnings at Save, worked out from the agreement on screen.
struct AgreementDraft {
    std::string plate;
    std::string pickUpDate, pickUpTime, returnDate, returnTime;
    std::string licenceExpiry;
    std::string odometerIn;
};

enum class LicenceWarning { None, ExpiresBeforeReturn, ExpiredAtPickUp };

struct ClashingAgreement {
    std::string year;
    std::filesystem::path file;
    std::size_t position = 0;
    std::string number, name;
    Period period;
};

struct SaveWarnings {
    bool returnBeforePickUp = false;
    LicenceWarning licence = LicenceWarning::None;
    DayNumber licenceExpiry = 0;
    std::vector<ClashingAgreement> clashes;
    // The draft's period, when both ends could be read.
    std::optional<Period> period;

    bool any() const { return returnBeforePickUp || licence != LicenceWarning::None || !clashes.empty(); }
};

// No warning comes unless both the pick-up and the return date can be read
// (nor the licence's without its expiry date). The agreement being
// overwritten (`ownFile` at `ownPosition`, 0 for a new one) is not compared
// with itself; a returned draft (odometer in filled) clashes with nothing.
SaveWarnings checkBeforeSave(const AgreementDraft &draft, const AgreementSnapshot &agreements,
                             const std::filesystem::path &ownFile, std::size_t ownPosition);

} // namespace records
