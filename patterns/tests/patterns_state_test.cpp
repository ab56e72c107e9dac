#include "patterns/patterns_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "patterns/save_date.h"

namespace morvel {
namespace {

std::tm year_1999() {
    std::tm time{};
    time.tm_year = 99;
    return time;
}

TEST(PatternsStateTest, ResetPutsTheTextsAndTheClockBackToTheirStartValues) {
    std::strcpy(file_description, "Glider");
    std::strcpy(file_owner, "me@here");
    std::strcpy(file_comments, "a comment");
    set_local_time_source(year_1999);

    reset_patterns_globals();

    // The start values, written out here so that a text the reset forgets shows up.
    EXPECT_STREQ(file_description, "");
    EXPECT_STREQ(file_owner, "id \"Name\"@machine");
    EXPECT_STREQ(file_comments, "Enter your comments here");
    EXPECT_GT(current_local_time().tm_year, 99) << "the save date comes from the system clock";
}

}  // namespace
}  // namespace morvel
