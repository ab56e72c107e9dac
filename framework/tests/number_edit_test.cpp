#include "framework/number_edit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "framework_fixture.h"

namespace morvel {
namespace {

using platform::HeadlessBackend;
using testing_support::FrameworkTest;

// The value is compared only when message is null; refused rows carry 0 as a filler.
struct ValidateCase {
    const char* name;
    std::uint32_t flags;
    std::int32_t min;
    std::int32_t max;
    const char* typed;
    const char* message;  // null: accepted
    std::int32_t value;   // read on acceptance
};

// Test listings name a row by its name rather than by its bytes.
void PrintTo(const ValidateCase& row, std::ostream* out) { *out << row.name; }

// One number field on the nested template (OK, Cancel, edit 101).
class NumberDialog : public Dialog {
  public:
    explicit NumberDialog(const ValidateCase& row)
        : Dialog(nullptr, testing_support::nested_dialog), c(row) {}
    void setup_window() override { field = new NumberEdit(this, 101, 0, c.flags, c.min, c.max); }
    void closing(int id) override {
        // Read on OK alone, so after Cancel accepted_value stays empty and bad_flag keeps its
        // initial TRUE.
        if (id == IDOK) {
            // Starts as TRUE so that a later FALSE proves get_value() cleared it.
            BOOL bad = TRUE;
            accepted_value = field->get_value(&bad);
            bad_flag = bad;
        }
    }
    // Only a reference is kept, so the row must outlive the dialog.
    const ValidateCase& c;
    NumberEdit* field = nullptr;
    std::optional<std::int32_t> accepted_value;
    BOOL bad_flag = TRUE;
};

// FrameworkTest is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class ValidateTest : public FrameworkTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateTest, OkShowsTheFirstBrokenRuleOrAcceptsTheValue) {
    const ValidateCase& c = GetParam();
    NumberDialog dialog(c);
    script({[&](HeadlessBackend& b) {
        b.set_control_text(b.dialog(), 101, c.typed);
        b.press_enter();
    }});
    // Queued for refused rows only. An accepted text closes the dialog at Enter, and a step left
    // over would fail the fixture's final check.
    if (c.message != nullptr) {
        // The message box is answered and the dialog stays: the user gives up.
        script({[](HeadlessBackend& b) { b.press_escape(); }});
    }
    const int result = dialog.execute();
    if (c.message == nullptr) {
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(backend.message_boxes().empty());
        EXPECT_EQ(dialog.accepted_value, c.value);
        EXPECT_EQ(dialog.bad_flag, FALSE);
    } else {
        EXPECT_EQ(result, IDCANCEL);
        // Exactly one box: when a text breaks several rules, only the first is reported. With a
        // range of 0 to 10 and negatives forbidden, -5 gets the range message.
        ASSERT_EQ(backend.message_boxes().size(), 1u);
        EXPECT_EQ(backend.message_boxes().front().request.text, c.message);
    }
}

constexpr std::uint32_t both_bounds = number_at_least_min | number_at_most_max;
constexpr std::uint32_t benchmark = number_not_negative | number_not_zero;

// Only ten characters of the text count. "12345678901" becomes 1234567890, which is below the
// limit of 2000000000, while "00000000001" loses its final 1, reads as 0 and falls below the
// minimum of 1. "9999999999" does fit in ten characters but not in 32 bits, so it is held at
// 2147483647. 96 is 64 + 32, two set bits, and so no power of two.
const ValidateCase validate_cases[] = {
    {"benchmark_zero", benchmark, 0, 0, "0", "Please enter a none-zero number", 0},
    {"benchmark_negative", benchmark, 0, 0, "-5", "Please enter a positive number", 0},
    {"empty_field", benchmark, 0, 0, "", "Please enter a number", 0},
    {"letters_only", benchmark, 0, 0, "abc", "Please enter a number", 0},
    {"sign_without_digits", benchmark, 0, 0, "-x", "Please enter a number", 0},
    {"digits_then_letters", benchmark, 0, 0, "12abc", nullptr, 12},
    {"blanks_and_plus_sign", benchmark, 0, 0, "  +7", nullptr, 7},
    {"blends_above_range", both_bounds, 1, 1000, "1001", "Please enter a number between 1 and 1000",
     0},
    {"blends_below_range", both_bounds, 1, 1000, "0", "Please enter a number between 1 and 1000",
     0},
    {"blends_lowest", both_bounds, 1, 1000, "1", nullptr, 1},
    {"blends_highest", both_bounds, 1, 1000, "1000", nullptr, 1000},
    {"range_comes_before_sign", both_bounds | number_not_negative, 0, 10, "-5",
     "Please enter a number between 0 and 10", 0},
    {"lower_bound_only", number_at_least_min, 5, 0, "4", "Please enter a number above 5", 0},
    {"lower_bound_itself", number_at_least_min, 5, 0, "5", nullptr, 5},
    // Without its flag, max is no bound (0 here) and a value above it is fine.
    {"lower_bound_flag_ignores_max", number_at_least_min, 0, 3, "5", nullptr, 5},
    {"upper_bound_flag_ignores_min", number_at_most_max, 10, 20, "-5", nullptr, -5},
    {"upper_bound_only", number_at_most_max, 0, 9, "10", "Please enter a number below 9", 0},
    {"no_positive_numbers", number_not_positive, 0, 0, "3", "Please enter a negative number", 0},
    {"negative_accepted", number_not_positive, 0, 0, "-3", nullptr, -3},
    {"power_of_two", number_power_of_two, 0, 0, "64", nullptr, 64},
    {"not_a_power_of_two", number_power_of_two, 0, 0, "96", "Please enter a power of 2", 0},
    {"zero_is_no_power_of_two", number_power_of_two, 0, 0, "0", "Please enter a power of 2", 0},
    {"one_is_a_power_of_two", number_power_of_two, 0, 0, "1", nullptr, 1},
    {"negative_two_is_no_power_of_two", number_power_of_two, 0, 0, "-2",
     "Please enter a power of 2", 0},
    {"first_ten_characters_only", both_bounds, 0, 2000000000, "12345678901", nullptr, 1234567890},
    {"judged_on_the_first_ten", both_bounds, 1, 100, "00000000001",
     "Please enter a number between 1 and 100", 0},
    {"beyond_32_bits_is_the_bound", benchmark, 0, 0, "9999999999", nullptr, 2147483647},
};

INSTANTIATE_TEST_SUITE_P(Cases, ValidateTest, ::testing::ValuesIn(validate_cases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FrameworkTest, NumberEditShowsItsInitialValueAndReportsABadParse) {
    // Static because a local class cannot use an automatic variable of the function around it. It
    // also outlives the dialog that refers to it.
    static const ValidateCase row{"initial", benchmark, 0, 0, "", nullptr, 0};
    class InitialDialog : public NumberDialog {
      public:
        InitialDialog() : NumberDialog(row) {}
        void setup_window() override {
            // Written as a subtraction because 2147483648 does not fit in an int, so negating it
            // would not give an int constant. Flags of 0 leave the field without rules.
            field = new NumberEdit(this, 101, -2147483647 - 1, 0, 0, 0);
        }
    } dialog;
    script({[&](HeadlessBackend& b) {
        EXPECT_EQ(b.control_text(b.dialog(), 101), "-2147483648");
        // Starts as FALSE, the opposite of the expected result, so the flag must really be set by
        // the failed parse of "--1".
        BOOL bad = FALSE;
        b.set_control_text(b.dialog(), 101, "--1");
        dialog.field->get_value(&bad);
        EXPECT_EQ(bad, TRUE);
        b.press_escape();
    }});
    EXPECT_EQ(dialog.execute(), IDCANCEL);
}

}  // namespace
}  // namespace morvel
