#include "records/planningfiles.h"

#include "records/codepage.h"
#include "records/layout.h"
#include "records/recordfile.h"
#include "records/textutil.h"

#include <algorithm>

namespace records {

namespace {

// Where one field lies in a record: its length byte and capacity.
struct FieldPlace {
    std::size_t offset = 0;
    std::size_t capacity = 0;
};

FieldPlace place(const Layout &layout, std::string_view name)
{
    const std::size_t index = *layout.indexOf(name);
    return {layout.offset(index), static_cast<std::size_t>(layout.field(index).capacity)};
}

// The stored bytes of a field, trimmed; a length byte over the capacity (a
// damaged record) reads as the capacity, as everywhere.
std::string_view stored(std::span<const std::uint8_t> record, const FieldPlace &field)
{
    const std::size_t length = std::min<std::size_t>(record[field.offset], field.capacity);
    const auto *text = reinterpret_cast<const char *>(record.data() + field.offset + 1);
    return trimControl(std::string_view(text, length));
}

// The code page's text as UTF-8; plain ASCII needs no conversion.
std::string text(std::span<const std::uint8_t> record, const FieldPlace &field)
{
    const std::string_view bytes = stored(record, field);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    return trimmedCopy(fromCp1252(bytes));
}

struct AgreementPlaces {
    FieldPlace number, name, type, make, model, plate, odoIn, pickUpDate, pickUpTime, returnDate, returnTime;
};

const AgreementPlaces &agreementPlaces()
{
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

// One end of the period from its date and time texts, or the issue.
struct End {
    std::optional<Moment> moment;
    bool missing = false;
    bool timeUnreadable = false;
};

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

bool isYearFileName(const std::string &name)
{
    if (name.size() != 8 || !std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return foldAsciiLower(name.substr(4)) == ".rnt";
}

} // namespace

std::vector<FleetVehicle> readFleet(const std::filesystem::path &file)
{
    const VehiclePlaces &p = vehiclePlaces();
    std::vector<FleetVehicle> fleet;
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
    const auto written = [](std::string_view date, std::string_view time) {
        std::string text(trimControl(date));
        if (!trimControl(time).empty())
            text += (text.empty() ? "" : " ") + std::string(trimControl(time));
        return text;
    };
    if (!pickUp.moment)
        agreement.issue = pickUp.missing ? DateIssue::PickUpMissing : DateIssue::PickUpUnreadable;
    else if (!ret.moment)
        agreement.issue = ret.missing ? DateIssue::ReturnMissing : DateIssue::ReturnUnreadable;
    else {
        agreement.period = Period{*pickUp.moment, *ret.moment};
        agreement.issue = returnsBeforePickUp(agreement.period) ? DateIssue::ReturnBeforePickUp : DateIssue::None;
    }
    if (agreement.issue != DateIssue::None || pickUp.timeUnreadable || ret.timeUnreadable) {
        agreement.pickUpText = written(pickUpDate, pickUpTime);
        agreement.returnText = written(returnDate, returnTime);
    }
}

YearFileAgreements readYearFile(const std::filesystem::path &file, const std::string &year)
{
    const AgreementPlaces &p = agreementPlaces();
    YearFileAgreements out;
    out.path = file;
    out.year = year;
    try {
        RecordFile records(file, kAgreementRecordLength);
        out.agreements.reserve(records.count());
        records.scanBytes([&](std::size_t position, std::span<const std::uint8_t> bytes) {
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
            // Dates and times are digits and signs: their code-page bytes are
            // read as they stand; any other byte makes them unreadable anyway.
            readPeriod(a, stored(bytes, p.pickUpDate), stored(bytes, p.pickUpTime), stored(bytes, p.returnDate),
                       stored(bytes, p.returnTime));
            a.pickUpText = fromCp1252(a.pickUpText);
            a.returnText = fromCp1252(a.returnText);
            out.agreements.push_back(std::move(a));
            return true;
        });
        records.close();
    } catch (const RecordFileError &e) {
        out.readable = false;
        out.error = e.what();
        out.agreements.clear();
    }
    return out;
}

std::vector<std::filesystem::path> yearFiles(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (isYearFileName(it->path().filename().string()) && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end(), [](const std::filesystem::path &a, const std::filesystem::path &b) {
        return a.filename().string() < b.filename().string();
    });
    return files;
}

std::size_t AgreementSnapshot::agreementCount() const
{
    std::size_t n = 0;
    for (const auto &f : files)
        n += f->agreements.size();
    return n;
}

std::shared_ptr<const AgreementSnapshot> AgreementIndex::refresh(const std::filesystem::path &folder)
{
    const std::lock_guard lock(m_mutex);
    auto snapshot = std::make_shared<AgreementSnapshot>();
    std::unordered_map<std::string, Cached> kept;
    for (const std::filesystem::path &file : yearFiles(folder)) {
        const std::string key = file.string();
        // The stamps are taken before the reading: a change made while it
        // runs makes the next refresh read the file again.
        std::error_code sizeError;
        std::error_code timeError;
        const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
        const std::filesystem::file_time_type changed = std::filesystem::last_write_time(file, timeError);
        const bool stamped = !sizeError && !timeError;
        auto found = m_files.find(key);
        if (stamped && found != m_files.end() && found->second.size == size && found->second.changed == changed) {
            snapshot->files.push_back(found->second.data);
            kept.emplace(key, found->second);
            continue;
        }
        auto data = std::make_shared<YearFileAgreements>(readYearFile(file, file.filename().string().substr(0, 4)));
        snapshot->files.push_back(data);
        // A file that could not be read is tried again next time.
        if (stamped && data->readable)
            kept.emplace(key, Cached{size, changed, data});
    }
    m_files = std::move(kept);
    return snapshot;
}

void AgreementIndex::forget(const std::filesystem::path &file)
{
    // By name: the editor may spell the folder differently from the listing.
    const std::string name = foldAsciiLower(file.filename().string());
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_files, [&name](const auto &entry) {
        return foldAsciiLower(std::filesystem::path(entry.first).filename().string()) == name;
    });
}

void AgreementIndex::clear()
{
    const std::lock_guard lock(m_mutex);
    m_files.clear();
}

AgreementIndex &agreementIndex()
{
    static AgreementIndex index;
    return index;
}

} // namespace records
