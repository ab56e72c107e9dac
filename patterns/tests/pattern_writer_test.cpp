/*
 * Checks the exact bytes the pattern writer produces, along with the owner and date handling
 * around them. The tests on the writer set cells and texts, capture the output in memory through
 * written(), and compare it with a header that stays constant because the fixture fixes owner,
 * comments and clock. They cover the choice between picture and coordinate list, the order of the
 * cells and the splitting of comments. Separate tests without a plane cover the cutting of an old
 * date from the owner and the formatting of a new one.
 */
#include "patterns/pattern_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "patterns/pattern_info.h"
#include "patterns/patterns_state.h"
#include "patterns/save_date.h"
#include "patterns/tests/pattern_test_support.h"

namespace morvel::testing {
namespace {

constexpr uint32_t C = 3000000000u;  // a corner far from the origin, to show nothing is signed
// An empty description gives no "#N" line, whereas empty comments still give one bare "#C" line.
const std::string header = "#O lab Mon Jan 03 10:20:30 1994\r\n#C \r\n";

class WriterTest : public PatternTest {
  protected:
    std::string written(PatternForm form = PatternForm::automatic) {
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&data, &size);
        // An ASSERT cannot be used in a function that returns a value, so a failed write is
        // recorded and the text is still returned.
        EXPECT_TRUE(write_pattern(stream, form));
        // The memory stream's data and size are dependable only after a flush or close, so the
        // text is copied after this. The buffer then belongs to the caller and has to be freed.
        std::fclose(stream);
        std::string text(data, size);
        std::free(data);
        return text;
    }
};

TEST_F(WriterTest, WorkedExampleGliderIsAPictureWithExactBytes) {
    set_cells({{C + 1, C}, {C + 2, C + 1}, {C, C + 2}, {C + 1, C + 2}, {C + 2, C + 2}});
    assign_bounded(file_description, file_description_size, "Glider", 6);
    assign_bounded(file_comments, file_comments_size, "first\r\nsecond", 13);
    EXPECT_EQ(written(),
              "#N Glider\r\n#O lab Mon Jan 03 10:20:30 1994\r\n#C first\r\n#C second\r\n"
              "#P\r\n.*.\r\n..*\r\n***\r\n");
}

TEST_F(WriterTest, SparseCellsAreACoordinateListInBoxListOrder) {
    // Two calls are needed: within one call the set would sort the cells and place column C first.
    // Here the box at C is made last and yet is listed first, so the list runs from the newest box
    // to the oldest.
    set_cells({{C + 100, C}});
    set_cells({{C, C}});
    EXPECT_EQ(written(), header + "0 0\r\n100 0\r\n");
}

TEST_F(WriterTest, CellsWithinABoxGoColumnByColumn) {
    set_cells({{C + 1, C}, {C, C + 1}, {C + 20, C + 20}});
    // The box of (20, 20) was made last and comes first. In the other box column 0 is finished
    // before column 1, so "0 1" precedes "1 0".
    EXPECT_EQ(written(), header + "20 20\r\n0 1\r\n1 0\r\n");
}

TEST_F(WriterTest, AutomaticFormFollowsTheDensity) {
    struct FormCase {
        const char* name;
        Cells cells;
        PatternForm form;
        std::string body;  // empty: only the form is checked
    };
    Cells full_row_510;
    Cells full_row_511;
    // For a full row the area equals the cell count, so by density both rows would be pictures.
    // Only the width tells them apart: 510 columns still fit, 511 do not.
    for (uint32_t x = 0; x < 511; ++x) {
        if (x < 510) {
            full_row_510.insert({C + x, C});
        }
        full_row_511.insert({C + x, C});
    }
    // Two cells allow an area of up to 8 * 2 = 16: a span of 16 columns is a picture, one of 17 a
    // list. Cells in opposite corners of the plane span 2^32 by 2^32, an area that would wrap to 0
    // in 64 bits and look dense. There the offset 4294967295 is written as -1.
    const std::vector<FormCase> cases = {
        {"EmptyPlaneWritesNoCells", {}, PatternForm::relative, ""},
        {"SingleCell", {{C, C}}, PatternForm::picture, "#P\r\n*\r\n"},
        {"AreaEightTimesCountIsAPicture",
         {{C, C}, {C + 15, C}},
         PatternForm::picture,
         "#P\r\n*..............*\r\n"},
        {"AreaAboveEightTimesCountIsAList",
         {{C, C}, {C + 16, C}},
         PatternForm::relative,
         "16 0\r\n0 0\r\n"},
        {"WidestPictureRow", full_row_510, PatternForm::picture,
         "#P\r\n" + std::string(510, '*') + "\r\n"},
        {"TooWideForAPictureRow", full_row_511, PatternForm::relative, ""},
        {"AreaBeyond32Bits",
         {{0, 0}, {UINT32_MAX, UINT32_MAX}},
         PatternForm::relative,
         "-1 -1\r\n0 0\r\n"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // set_cells only adds, so the cells of the previous case have to go first.
        clear_plane();
        set_cells(c.cells);
        const std::string text = written();
        ASSERT_EQ(text.substr(0, header.size()), header);
        const std::string body = text.substr(header.size());
        if (c.form == PatternForm::picture) {
            EXPECT_EQ(body.substr(0, 4), "#P\r\n");
        } else {
            EXPECT_EQ(body.find('#'), std::string::npos);
            // A list has one line for each cell, which also holds for the empty plane with no
            // lines at all.
            EXPECT_EQ(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')),
                      c.cells.size());
        }
        if (!c.body.empty()) {
            EXPECT_EQ(body, c.body);
        }
    }
}

TEST_F(WriterTest, ExplicitFormsOverrideTheChoice) {
    set_cells({{C, C}, {C + 2, C + 1}});
    // The area is 3 * 2 = 6 for two cells, so the automatic choice would be a picture, and the
    // list below appears only because it is asked for.
    EXPECT_EQ(written(PatternForm::picture), header + "#P\r\n*..\r\n..*\r\n");
    EXPECT_EQ(written(PatternForm::relative), header + "0 0\r\n2 1\r\n");
    clear_plane();
    EXPECT_EQ(written(PatternForm::picture), header + "#P\r\n");
}

TEST_F(WriterTest, CommentsBecomeOneLinePerPieceOfAtMost255Characters) {
    struct CommentCase {
        const char* name;
        std::string comments;
        std::string lines;
    };
    // 512 characters without a line end split into pieces of 255, 255 and 2. A piece of exactly
    // 255 must not be followed by an empty one.
    const std::string long_line = std::string(255, 'a') + std::string(255, 'b') + "cc";
    const std::vector<CommentCase> cases = {
        {"Empty", "", "#C \r\n"},
        {"EndingInCrLfGivesEmptyLastLine", "a\r\nb\r\n", "#C a\r\n#C b\r\n#C \r\n"},
        {"EmptyLinesKept", "a\r\n\r\nb", "#C a\r\n#C \r\n#C b\r\n"},
        {"Exactly255", std::string(255, 'x'), "#C " + std::string(255, 'x') + "\r\n"},
        {"LongLineSplit", long_line,
         "#C " + std::string(255, 'a') + "\r\n#C " + std::string(255, 'b') + "\r\n#C cc\r\n"},
        {"LoneCrEndsAPiece", "a\rb", "#C a\r\n#C b\r\n"},
        {"LoneCrAtTheEnd", "a\r", "#C a\r\n#C \r\n"},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.name);
        assign_bounded(file_comments, file_comments_size, c.comments.data(), c.comments.size());
        EXPECT_EQ(written(), "#O lab Mon Jan 03 10:20:30 1994\r\n" + c.lines);
    }
}

TEST_F(WriterTest, OwnerDateIsReplacedNotAppended) {
    const char* owner = "lab Tue Feb 01 01:02:03 2000";
    assign_bounded(file_owner, file_owner_size, owner, std::strlen(owner));
    EXPECT_EQ(written(), header);
    // Writing also cuts the old date from the stored owner, so that repeated saves do not pile up
    // dates.
    EXPECT_STREQ(file_owner, "lab");
}

TEST(TrimOwnerDate, CutsOnlyATrailingDateShape) {
    // The shape is a blank and 24 characters, of which only the blanks and colons at fixed places
    // matter; letters and digits are free, so "ABC def 99 ab:cd:ef ghij" counts as a date. Without
    // the blank in front nothing is cut, and a one-digit day shifts the places so that the shape
    // no longer fits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lab Mon Jan 03 10:20:30 1994", "lab"},
        {" Mon Jan 03 10:20:30 1994", ""},
        {"Mon Jan 03 10:20:30 1994", "Mon Jan 03 10:20:30 1994"},
        {"lab", "lab"},
        {"x ABC def 99 ab:cd:ef ghij", "x"},
        {"id \"Name\"@machine ABC def gh ij:kl:mn opqr", "id \"Name\"@machine"},
        {"lab Mon Jan 03 10-20:30 1994", "lab Mon Jan 03 10-20:30 1994"},
        {"lab Mon Jan 03 10:20:30x1994", "lab Mon Jan 03 10:20:30x1994"},
        {"lab Mon Jan 3 10:20:30 1994", "lab Mon Jan 3 10:20:30 1994"},
    };
    for (const auto& [text, expected] : cases) {
        // The text is trimmed in place, so each case gets its own buffer of the owner's real
        // capacity.
        char buffer[file_owner_size];
        assign_bounded(buffer, sizeof buffer, text.data(), text.size());
        trim_owner_date(buffer);
        EXPECT_EQ(std::string(buffer), expected) << text;
    }
}

TEST(SaveDate, TwentyFourCharactersWithEnglishNames) {
    EXPECT_EQ(format_save_date(fixed_save_time()), "Mon Jan 03 10:20:30 1994");
    std::tm time = fixed_save_time();
    time.tm_wday = 6;
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_hour = 23;
    time.tm_min = 5;
    time.tm_sec = 9;
    time.tm_year = 2026 - 1900;
    // The weekday name comes from tm_wday alone: 31 December 2026 is a Thursday, yet 6 gives
    // "Sat". One-digit minutes and seconds are padded with a zero, which keeps the length at 24.
    EXPECT_EQ(format_save_date(time), "Sat Dec 31 23:05:09 2026");
    // Out-of-range fields are held to the nearest valid name and not wrapped: 9 gives "Sat", where
    // 9 modulo 7 would give "Tue", and month -3 gives "Jan".
    time.tm_wday = 9;
    time.tm_mon = -3;
    EXPECT_EQ(format_save_date(time).substr(0, 7), "Sat Jan");
}

}  // namespace
}  // namespace morvel::testing
