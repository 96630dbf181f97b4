// The planning board reads dates, times and plates that anyone may have
// typed, from record bytes that may be damaged: any bytes must be read
// without reading past a field, and what is read must keep the rules'
// promises (a date read is a real day that reads back the same, a period on
// the board never ends before it starts, a plate's form is its own form).
#include "fuzzcheck.h"
#include "records/layout.h"
#include "records/planning.h"
#include "records/planningfiles.h"
#include "utf8check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void checkDate(std::string_view text)
{
    const records::DateReading r = records::readDate(text);
    if (r.status != records::TextReading::Read)
        return;
    const records::CivilDate c = records::civilDate(r.day);
    FUZZ_CHECK(c.year >= 1000 && c.year <= 9999 && records::isValidDate(c.year, c.month, c.day));
    char again[32];
    std::snprintf(again, sizeof again, "%d/%d/%04d", c.day, c.month, c.year);
    const records::DateReading back = records::readDate(again);
    FUZZ_CHECK(back.status == records::TextReading::Read && back.day == r.day);
    if (r.time.status == records::TextReading::Read)
        FUZZ_CHECK(r.time.minute >= 0 && r.time.minute < records::kMinutesPerDay);
}

void checkPlate(std::string_view plate)
{
    const std::string key = records::plateKey(plate);
    for (char c : key)
        FUZZ_CHECK(!(c >= 'a' && c <= 'z') && static_cast<unsigned char>(c) > 32 && c != '-' && c != '.');
    FUZZ_CHECK(records::plateKey(key) == key);
}

void checkAgreement(const records::PlannedAgreement &a)
{
    for (const std::string *s :
         {&a.number, &a.name, &a.type, &a.make, &a.model, &a.plate, &a.pickUpText, &a.returnText})
        FUZZ_CHECK(fuzzing::decodeStrictUtf8(*s).has_value());
    FUZZ_CHECK(records::plateKey(a.plate) == a.key);
    if (a.onBoard()) {
        FUZZ_CHECK(!records::returnsBeforePickUp(a.period));
        FUZZ_CHECK(records::endMinute(a.period.ret) >= records::startMinute(a.period.pickUp));
    } else if (a.issue != records::DateIssue::ReturnBeforePickUp) {
        // What could not be read is kept to be shown.
        FUZZ_CHECK(!a.pickUpText.empty() || !a.returnText.empty() || a.issue == records::DateIssue::PickUpMissing
                   || a.issue == records::DateIssue::ReturnMissing);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    // As texts: the input whole, and its lines as the four date and time
    // fields of a period.
    checkDate(input);
    (void)records::readTime(input);
    checkPlate(input);
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; lines.size() < 4;) {
        const std::size_t end = input.find('\n', from);
        lines.push_back(input.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    lines.resize(4);
    records::PlannedAgreement typed;
    records::readPeriod(typed, lines[0], lines[1], lines[2], lines[3]);
    if (typed.onBoard()) {
        FUZZ_CHECK(records::endMinute(typed.period.ret) >= records::startMinute(typed.period.pickUp));
        records::PlannedAgreement other;
        records::readPeriod(other, lines[2], lines[3], lines[0], lines[1]);
        if (other.onBoard())
            FUZZ_CHECK(records::overlaps(typed.period, other.period) == records::overlaps(other.period, typed.period));
    }

    // As the bytes of an agreement record, damaged or not.
    std::vector<std::uint8_t> record(records::kAgreementRecordLength, 0);
    std::memcpy(record.data(), data, std::min(size, record.size()));
    checkAgreement(records::readAgreement(record, 1));
    return 0;
}
