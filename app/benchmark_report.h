#pragma once
// The text that reports a finished Benchmark run.

#include <cstdint>
#include <string>

namespace morvel {

// "N Generation(s) executed in:" and a line break, then the hours and minutes when there are
// any, then the seconds with three decimals; for instance 2500 generations in 83456 ms give
// "2500 Generations executed in:\r\n1 min 23.456 sec". The decimal point is always '.'.
std::string benchmark_report(std::int32_t generations, std::uint32_t elapsed_ms);

}  // namespace morvel
