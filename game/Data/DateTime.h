#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Data {

// Text that should have been a number and is not.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A point in time as ticks of 100 ns since 0001-01-01 00:00:00, with its kind. Its binary form
// keeps the ticks in the low 62 bits and the kind in the top two.
struct DateTime {
    static constexpr std::int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t TicksPerSecond = 10000000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks_, DateTimeKind kind_ = DateTimeKind::Unspecified)
        : ticks(ticks_), kind(kind_) {}

    // Proleptic Gregorian calendar, as the tick count counts it.
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    std::int64_t ToBinary() const;
    // Throws std::out_of_range when the ticks lie beyond MaxTicks; both top bits set read as Local
    // (the form of a local time in an ambiguous daylight-saving hour).
    static DateTime FromBinary(std::int64_t data);

    // The binary form as decimal digits, and back; Parse throws FormatException for text that
    // is not a signed 64-bit decimal number (surrounding blanks and a leading sign allowed).
    std::string ToStorageText() const;
    static DateTime FromStorageText(std::string_view text);

    bool operator==(const DateTime&) const = default;
};

}  // namespace Data
