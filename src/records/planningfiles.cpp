/*
 * Reads the fleet file and the year files of agreements into UTF-8 structs, and keeps decoded year
 * files cached between readings. Field places are looked up once per layout. stored() gives a
 * field's raw trimmed bytes, and text() decodes them. readAgreement() builds one agreement, with
 * readPeriod() sorting out its dates. AgreementIndex::refresh lists the year files and reuses a
 * cached file whose size and change time still match. It reads the rest on several threads and
 * keeps only files that were stamped and readable. agreementsOf() filters cached files by plate
 * key and scans changed ones with plateReadsAs(), without storing what it reads.
 */
#include "records/planningfiles.h"

#include "records/codepage.h"
#include "records/layout.h"
#include "records/recordfile.h"
#include "records/textutil.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace records {

namespace {

// Where one field lies in a record: its length byte and capacity.
struct FieldPlace {
    std::size_t offset = 0;
    std::size_t capacity = 0;
};

// The name must be a field of the layout, since indexOf's result is dereferenced unchecked. The
// offset is that of the length byte, and the text starts one byte after it.
FieldPlace place(const Layout &layout, std::string_view name)
{
    const std::size_t index = *layout.indexOf(name);
    return {layout.offset(index), static_cast<std::size_t>(layout.field(index).capacity)};
}

// The stored bytes of a field, trimmed; a length byte over the capacity (a
// damaged record) reads as the capacity, as everywhere.
std::string_view stored(std::span<const std::uint8_t> record, const FieldPlace &field)
{
    // For example, with a capacity of 10 and a length byte of 200, ten bytes are read from offset
    // + 1.
    const std::size_t length = std::min<std::size_t>(record[field.offset], field.capacity);
    const auto *text = reinterpret_cast<const char *>(record.data() + field.offset + 1);
    return trimControl(std::string_view(text, length));
}

// The code page's text as UTF-8; plain ASCII needs no conversion.
std::string text(std::span<const std::uint8_t> record, const FieldPlace &field)
{
    const std::string_view bytes = stored(record, field);
    // A field with no byte at or above 0x80 is copied as it stands; any other field goes through
    // the code-page conversion and is trimmed again.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    return trimmedCopy(fromCp1252(bytes));
}

struct AgreementPlaces {
    FieldPlace number, name, type, make, model, plate, odoIn, pickUpDate, pickUpTime, returnDate, returnTime;
};

const AgreementPlaces &agreementPlaces()
{
    // A function-local static is built once, even when several threads first call this together,
    // so each field name is looked up only on the first call.
    static const AgreementPlaces places = [] {
        const Layout &l = agreementLayout();
        return AgreementPlaces{place(l, "Number"),     place(l, "Name"),       place(l, "Type"),
                               place(l, "Make"),       place(l, "Model"),      place(l, "Plate"),
                               place(l, "OdoIn"),      place(l, "PickUpDate"), place(l, "PickUpTime"),
                               place(l, "ReturnDate"), place(l, "ReturnTime")};
    }();
    return places;
}

struct VehiclePlaces {
    FieldPlace type, make, model, plate;
};

const VehiclePlaces &vehiclePlaces()
{
    static const VehiclePlaces places = [] {
        const Layout &l = vehicleLayout();
        return VehiclePlaces{place(l, "Type"), place(l, "Make"), place(l, "Model"), place(l, "Plate")};
    }();
    return places;
}

// Whether a record's plate reads as `key` (plateKey of its text), looked at
// in place: nearly every record of a year file is another vehicle's, and
// building each one's text would cost more than the rest of the check.
bool plateReadsAs(std::span<const std::uint8_t> record, std::string_view key)
{
    const FieldPlace &plate = agreementPlaces().plate;
    std::size_t matched = 0;
    // For example, with key "AB12", the plate "ab-12" skips '-', upper-cases 'a' and 'b', and
    // matches all four characters. "ab-123" fails on '3' because the key is already used up.
    for (const char c : stored(record, plate)) {
        // The key keeps the order of the plain characters, so a difference
        // before the first other one is a difference of the whole key.
        if (static_cast<unsigned char>(c) >= 0x80)
            return plateKey(text(record, plate)) == key;
        // Spaces, control bytes, '-' and '.' are passed over, and a to z is upper-cased. The match
        // relies on plateKey doing the same.
        if (static_cast<unsigned char>(c) <= 32 || c == '-' || c == '.')
            continue;
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (matched == key.size() || key[matched] != upper)
            return false;
        ++matched;
    }
    // A plate that stops before the key's end, such as "AB1" against "AB12", does not match.
    return matched == key.size();
}

// The stamps a file is known by in the index.
struct Stamp {
    bool stamped = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
};

Stamp stampOf(const std::filesystem::path &file)
{
    std::error_code sizeError;
    std::error_code timeError;
    Stamp s;
    s.size = std::filesystem::file_size(file, sizeError);
    s.changed = std::filesystem::last_write_time(file, timeError);
    // An unstamped file is always read again and never cached, because refresh() and
    // agreementsOf() both require `stamped` before trusting a cache entry.
    s.stamped = !sizeError && !timeError;
    return s;
}

// One end of the period from its date and time texts, or the issue.
struct End {
    std::optional<Moment> moment;
    bool missing = false;
    bool timeUnreadable = false;
};

// A date that is not Read leaves no moment, and `missing` tells a missing date from an unreadable
// one. For the time, a readable time field wins. An unreadable time field sets the flag and leaves
// the whole day. An empty time field takes a time written in the date text, if there is one.
End readEnd(std::string_view dateText, std::string_view timeText)
{
    End end;
    const DateReading date = readDate(dateText);
    if (date.status != TextReading::Read) {
        end.missing = date.status == TextReading::Missing;
        return end;
    }
    Moment moment{date.day, std::nullopt};
    const TimeReading time = readTime(timeText);
    if (time.status == TextReading::Read)
        moment.minute = time.minute;
    else if (time.status == TextReading::Unreadable)
        end.timeUnreadable = true;
    else if (date.time.status == TextReading::Read)
        moment.minute = date.time.minute;
    end.moment = moment;
    return end;
}

// The name in the system's own characters (wide on Windows), A to Z folded:
// a name of any script is looked at without converting it.
std::filesystem::path::string_type foldedName(const std::filesystem::path &file)
{
    // Only A to Z is folded, so the comparison is case-blind for ASCII letters alone.
    std::filesystem::path::string_type name = file.filename().native();
    for (auto &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<std::filesystem::path::value_type>(c - 'A' + 'a');
    }
    return name;
}

bool isYearFileName(const std::filesystem::path &file)
{
    const auto name = foldedName(file);
    // The name must be exactly four digits followed by ".rnt". "2024.RNT" folds to a match, while
    // "24.rnt" and "2024.rnt.bak" do not.
    if (name.size() != 8)
        return false;
    for (std::size_t k = 0; k < 4; ++k) {
        if (name[k] < '0' || name[k] > '9')
            return false;
    }
    return name[4] == '.' && name[5] == 'r' && name[6] == 'n' && name[7] == 't';
}

// The four digits of a year file's name.
std::string yearOf(const std::filesystem::path &file)
{
    // Each character is narrowed by a cast. Names from yearFiles() start with four ASCII digits,
    // so nothing is lost.
    const auto name = file.filename().native();
    std::string year;
    for (std::size_t k = 0; k < 4 && k < name.size(); ++k)
        year.push_back(static_cast<char>(name[k]));
    return year;
}

} // namespace

std::vector<FleetVehicle> readFleet(const std::filesystem::path &file)
{
    const VehiclePlaces &p = vehiclePlaces();
    std::vector<FleetVehicle> fleet;
    // Opening takes the file lock and undoes any interrupted write. Positions passed to the
    // visitor start at 1.
    RecordFile records(file, kVehicleRecordLength);
    fleet.reserve(records.count());
    records.scanBytes([&](std::size_t position, std::span<const std::uint8_t> bytes) {
        FleetVehicle v;
        v.position = position;
        v.type = text(bytes, p.type);
        v.make = text(bytes, p.make);
        v.model = text(bytes, p.model);
        v.plate = text(bytes, p.plate);
        v.key = plateKey(v.plate);
        fleet.push_back(std::move(v));
        return true;
    });
    // close() commits and releases the lock. If the scan throws first, the RecordFile destructor
    // runs instead.
    records.close();
    return fleet;
}

std::optional<Moment> readMoment(std::string_view date, std::string_view time) { return readEnd(date, time).moment; }

void readPeriod(PlannedAgreement &agreement, std::string_view pickUpDate, std::string_view pickUpTime,
                std::string_view returnDate, std::string_view returnTime)
{
    const End pickUp = readEnd(pickUpDate, pickUpTime);
    const End ret = readEnd(returnDate, returnTime);
    agreement.pickUpTimeUnreadable = pickUp.timeUnreadable;
    agreement.returnTimeUnreadable = ret.timeUnreadable;
    // The trimmed date and time are joined by a space only when both are present. "12.03.2024"
    // with "9:30" gives "12.03.2024 9:30", and an empty date with "9:30" gives "9:30".
    const auto written = [](std::string_view date, std::string_view time) {
        std::string text(trimControl(date));
        if (!trimControl(time).empty())
            text += (text.empty() ? "" : " ") + std::string(trimControl(time));
        return text;
    };
    // Pick-up is checked first, so when both ends fail, only the pick-up issue is reported.
    if (!pickUp.moment)
        agreement.issue = pickUp.missing ? DateIssue::PickUpMissing : DateIssue::PickUpUnreadable;
    else if (!ret.moment)
        agreement.issue = ret.missing ? DateIssue::ReturnMissing : DateIssue::ReturnUnreadable;
    else {
        agreement.period = Period{*pickUp.moment, *ret.moment};
        agreement.issue = returnsBeforePickUp(agreement.period) ? DateIssue::ReturnBeforePickUp : DateIssue::None;
    }
    // The texts are kept only when something could not be read or the order is wrong; otherwise
    // they stay empty.
    if (agreement.issue != DateIssue::None || pickUp.timeUnreadable || ret.timeUnreadable) {
        agreement.pickUpText = written(pickUpDate, pickUpTime);
        agreement.returnText = written(returnDate, returnTime);
    }
}

PlannedAgreement readAgreement(std::span<const std::uint8_t> bytes, std::size_t position)
{
    const AgreementPlaces &p = agreementPlaces();
    PlannedAgreement a;
    a.position = position;
    a.number = text(bytes, p.number);
    a.name = text(bytes, p.name);
    a.type = text(bytes, p.type);
    a.make = text(bytes, p.make);
    a.model = text(bytes, p.model);
    a.plate = text(bytes, p.plate);
    a.key = plateKey(a.plate);
    a.returned = isReturned(stored(bytes, p.odoIn));
    // Dates and times are digits and signs: their code-page bytes are read
    // as they stand; any other byte makes them unreadable anyway.
    readPeriod(a, stored(bytes, p.pickUpDate), stored(bytes, p.pickUpTime), stored(bytes, p.returnDate),
               stored(bytes, p.returnTime));
    // readPeriod copied the raw code-page bytes, so they are converted to UTF-8 here.
    a.pickUpText = fromCp1252(a.pickUpText);
    a.returnText = fromCp1252(a.returnText);
    return a;
}

namespace {

// A year file read under its lock, the agreements `keep` accepts decoded.
// Anything thrown (out of memory, say) reports the file; the others are
// still read.
template <typename Keep>
YearFileAgreements readAgreements(const std::filesystem::path &file, const std::string &year, bool all, Keep keep)
{
    YearFileAgreements out;
    out.path = file;
    out.year = year;
    // The try covers opening, scanning and closing. On any std::exception the partial list is
    // dropped, so a file reports either all its kept agreements or none.
    try {
        RecordFile records(file, kAgreementRecordLength);
        // Space is reserved only for a full read; a plate search usually keeps a handful of
        // records.
        if (all)
            out.agreements.reserve(records.count());
        records.scanBytes([&](std::size_t position, std::span<const std::uint8_t> bytes) {
            if (keep(bytes))
                out.agreements.push_back(readAgreement(bytes, position));
            return true;
        });
        records.close();
    } catch (const std::exception &e) {
        out.readable = false;
        out.error = e.what();
        out.agreements.clear();
    }
    return out;
}

} // namespace

YearFileAgreements readYearFile(const std::filesystem::path &file, const std::string &year)
{
    return readAgreements(file, year, true, [](std::span<const std::uint8_t>) { return true; });
}

YearFileAgreements readYearFile(const std::filesystem::path &file, const std::string &year, std::string_view key)
{
    return readAgreements(file, year, false,
                          [key](std::span<const std::uint8_t> bytes) { return plateReadsAs(bytes, key); });
}

std::vector<std::filesystem::path> yearFiles(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // An error opening the folder or stepping through it ends the loop, returning the files found
    // so far instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (isYearFileName(it->path()) && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    // Every accepted name starts with four digits, so comparing names compares years first.
    std::sort(files.begin(), files.end(), [](const std::filesystem::path &a, const std::filesystem::path &b) {
        return a.filename().native() < b.filename().native();
    });
    return files;
}

void sideBySide(std::size_t count, const std::function<void(std::size_t)> &work)
{
    // For example, 5 items on 8 cores give min(4, 7) = 4 helpers, and the caller makes a fifth
    // thread. For 0 items there are no helpers. If hardware_concurrency() reports 0, it counts as
    // 1, giving no helpers.
    const std::size_t helpers =
        std::min<std::size_t>(count == 0 ? 0 : count - 1, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::atomic<std::size_t> next{0};
    // Each thread claims the next index atomically until the count is passed, so every n runs
    // exactly once. `work` must allow calls for different n at the same time.
    const auto take = [&] {
        for (std::size_t n = next++; n < count; n = next++)
            work(n);
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t h = 0; h < helpers; ++h)
        threads.emplace_back(take);
    take();
    for (std::thread &t : threads)
        t.join();
}

std::size_t AgreementSnapshot::agreementCount() const
{
    std::size_t n = 0;
    // An unreadable file contributes nothing, since its agreements were cleared.
    for (const auto &f : files)
        n += f->agreements.size();
    return n;
}

std::shared_ptr<const AgreementSnapshot> AgreementIndex::refresh(const std::filesystem::path &folder)
{
    // The lock is held through the whole reading, so two refreshes never read the same files at
    // once or overwrite each other's cache.
    const std::lock_guard lock(m_mutex);
    const std::vector<std::filesystem::path> files = yearFiles(folder);
    auto snapshot = std::make_shared<AgreementSnapshot>();
    snapshot->files.resize(files.size());
    std::vector<Stamp> stamps(files.size());
    std::vector<std::size_t> toRead;
    // The cache is rebuilt from this listing alone, so files that have left the folder are dropped
    // from it.
    std::map<std::filesystem::path, Cached> kept;
    for (std::size_t k = 0; k < files.size(); ++k) {
        // The stamps are taken before the reading: a change made while it
        // runs makes the next refresh read the file again.
        const Stamp &s = stamps[k] = stampOf(files[k]);
        auto found = m_files.find(files[k]);
        if (s.stamped && found != m_files.end() && found->second.size == s.size && found->second.changed == s.changed) {
            snapshot->files[k] = found->second.data;
            kept.emplace(files[k], found->second);
        } else {
            toRead.push_back(k);
        }
    }
    // Each task writes only its own slot of a vector sized beforehand, so the threads share no
    // element and nothing is reallocated.
    sideBySide(toRead.size(), [&](std::size_t n) {
        const std::size_t k = toRead[n];
        snapshot->files[k] = std::make_shared<YearFileAgreements>(readYearFile(files[k], yearOf(files[k])));
    });
    for (std::size_t k : toRead) {
        // A file that could not be read is tried again next time.
        if (stamps[k].stamped && snapshot->files[k]->readable)
            kept.emplace(files[k], Cached{stamps[k].size, stamps[k].changed, snapshot->files[k]});
    }
    // A file read here but unreadable or unstamped is absent from the new map, so the next refresh
    // reads it again.
    m_files = std::move(kept);
    return snapshot;
}

std::shared_ptr<const AgreementSnapshot> AgreementIndex::agreementsOf(const std::filesystem::path &folder,
                                                                      std::string_view key)
{
    auto snapshot = std::make_shared<AgreementSnapshot>();
    // The snapshot for an empty key has no files at all, not empty files.
    if (key.empty())
        return snapshot;
    const std::vector<std::filesystem::path> files = yearFiles(folder);
    snapshot->files.resize(files.size());
    std::vector<std::size_t> toRead;
    {
        // The lock covers only the cache lookups. Changed files are read after it is released, and
        // their filtered results are never stored, because they hold one plate alone.
        const std::lock_guard lock(m_mutex);
        for (std::size_t k = 0; k < files.size(); ++k) {
            const Stamp s = stampOf(files[k]);
            auto found = m_files.find(files[k]);
            if (!s.stamped || found == m_files.end() || found->second.size != s.size
                || found->second.changed != s.changed) {
                toRead.push_back(k);
                continue;
            }
            const YearFileAgreements &all = *found->second.data;
            // `readable` keeps its default of true; only readable files ever enter the cache.
            auto mine = std::make_shared<YearFileAgreements>();
            mine->path = all.path;
            mine->year = all.year;
            for (const PlannedAgreement &a : all.agreements) {
                // Keys are compared exactly, as plateReadsAs() compares a changed file's plates.
                if (a.key == key)
                    mine->agreements.push_back(a);
            }
            snapshot->files[k] = std::move(mine);
        }
    }
    sideBySide(toRead.size(), [&](std::size_t n) {
        const std::size_t k = toRead[n];
        snapshot->files[k] = std::make_shared<YearFileAgreements>(readYearFile(files[k], yearOf(files[k]), key));
    });
    return snapshot;
}

void AgreementIndex::forget(const std::filesystem::path &file)
{
    // By name: the editor may spell the folder differently from the listing.
    const auto name = foldedName(file);
    const std::lock_guard lock(m_mutex);
    // Entries are matched by folded file name in any folder. Forgetting "D:/Data/2024.RNT" drops a
    // cached ".../2024.rnt" from another spelling of the folder.
    std::erase_if(m_files, [&name](const auto &entry) { return foldedName(entry.first) == name; });
}

void AgreementIndex::clear()
{
    const std::lock_guard lock(m_mutex);
    m_files.clear();
}

AgreementIndex &agreementIndex()
{
    // A function-local static: built on first use and shared by every caller.
    static AgreementIndex index;
    return index;
}

} // namespace records
