/*
 * Converts between calendar fields, ticks and stored text. FromDate counts whole days, then
 * seconds, then ticks. ToBinary packs ticks and kind into 64 bits and FromBinary takes them apart;
 * the storage text is that packed number in decimal, so the text methods only wrap the binary
 * pair.
 */
#include "game/Data/DateTime.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace Data {
namespace {

constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr int kKindShift = 62;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Whole days from 0001-01-01 to the first day of `year`. Year 1 gives 0; year 5 gives 4 * 365 + 1
// = 1461, as year 4 was a leap year.
std::int64_t DaysBeforeYear(int year) {
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second,
                            DateTimeKind kind) {
    static constexpr int kDaysBeforeMonth[] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("DateTime: a date field is out of range");
    std::int64_t days = DaysBeforeYear(year) + kDaysBeforeMonth[month - 1] + (day - 1);
    // The table is for common years, so the leap day is added from March on. 2024-03-01 is 59 + 0
    // + 1 = 60 days into its year.
    if (month > 2 && IsLeapYear(year)) ++days;
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(seconds * TicksPerSecond, kind);
}

std::int64_t DateTime::ToBinary() const {
    // The shift is done unsigned because Local (2) sets the top bit. The result is then negative,
    // so a Local time's storage text starts with '-'.
    const std::uint64_t bits = (static_cast<std::uint64_t>(kind) << kKindShift) |
                               (static_cast<std::uint64_t>(ticks) & kTicksMask);
    return static_cast<std::int64_t>(bits);
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // 62 bits can hold more than MaxTicks, so the mask alone does not keep the value in range. It
    // does rule out negative ticks.
    if (ticks > MaxTicks)
        throw std::out_of_range("DateTime: ticks beyond the last representable day");
    const unsigned kindBits = static_cast<unsigned>(bits >> kKindShift);
    // Both bits set is the local form of an ambiguous daylight-saving hour.
    const DateTimeKind kind = kindBits == 0   ? DateTimeKind::Unspecified
                              : kindBits == 1 ? DateTimeKind::Utc
                                              : DateTimeKind::Local;
    return DateTime(ticks, kind);
}

std::string DateTime::ToStorageText() const {
    return std::to_string(ToBinary());
}

DateTime DateTime::FromStorageText(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    std::string_view digits = text.substr(begin, end - begin);
    // from_chars takes '-' but not '+'.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this, "+-5" would lose its plus and be read as -5. Emptying the text sends it to
        // the format error below.
        if (!digits.empty() && digits.front() == '-') digits = {};
    }
    std::int64_t value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(first, last, value);
    // The `ptr` test refuses trailing characters, as in "12x"; `error` also covers numbers too
    // large for 64 bits.
    if (digits.empty() || error != std::errc() || ptr != last)
        throw FormatException("The input string '" + std::string(text) +
                              "' was not in a correct format for a signed 64-bit number.");
    // A well-formed number can still throw std::out_of_range here, which is not a FormatException.
    return FromBinary(value);
}

}  // namespace Data
