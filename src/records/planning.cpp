/*
 * Reads dates and times typed as text, converts dates to and from a count of days where day 0 is 1
 * January 1970, and relates a period's pick-up and return moments to each other and to now.
 * readDate takes day, separator, month, the same separator and a four-digit year, then optionally
 * a blank and a time that readTime reads. Periods are compared in whole minutes: a moment with no
 * minute starts at its day's first minute when it begins a period and runs to the day's end when
 * it ends one.
 */
#include "records/planning.h"

#include "records/textutil.h"

namespace records {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A date's separator: a blank or a printable ASCII sign that is neither a
// digit nor a letter. Bytes of other scripts are not taken for one.
constexpr bool isSeparator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return c == ' ' || (u > 32 && u < 127 && !isDigit(c) && !isLetter(c));
}

// Reads `min` to `max` digits at `k`; false when there are fewer, or when
// one more digit follows (a number too long for its place).
bool readDigits(std::string_view text, std::size_t &k, std::size_t min, std::size_t max, int &value)
{
    std::size_t n = 0;
    value = 0;
    while (k < text.size() && isDigit(text[k]) && n < max) {
        value = value * 10 + (text[k] - '0');
        ++k;
        ++n;
    }
    // The trailing-digit check rejects numbers too long for their place: "123:45" reads 12 for the
    // hours, then sees 3 and fails.
    return n >= min && !(k < text.size() && isDigit(text[k]));
}

constexpr bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

bool isValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A year divisible by 100 is a leap year only when also divisible by 400, so 1900 has a 28-day
    // February and 2000 a 29-day one.
    const int last = month == 2 && isLeap(year) ? 29 : kDays[month - 1];
    return day <= last;
}

// Howard Hinnant's days-from-civil and civil-from-days.
DayNumber dayNumber(const CivilDate &date)
{
    // Years are counted from March, so the leap day falls last: January 2024 becomes month 10 of
    // year 2023.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (date.month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + date.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilDate(DayNumber day)
{
    const int z = day + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    CivilDate out;
    out.day = doy - (153 * mp + 2) / 5 + 1;
    out.month = mp < 10 ? mp + 3 : mp - 9;
    out.year = yoe + era * 400 + (out.month <= 2 ? 1 : 0);
    return out;
}

int weekday(DayNumber day)
{
    // 1 January 1970 was a Thursday.
    const int w = (day + 3) % 7;
    // C++ keeps the sign of a negative remainder, so days before 1970 are moved back into 0 to 6,
    // with 0 for Sunday: day -4 gives -1, then 6.
    return w < 0 ? w + 7 : w;
}

DayNumber addMonths(DayNumber day, int months)
{
    const CivilDate c = civilDate(day);
    // Months are counted from year 0, so adding 1 to 31 January 2024 gives February 2024, and the
    // loop lowers day 31 to 29.
    int index = c.year * 12 + (c.month - 1) + months;
    CivilDate out;
    out.year = index / 12;
    out.month = index % 12 + 1;
    out.day = c.day;
    // Every month has 28 days, so only a later day can need lowering.
    while (out.day > 28 && !isValidDate(out.year, out.month, out.day))
        --out.day;
    return dayNumber(out);
}

TimeReading readTime(std::string_view text)
{
    text = trimControl(text);
    if (text.empty())
        return {};
    TimeReading unreadable{TextReading::Unreadable, 0};
    std::size_t k = 0;
    int hours = 0;
    int minutes = 0;
    if (!readDigits(text, k, 1, 2, hours) || k >= text.size() || text[k] != ':')
        return unreadable;
    ++k;
    if (!readDigits(text, k, 2, 2, minutes) || k != text.size() || hours > 23 || minutes > 59)
        return unreadable;
    // Minutes from midnight: "9:05" gives 545. Hours take one or two digits, minutes exactly two.
    return {TextReading::Read, hours * 60 + minutes};
}

DateReading readDate(std::string_view text)
{
    text = trimControl(text);
    if (text.empty())
        return {};
    DateReading unreadable;
    unreadable.status = TextReading::Unreadable;
    std::size_t k = 0;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!readDigits(text, k, 1, 2, day) || k >= text.size() || !isSeparator(text[k]))
        return unreadable;
    const char separator = text[k++];
    // The second separator must match the first: "3.4.2024" reads, "3.4/2024" is unreadable.
    if (!readDigits(text, k, 1, 2, month) || k >= text.size() || text[k] != separator)
        return unreadable;
    ++k;
    // Four digits alone would let "0999" through.
    if (!readDigits(text, k, 4, 4, year) || year < 1000 || !isValidDate(year, month, day))
        return unreadable;
    DateReading out;
    out.status = TextReading::Read;
    out.day = dayNumber({year, month, day});
    if (k == text.size())
        return out;
    if (!isBlank(text[k]))
        return unreadable;
    // A time after the date must read fully, or the whole date is unreadable.
    out.time = readTime(text.substr(k));
    if (out.time.status != TextReading::Read)
        return unreadable;
    return out;
}

std::string plateKey(std::string_view plate)
{
    std::string key;
    key.reserve(plate.size());
    for (char c : plate) {
        if (static_cast<unsigned char>(c) <= 32 || c == '-' || c == '.')
            continue;
        // Blanks, control bytes, hyphens and dots are dropped and ASCII letters raised: "ab-12 c"
        // gives "AB12C".
        key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return key;
}

std::int64_t startMinute(const Moment &pickUp)
{
    return std::int64_t{pickUp.day} * kMinutesPerDay + pickUp.minute.value_or(0);
}

std::int64_t endMinute(const Moment &ret)
{
    return std::int64_t{ret.day} * kMinutesPerDay + ret.minute.value_or(kMinutesPerDay);
}

bool returnsBeforePickUp(const Period &period)
{
    if (period.ret.day != period.pickUp.day)
        return period.ret.day < period.pickUp.day;
    // On a shared day, a missing minute never counts as returning early.
    return period.ret.minute && period.pickUp.minute && *period.ret.minute < *period.pickUp.minute;
}

bool startsBefore(const Moment &start, const Moment &end)
{
    if (start.day != end.day)
        return start.day < end.day;
    // On a shared day with either minute unknown, nothing counts as earlier, so periods meeting on
    // that day do not overlap.
    if (!start.minute || !end.minute)
        return false;
    return *start.minute < *end.minute;
}

bool overlaps(const Period &a, const Period &b)
{
    return startsBefore(a.pickUp, b.ret) && startsBefore(b.pickUp, a.ret);
}

AgreementState agreementState(const Period &period, bool returned, const Now &now)
{
    if (returned)
        return AgreementState::Returned;
    // A return due today wins over every later test, even before the pick-up.
    if (period.ret.day == now.day)
        return AgreementState::DueToday;
    const std::int64_t at = now.absoluteMinute();
    if (at < startMinute(period.pickUp))
        return AgreementState::Booked;
    if (at < endMinute(period.ret))
        return AgreementState::Out;
    // After the return moment, the period stays NotCheckedIn for kCheckInDays after its return
    // day, then becomes Ended.
    return period.ret.day >= now.day - kCheckInDays ? AgreementState::NotCheckedIn : AgreementState::Ended;
}

bool isReturned(std::string_view odometerIn) { return !trimControl(odometerIn).empty(); }

} // namespace records
