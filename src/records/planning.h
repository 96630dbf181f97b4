#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace records {

// The rules of the fleet planning board, each in one place. Dates, times and
// plates are free text in the record files; these read them without ever
// guessing, and decide what a period, an overlap and a state are.

// A calendar day counted from 1 January 1970 (earlier days are negative).
using DayNumber = std::int32_t;

inline constexpr int kMinutesPerDay = 24 * 60;
// How long after its return day an agreement whose odometer in is still
// empty is shown as not checked in; older ones are shown as ended.
inline constexpr int kCheckInDays = 30;

struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// Whether the day exists in the Gregorian calendar (years 1 to 9999).
bool isValidDate(int year, int month, int day);
// `date` must be valid.
DayNumber dayNumber(const CivilDate &date);
CivilDate civilDate(DayNumber day);
// 0 is Monday, 6 is Sunday.
int weekday(DayNumber day);
// The same day of the month `months` later (or earlier), the last day of the
// month when that month is shorter.
DayNumber addMonths(DayNumber day, int months);

enum class TextReading {
    Missing,    // the text is empty (or only blanks)
    Unreadable, // something is written, but not a date (or time) as below
    Read,
};

struct TimeReading {
    TextReading status = TextReading::Missing;
    int minute = 0; // of the day, 0 to 1439
};

struct DateReading {
    TextReading status = TextReading::Missing;
    DayNumber day = 0;
    // A time written after the date ("12/03/2026 09:30").
    TimeReading time;
};

// The date reader. Blanks and control characters around the text do not
// count. A date is day, month and year in that order: one or two digits, one
// or two digits and exactly four digits (1000 to 9999), parted by one
// separator character written the same both times, which may be a blank or
// any ASCII sign that is neither a digit nor a letter ("12/03/2026",
// "1.3.2026", "12-03-2026", "12 03 2026"). The day must exist. A time may
// follow after one or more blanks. Everything else ("2026-03-12", "12/03/26",
// "31/02/2026", "12/03", "12/03/2026 x") is unreadable: nothing is guessed.
DateReading readDate(std::string_view text);

// The time reader: hours (one or two digits, 0 to 23), a colon and two
// digits of minutes (00 to 59), nothing else ("9:30", "09:30"; not "9.30",
// "0930", "24:00" or "9:30:00").
TimeReading readTime(std::string_view text);

// The form plates are compared in: letters a to z in upper case, blanks,
// control characters, dashes and dots removed ("gx 123-zz" gives "GX123ZZ").
std::string plateKey(std::string_view plate);

// One end of a rental period: a day and, when one was written, a time.
struct Moment {
    DayNumber day = 0;
    std::optional<int> minute;
};

// The period an agreement keeps a vehicle: from its pick-up to its return.
// A pick-up without a time counts from the start of its day and a return
// without a time to the end of its day, so a vehicle is never shown free on
// a day it may still be out.
struct Period {
    Moment pickUp;
    Moment ret;
};

// Minutes since 1 January 1970 00:00, as the period counts its two ends.
std::int64_t startMinute(const Moment &pickUp);
std::int64_t endMinute(const Moment &ret);

// True when the return lies before the pick-up: an earlier day, or the same
// day with both times written and the return's earlier.
bool returnsBeforePickUp(const Period &period);

// Whether `start` (a pick-up) lies before `end` (a return), the one
// comparison overlaps are made of. On the same day, a pick-up or a return
// written without a time is a hand-over, not an overlap: the car may come
// back in the morning and leave again in the afternoon.
bool startsBefore(const Moment &start, const Moment &end);

// Two periods of one vehicle clash when each starts before the other ends:
// a return at 10:00 and a pick-up at 10:00 on the same day touch and do not
// clash.
bool overlaps(const Period &a, const Period &b);

// The moment the board, the launcher line and the warnings are computed
// for: the caller reads its clock once and hands it in. "Today" is the
// calendar day of that moment, so it changes at midnight.
struct Now {
    DayNumber day = 0;
    int minute = 0;

    std::int64_t absoluteMinute() const { return std::int64_t{day} * kMinutesPerDay + minute; }
};

// What an agreement says about its vehicle at `now`.
enum class AgreementState {
    Returned,     // odometer in filled: the vehicle is back, whatever the dates say
    DueToday,     // not returned and its return day is today
    Out,          // picked up, return still ahead (on a later day)
    Booked,       // pick-up still ahead
    NotCheckedIn, // return passed, at most kCheckInDays days ago, odometer in empty
    Ended,        // return passed longer ago, odometer in never filled
};

// `returned`: the agreement's odometer in is filled. A returned agreement no
// longer claims its vehicle: it neither clashes nor makes the vehicle busy.
AgreementState agreementState(const Period &period, bool returned, const Now &now);

// Whether an odometer-in text marks the agreement as returned: anything
// written but blanks.
bool isReturned(std::string_view odometerIn);

} // namespace records
