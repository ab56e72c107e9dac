#pragma once
// For the tests of a layer's reset: each global with the value the program starts with, written
// out in the test rather than taken from the layer, so that a global the reset forgets shows up.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace morvel::testing {

struct StartValue {
    const char* name;
    std::int64_t expected;
    std::int64_t (*read)();
};

inline void expect_start_values(std::span<const StartValue> values) {
    for (const StartValue& value : values) {
        EXPECT_EQ(value.read(), value.expected) << value.name;
    }
}

}  // namespace morvel::testing
