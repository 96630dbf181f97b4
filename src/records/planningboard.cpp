/*
 * Works out the planning board from a fleet list and a shared snapshot of the year files, and
 * answers the questions asked of it. readBoard reads the fleet and refreshes the index, then hands
 * both to buildBoard. buildBoard makes the rows, turns each placeable agreement into a bar, sorts
 * each row's bars by pick-up, marks clashes, lays the bars out on lines and totals the counts.
 * Bars and problems refer to agreements by file and entry index into the snapshot, which the board
 * keeps alive through its shared pointer. currentBar, freeVehicles and checkBeforeSave read a
 * built board or snapshot and change nothing.
 */
#include "records/planningboard.h"

#include "records/recordfile.h"
#include "records/textutil.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace records {

namespace {

// The one key both the row sort and sameType compare vehicle types by.
std::string typeKey(std::string_view type) { return foldAsciiLower(trimControl(type)); }

// Two empty paths never match. When the file system cannot answer (a path missing, for one), the
// lexically normalised paths are compared instead.
bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec)
        return same;
    return a.lexically_normal() == b.lexically_normal();
}

// Lays the bars of one row out: their lines and where each is drawn.
void layOutRow(Board &board, BoardRow &row)
{
    // Each line remembers only the last bar put on it. Bars arrive sorted by pick-up, so a new bar
    // need only be tested against that last one.
    struct Lane {
        std::size_t last;
    };
    std::vector<Lane> lanes;
    for (std::size_t index : row.bars) {
        BoardBar &bar = board.bars[index];
        const Period &period = board.agreement(bar.agreement).period;
        bar.drawStart = startMinute(period.pickUp);
        bar.drawEnd = endMinute(period.ret);
        std::size_t lane = 0;
        while (lane < lanes.size() && overlaps(board.agreement(board.bars[lanes[lane].last].agreement).period, period))
            ++lane;
        if (lane == lanes.size()) {
            lanes.push_back({index});
            bar.lane = static_cast<int>(lane);
            continue;
        }
        BoardBar &before = board.bars[lanes[lane].last];
        const Period &earlier = board.agreement(before.agreement).period;
        // The earlier bar returns on the day this one is picked up, and at least one of the two
        // ends has no time. They did not overlap, so this is a hand-over and the untimed end is
        // cut to a shared boundary.
        if (earlier.ret.day == period.pickUp.day && (!earlier.ret.minute || !period.pickUp.minute)) {
            // A hand-over day: the bar that leaves ends where the next begins.
            const std::int64_t dayStart = std::int64_t{period.pickUp.day} * kMinutesPerDay;
            const std::int64_t from = std::max(before.drawStart, dayStart);
            // By default the boundary is midway between the later of the day's start and the
            // earlier bar's start, and the day's end. An earlier bar from a past day splits at
            // 12:00; one starting at 06:00 that day splits at 15:00. A written time on either end
            // wins.
            std::int64_t boundary = (from + dayStart + kMinutesPerDay) / 2;
            if (period.pickUp.minute)
                boundary = startMinute(period.pickUp);
            else if (earlier.ret.minute)
                boundary = endMinute(earlier.ret);
            // Only an end without a time moves. The clamps keep the earlier bar from ending before
            // its start and the new bar from starting after its end.
            if (!earlier.ret.minute)
                before.drawEnd = std::max(before.drawStart, std::min(before.drawEnd, boundary));
            if (!period.pickUp.minute)
                bar.drawStart = std::min(bar.drawEnd, std::max(bar.drawStart, boundary));
        }
        // The bar becomes the line's last, so the next bar on this line is tested against it.
        lanes[lane].last = index;
        bar.lane = static_cast<int>(lane);
    }
    // A row with no bars still takes one line.
    row.lanes = std::max<int>(1, static_cast<int>(lanes.size()));
}

} // namespace

// The reference must point into the board's snapshot; it is not checked.
const PlannedAgreement &Board::agreement(const AgreementRef &ref) const
{
    return agreements->files[ref.file]->agreements[ref.entry];
}

const YearFileAgreements &Board::file(const AgreementRef &ref) const { return *agreements->files[ref.file]; }

bool sameType(std::string_view a, std::string_view b) { return typeKey(a) == typeKey(b); }

Board buildBoard(std::vector<FleetVehicle> fleet, bool fleetReadable, std::string fleetError,
                 std::shared_ptr<const AgreementSnapshot> agreements, const Now &now)
{
    Board board;
    board.now = now;
    board.agreements = std::move(agreements);
    board.fleet = std::move(fleet);
    board.fleetReadable = fleetReadable;
    board.fleetError = std::move(fleetError);
    // The board is still built, from whatever fleet was handed in.
    if (!board.fleetReadable)
        board.problems.push_back({ProblemKind::FleetUnreadable, {}, kNoIndex, kNoIndex, 0});

    // The fleet's rows, grouped by type.
    std::vector<std::size_t> order(board.fleet.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::string> types(board.fleet.size());
    std::vector<std::string> makes(board.fleet.size());
    for (std::size_t k = 0; k < board.fleet.size(); ++k) {
        types[k] = typeKey(board.fleet[k].type);
        makes[k] = foldAsciiLower(board.fleet[k].make + " " + board.fleet[k].model);
    }
    // Sorted by type key, folded make and model, then plate key. The sort is stable, so vehicles
    // equal in all three keep their fleet file order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(types[a], makes[a], board.fleet[a].key) < std::tie(types[b], makes[b], board.fleet[b].key);
    });
    std::unordered_map<std::string, std::size_t> rowOfKey;
    std::unordered_map<std::string, std::size_t> vehiclesOfKey;
    board.rows.reserve(order.size());
    for (std::size_t k : order) {
        const FleetVehicle &v = board.fleet[k];
        BoardRow row;
        row.fleetPosition = v.position;
        row.type = v.type;
        row.make = v.make;
        row.model = v.model;
        row.plate = v.plate;
        row.key = v.key;
        if (!v.key.empty()) {
            // emplace keeps the first row for a key, so every agreement of a plate shared by
            // several vehicles goes to the first of them in board order.
            rowOfKey.emplace(v.key, board.rows.size());
            ++vehiclesOfKey[v.key];
        }
        board.rows.push_back(std::move(row));
    }
    // One problem for each plate that several fleet vehicles share, pointing at the row that gets
    // its agreements, with the number of vehicles.
    for (const auto &[key, count] : vehiclesOfKey) {
        if (count > 1)
            board.problems.push_back({ProblemKind::PlateTwiceInFleet, {}, kNoIndex, rowOfKey[key], count});
    }

    // Plates found only in agreements get rows of their own, labelled as the
    // latest agreement of the plate writes the vehicle.
    std::unordered_map<std::string, AgreementRef> latestOfOrphan;
    std::unordered_map<std::string, std::size_t> orphanAgreements;
    const auto &files = board.agreements->files;
    for (std::size_t f = 0; f < files.size(); ++f) {
        // An unreadable file is reported once here and adds no plates.
        if (!files[f]->readable) {
            board.problems.push_back({ProblemKind::YearFileUnreadable, {}, f, kNoIndex, 0});
            continue;
        }
        for (std::size_t e = 0; e < files[f]->agreements.size(); ++e) {
            const PlannedAgreement &a = files[f]->agreements[e];
            if (a.key.empty() || rowOfKey.count(a.key))
                continue;
            // Later files and entries overwrite earlier ones, so the row is labelled from the last
            // agreement of the plate in snapshot order.
            latestOfOrphan[a.key] = {f, e};
            ++orphanAgreements[a.key];
        }
    }
    std::vector<std::string> orphanKeys;
    for (const auto &[key, ref] : latestOfOrphan)
        orphanKeys.push_back(key);
    // Sorting makes orphan rows come in plate order, whatever order the hash map holds them in.
    std::sort(orphanKeys.begin(), orphanKeys.end());
    for (const std::string &key : orphanKeys) {
        const PlannedAgreement &a = board.agreement(latestOfOrphan[key]);
        BoardRow row;
        row.inFleet = false;
        row.type = a.type;
        row.make = a.make;
        row.model = a.model;
        row.plate = a.plate;
        row.key = key;
        rowOfKey.emplace(key, board.rows.size());
        board.problems.push_back({ProblemKind::NotInFleet, {}, kNoIndex, board.rows.size(), orphanAgreements[key]});
        board.rows.push_back(std::move(row));
    }

    // The bars, and the agreements that cannot be placed.
    for (std::size_t f = 0; f < files.size(); ++f) {
        for (std::size_t e = 0; e < files[f]->agreements.size(); ++e) {
            const PlannedAgreement &a = files[f]->agreements[e];
            const AgreementRef ref{f, e};
            if (a.key.empty()) {
                board.problems.push_back({ProblemKind::NoPlate, ref, kNoIndex, kNoIndex, 0});
                continue;
            }
            // By now each plate written in an agreement has a row, from the fleet or as an orphan.
            const std::size_t row = rowOfKey.at(a.key);
            // A returned agreement with unreadable dates is still reported but is left out of
            // unplaced, since it no longer holds the vehicle.
            if (!a.onBoard()) {
                board.problems.push_back({ProblemKind::DateIssue, ref, kNoIndex, row, 0});
                if (!a.returned)
                    board.rows[row].unplaced.push_back(ref);
                continue;
            }
            // Such an agreement still gets a bar; its unreadable end counts as a whole day.
            if (a.pickUpTimeUnreadable || a.returnTimeUnreadable)
                board.problems.push_back({ProblemKind::TimeUnreadable, ref, kNoIndex, row, 0});
            BoardBar bar;
            bar.agreement = ref;
            bar.row = row;
            // Each bar's state is computed once, at the board's moment.
            bar.state = agreementState(a.period, a.returned, now);
            board.rows[row].bars.push_back(board.bars.size());
            board.bars.push_back(bar);
        }
    }

    for (std::size_t r = 0; r < board.rows.size(); ++r) {
        BoardRow &row = board.rows[r];
        // By pick-up, then return, then file order; the ends are worked out
        // once for the sort rather than at each comparison.
        std::vector<std::pair<std::pair<std::int64_t, std::int64_t>, std::size_t>> byEnds;
        byEnds.reserve(row.bars.size());
        for (std::size_t index : row.bars) {
            const Period &p = board.agreement(board.bars[index].agreement).period;
            byEnds.push_back({{startMinute(p.pickUp), endMinute(p.ret)}, index});
        }
        // Bars were made in file order, so their indexes order equal ends.
        std::sort(byEnds.begin(), byEnds.end());
        for (std::size_t k = 0; k < byEnds.size(); ++k)
            row.bars[k] = byEnds[k].second;
        // Clashes: sorted by pick-up, a later bar can overlap only while its
        // pick-up day is not past the earlier one's return day.
        for (std::size_t i = 0; i < row.bars.size(); ++i) {
            const BoardBar &first = board.bars[row.bars[i]];
            const PlannedAgreement &a = board.agreement(first.agreement);
            if (a.returned)
                continue;
            for (std::size_t j = i + 1; j < row.bars.size(); ++j) {
                const BoardBar &second = board.bars[row.bars[j]];
                const PlannedAgreement &b = board.agreement(second.agreement);
                // Bars are sorted by start minute, so pick-up days never decrease. Once one is
                // past the first bar's return day, no later bar can overlap it.
                if (b.period.pickUp.day > a.period.ret.day)
                    break;
                if (!b.returned && overlaps(a.period, b.period)) {
                    board.bars[row.bars[i]].clash = true;
                    board.bars[row.bars[j]].clash = true;
                    // j is always after i, so each pair is found once; it is stored with the
                    // smaller bar index first.
                    board.clashes.emplace_back(std::min(row.bars[i], row.bars[j]), std::max(row.bars[i], row.bars[j]));
                }
            }
        }
        // Needs the bars sorted by pick-up, as they now are.
        layOutRow(board, row);

        // Vehicles are counted, not agreements: a row with two bars out adds one.
        bool out = false;
        bool due = false;
        bool notIn = false;
        for (std::size_t index : row.bars) {
            const AgreementState state = board.bars[index].state;
            out = out || state == AgreementState::Out;
            due = due || state == AgreementState::DueToday;
            notIn = notIn || state == AgreementState::NotCheckedIn;
        }
        board.counts.out += out ? 1 : 0;
        board.counts.dueToday += due ? 1 : 0;
        board.counts.notCheckedIn += notIn ? 1 : 0;
    }
    // Clashes count pairs, so three bars that all overlap give three.
    board.counts.clashes = board.clashes.size();
    // toCheck counts agreements: one for each date, plate or time problem, and all the agreements
    // of each plate not in the fleet. Problems with files or duplicate plates add nothing.
    for (const BoardProblem &p : board.problems) {
        switch (p.kind) {
        case ProblemKind::DateIssue:
        case ProblemKind::NoPlate:
        case ProblemKind::TimeUnreadable:
            ++board.counts.toCheck;
            break;
        case ProblemKind::NotInFleet:
            board.counts.toCheck += p.count;
            break;
        default:
            break;
        }
    }
    return board;
}

// Only a RecordFileError from the fleet is caught. It leaves the fleet empty and marks it
// unreadable, so the board still shows the agreements; any other error passes to the caller.
Board readBoard(const std::filesystem::path &fleetFile, const std::filesystem::path &folder, AgreementIndex &index,
                const Now &now)
{
    std::vector<FleetVehicle> fleet;
    bool readable = true;
    std::string error;
    try {
        fleet = readFleet(fleetFile);
    } catch (const RecordFileError &e) {
        readable = false;
        error = e.what();
    }
    return buildBoard(std::move(fleet), readable, std::move(error), index.refresh(folder), now);
}

// Returned and Ended bars keep rank 99 and are never chosen.
std::size_t currentBar(const Board &board, const BoardRow &row)
{
    std::size_t found = kNoIndex;
    int rank = 99;
    for (std::size_t index : row.bars) {
        int r = 99;
        switch (board.bars[index].state) {
        case AgreementState::DueToday:
            r = 0;
            break;
        case AgreementState::Out:
            r = 1;
            break;
        case AgreementState::NotCheckedIn:
            r = 2;
            break;
        case AgreementState::Booked:
            r = 3;
            break;
        default:
            break;
        }
        // The latest not checked in, the first of the others.
        if (r < rank || (r == rank && r == 2)) {
            rank = r;
            found = index;
        }
    }
    return found;
}

std::vector<FreeVehicle> freeVehicles(const Board &board, DayNumber from, DayNumber to, std::string_view type)
{
    // Both ends are without a time, so the whole of each asked day counts and hand-overs on the
    // first or last day stay free.
    const Period asked{Moment{from, std::nullopt}, Moment{to, std::nullopt}};
    std::vector<FreeVehicle> free;
    for (std::size_t r = 0; r < board.rows.size(); ++r) {
        const BoardRow &row = board.rows[r];
        // Orphan rows are never offered: only fleet vehicles are.
        if (!row.inFleet || (!type.empty() && !sameType(row.type, type)))
            continue;
        FreeVehicle answer;
        answer.row = r;
        bool busy = false;
        for (std::size_t index : row.bars) {
            const BoardBar &bar = board.bars[index];
            const PlannedAgreement &a = board.agreement(bar.agreement);
            if (a.returned)
                continue;
            // Any agreement not returned that overlaps makes the vehicle busy, whatever its state,
            // so an ended or not checked in agreement still inside the asked days holds it.
            if (overlaps(a.period, asked)) {
                busy = true;
                break;
            }
            // Not checked in bars outside the asked days leave the vehicle free but are passed on
            // for a warning.
            if (bar.state == AgreementState::NotCheckedIn)
                answer.notCheckedIn.push_back(index);
        }
        if (busy)
            continue;
        answer.unreadable = row.unplaced;
        free.push_back(std::move(answer));
    }
    return free;
}

SaveWarnings checkBeforeSave(const AgreementDraft &draft, const AgreementSnapshot &agreements,
                             const std::filesystem::path &ownFile, std::size_t ownPosition)
{
    SaveWarnings w;
    PlannedAgreement own;
    readPeriod(own, draft.pickUpDate, draft.pickUpTime, draft.returnDate, draft.returnTime);
    // Every question needs both ends of the period.
    if (own.issue != DateIssue::None && own.issue != DateIssue::ReturnBeforePickUp)
        return w;
    w.period = own.period;
    w.returnBeforePickUp = own.issue == DateIssue::ReturnBeforePickUp;

    const DateReading expiry = readDate(draft.licenceExpiry);
    if (expiry.status == TextReading::Read) {
        // Example: pick-up on day 10, return on day 14. Expiry on day 9 gives expired at pick-up,
        // on day 12 expires before return; on day 14 or later there is no warning.
        if (expiry.day < own.period.pickUp.day)
            w.licence = LicenceWarning::ExpiredAtPickUp;
        else if (expiry.day < own.period.ret.day)
            w.licence = LicenceWarning::ExpiresBeforeReturn;
        w.licenceExpiry = expiry.day;
    }

    const std::string key = plateKey(draft.plate);
    // Clashes are looked for only with a proper period, a plate and a draft not returned.
    if (own.issue != DateIssue::None || key.empty() || isReturned(draft.odometerIn))
        return w;
    for (const auto &file : agreements.files) {
        // A new draft has position 0 and matches no entry. Otherwise the entry at the same
        // position in the same file is the draft itself and is skipped.
        const bool isOwn = ownPosition > 0 && sameFile(file->path, ownFile);
        for (const PlannedAgreement &a : file->agreements) {
            if (a.key != key || !a.onBoard() || a.returned || (isOwn && a.position == ownPosition))
                continue;
            if (overlaps(own.period, a.period))
                w.clashes.push_back({file->year, file->path, a.position, a.number, a.name, a.period});
        }
    }
    // Clashes are ordered by pick-up minute, then year, then position in the file.
    std::sort(w.clashes.begin(), w.clashes.end(), [](const ClashingAgreement &a, const ClashingAgreement &b) {
        return std::make_tuple(startMinute(a.period.pickUp), a.year, a.position)
               < std::make_tuple(startMinute(b.period.pickUp), b.year, b.position);
    });
    return w;
}

} // namespace records
