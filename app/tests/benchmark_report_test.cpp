/*
 * Checks the text built from a number of generations and a time in milliseconds. Minutes appear
 * from 60000 ms on and hours from 3600000 ms on, and once hours are shown the minutes follow even
 * when they are 0.
 */
#include "app/benchmark_report.h"

#include <gtest/gtest.h>

namespace morvel {
namespace {

struct ReportCase {
    const char* name;
    std::int32_t generations;
    std::uint32_t elapsed_ms;
    const char* report;
};

TEST(BenchmarkReport, Texts) {
    const ReportCase cases[] = {
        {"one generation: no plural", 1, 250, "1 Generation executed in:\r\n0.250 sec"},
        {"exactly a minute", 100, 60000, "100 Generations executed in:\r\n1 min 0.000 sec"},
        {"exactly an hour", 100, 3600000, "100 Generations executed in:\r\n1 hr 0 min 0.000 sec"},
        {"under a minute: seconds only", 100, 250, "100 Generations executed in:\r\n0.250 sec"},
        {"2 h 5 min: plurals", 7, 2 * 3600000 + 5 * 60000 + 1,
         "7 Generations executed in:\r\n2 hrs 5 mins 0.001 sec"},
        {"the worked example", 2500, 83456, "2500 Generations executed in:\r\n1 min 23.456 sec"},
        {"the largest time", 1, 0xFFFFFFFF,
         "1 Generation executed in:\r\n1193 hrs 2 mins 47.295 sec"},
    };
    // The largest time, 4294967295 ms, is 1193 hours (4294800000) with 167295 ms left, which is 2
    // minutes and 47.295 seconds.
    for (const ReportCase& c : cases) {
        EXPECT_EQ(benchmark_report(c.generations, c.elapsed_ms), c.report) << c.name;
    }
}

}  // namespace
}  // namespace morvel
