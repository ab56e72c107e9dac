#include "app/benchmark_report.h"

#include <cstdio>

namespace morvel {
namespace {

constexpr std::uint32_t ms_per_hour = 3600000;
constexpr std::uint32_t ms_per_minute = 60000;

const char* plural(bool more_than_one) {
    return more_than_one ? "s" : "";
}

}  // namespace

std::string benchmark_report(std::int32_t generations, std::uint32_t elapsed_ms) {
    char text[160];
    int length = std::snprintf(text, sizeof text, "%ld Generation%s executed in:\r\n",
                               static_cast<long>(generations), plural(generations != 1));
    const auto append = [&](const char* format, auto... values) {
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                                format, values...);
    };
    const std::uint32_t hours = elapsed_ms / ms_per_hour;
    const std::uint32_t minutes = (elapsed_ms / ms_per_minute) % 60;
    if (hours > 0) {
        append("%u hr%s ", hours, plural(hours > 1));
    }
    if (hours > 0 || minutes > 0) {
        append("%u min%s ", minutes, plural(minutes > 1));
    }
    // The seconds below a minute are whole milliseconds, so "%.3f" of their value in seconds is
    // exactly the milliseconds written after a decimal point; writing them as integers keeps the
    // point a '.' whatever the locale says.
    const std::uint32_t milliseconds = elapsed_ms % ms_per_minute;
    append("%u.%03u sec", milliseconds / 1000, milliseconds % 1000);
    return text;
}

}  // namespace morvel
