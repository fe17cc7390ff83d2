/*
 * Implements a point in time as a tick count from 1970 plus a kind that tells whether the count is
 * UTC or local wall time. Conversions between the two ask the system's time zone rules, while file
 * times and Unix seconds are always taken from UTC. The day, the hour and the text form read the
 * stored count as it is, without converting. The current time comes from a clock that can be
 * replaced.
 */
#include "platform/files.h"

#include <time.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

using namespace std::chrono;
using Ticks = DateTime::Ticks;

// From 1601-01-01 to 1970-01-01 in ticks.
constexpr std::int64_t kFileTimeToUnix = 116'444'736'000'000'000;
constexpr double kMaxMillis = 315'537'897'600'000.0;  // ten thousand years

// An empty function means the system clock is used.
DateTime::Clock& CurrentClock() {
    static DateTime::Clock clock;
    return clock;
}

// Offset of local time from UTC at the UTC instant `utc`, in seconds.
std::int64_t LocalOffset(Ticks utc) {
    // Floor, not truncation, so half a second before 1970 belongs to second -1 and not to 0.
    time_t t = static_cast<time_t>(floor<seconds>(utc).count());
    tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The UTC instant of the local wall time `wall`; in a shift's repeated hour the earlier
// reading of the time zone rules wins, as mktime chooses.
Ticks LocalToUtc(Ticks wall) {
    seconds whole = floor<seconds>(wall);
    time_t t = static_cast<time_t>(whole.count());
    tm fields{};
    // gmtime_r only splits the count into calendar fields, with no zone applied; mktime then reads
    // them as local time. At two hours ahead of UTC, a wall time of 12:00 comes back as 10:00 UTC.
    gmtime_r(&t, &fields);
    // Lets mktime work out from its rules whether summer time holds.
    fields.tm_isdst = -1;
    time_t utc = mktime(&fields);
    // mktime knows whole seconds only, so the fraction is added back.
    return seconds(utc) + (wall - whole);
}

void AppendTwoDigits(std::string& out, unsigned value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

bool IsFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's';
}

}  // namespace

void DateTime::SetClock(Clock now) { CurrentClock() = std::move(now); }

DateTime DateTime::UtcNow() {
    system_clock::time_point now = CurrentClock() ? CurrentClock()() : system_clock::now();
    return DateTime(floor<Ticks>(now.time_since_epoch()), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromFileTimeUtc(std::int64_t fileTime) {
    return DateTime(Ticks(fileTime - kFileTimeToUnix), DateTimeKind::Utc);
}

DateTime DateTime::FromFileTime(std::int64_t fileTime) { return FromFileTimeUtc(fileTime).ToLocalTime(); }

std::int64_t DateTime::ToFileTime() const { return ToUniversalTime().wall.count() + kFileTimeToUnix; }

std::int64_t DateTime::ToUnixTimeSeconds() const { return floor<seconds>(ToUniversalTime().wall).count(); }

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // The offset is the one in force at that instant: 12:00 UTC with 7200 s becomes 14:00.
    return DateTime(wall + seconds(LocalOffset(wall)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtc(wall), DateTimeKind::Utc);
}

DateTime DateTime::AddDays(double days) const {
    double millis = days * 86'400'000.0;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(std::abs(millis) < kMaxMillis)) throw std::out_of_range("DateTime::AddDays: too many days");
    // The cast cuts toward zero, so half a millisecond is added away from zero first: 1.6 becomes
    // 2 and -1.6 becomes -2.
    auto rounded = static_cast<std::int64_t>(millis + (millis >= 0 ? 0.5 : -0.5));
    // Added to the wall time, so a local value keeps its hour across a clock change.
    return DateTime(wall + milliseconds(rounded), kind);
}

DateTime DateTime::Date() const { return DateTime(floor<days>(wall), kind); }

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(year_month_day(sys_days(floor<days>(wall))).day()));
}

// Taking away the floored day leaves 0 to 24 hours, before 1970 as well.
int DateTime::Hour() const { return static_cast<int>(floor<hours>(wall - floor<days>(wall)).count()); }

std::string DateTime::ToString(std::string_view format) const {
    year_month_day date(sys_days(floor<days>(wall)));
    hh_mm_ss time(floor<seconds>(wall - floor<days>(wall)));
    unsigned hour = static_cast<unsigned>(time.hours().count());
    std::string out;
    // Goes through the format in runs of one character. A field letter must stand exactly twice
    // and other runs are copied: "yy-MM-dd" gives "24-03-05" for 5 March 2024, while "yyyy"
    // throws.
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        if (!IsFieldLetter(c)) {
            out.append(run, c);
        } else if (run != 2) {
            throw std::invalid_argument("DateTime::ToString: unsupported field in \"" + std::string(format) + "\"");
        } else {
            switch (c) {
            case 'y': AppendTwoDigits(out, static_cast<unsigned>(static_cast<int>(date.year()) % 100)); break;
            case 'M': AppendTwoDigits(out, static_cast<unsigned>(date.month())); break;
            case 'd': AppendTwoDigits(out, static_cast<unsigned>(date.day())); break;
            case 'H': AppendTwoDigits(out, hour); break;
            // Twelve-hour form: 0 and 12 both give 12, and 13 gives 01.
            case 'h': AppendTwoDigits(out, hour % 12 == 0 ? 12 : hour % 12); break;
            case 'm': AppendTwoDigits(out, static_cast<unsigned>(time.minutes().count())); break;
            case 's': AppendTwoDigits(out, static_cast<unsigned>(time.seconds().count())); break;
            }
        }
        i += run;
    }
    return out;
}

}  // namespace engine
