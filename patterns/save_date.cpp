/*
 * Formats a broken-down time as the fixed-width date of the owner line and supplies that time
 * through a replaceable function pointer. The pointer is never null, since installing null puts
 * the system clock back, so the current time can be fetched without a test.
 */
#include "patterns/save_date.h"

#include <cstdio>

namespace morvel {
namespace {

std::tm system_local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

LocalTimeSource local_time_source = system_local_time;

int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

LocalTimeSource set_local_time_source(LocalTimeSource source) {
    const LocalTimeSource previous = local_time_source;
    local_time_source = source != nullptr ? source : system_local_time;
    return previous;
}

std::tm current_local_time() {
    return local_time_source();
}

std::string format_save_date(const std::tm& time) {
    static const char* const day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[48];
    // Clamping keeps the name lookups inside their tables: a tm_mon of 12 gives "Dec". The year is
    // clamped before 1900 is added, so the sum cannot overflow.
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d",
                  day_names[clamp(time.tm_wday, 0, 6)], month_names[clamp(time.tm_mon, 0, 11)],
                  clamp(time.tm_mday, 0, 99), clamp(time.tm_hour, 0, 99), clamp(time.tm_min, 0, 99),
                  clamp(time.tm_sec, 0, 99), clamp(time.tm_year, -1900, 999999 - 1900) + 1900);
    return text;
}

}  // namespace morvel
