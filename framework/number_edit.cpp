/*
 * Turns the text of a dialog field into a signed 32-bit number and tests it against the rules
 * switched on by flags. The constructor writes the first value into the control. From then on the
 * control's text is the only copy of the value: get_value reads and parses it anew on each call,
 * and validate, which can_close calls, judges that result. On a broken rule validate keeps the
 * user in the field; otherwise it lets the dialog close.
 */
#include "framework/number_edit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "platform/win_dialogs.h"
#include "platform/win_messages.h"
#include "platform/win_user.h"

namespace morvel {
namespace {

// 10 characters and the terminator: the field is judged on what fits there.
constexpr int value_text_size = 11;
constexpr int message_size = 128;
// Start 0x7FFF and end 0 in the low and high words: the whole text, whatever its length.
constexpr LPARAM select_everything = 0x00007FFF;

// The leading "%ld" number of `text`, kept within 32 bits. Empty when there is none.
bool parse_number(const char* text, std::int32_t& value) {
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    if (!std::isdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    // The cap at 2147483648 is applied after each digit, so the 64-bit product cannot overflow
    // however many digits follow. For "9999999999" magnitude stops at 2147483648, and the clamp
    // below makes it 2147483647. The cap is one above the positive maximum because the negative
    // bound has that magnitude.
    std::int64_t magnitude = 0;
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        magnitude = std::min(limit, magnitude * 10 + (*text - '0'));
    }
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    value = static_cast<std::int32_t>(
        std::min<std::int64_t>(signed_value, std::numeric_limits<std::int32_t>::max()));
    return true;
}

// Shifts out the trailing zero bits and checks that a single 1 is left: 8 becomes 1 and passes, 12
// becomes 3 and fails. Zero must leave early, as its lowest bit would never become 1 and the loop
// would not end.
bool is_power_of_two(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    if (bits == 0) {
        return false;
    }
    while ((bits & 1u) == 0) {
        bits >>= 1;
    }
    return bits == 1;
}

}  // namespace

NumberEdit::NumberEdit(Dialog* dialog, WORD id, std::int32_t initial_value,
                       std::uint32_t rule_flags, std::int32_t minimum, std::int32_t maximum)
    : WindowObject(dialog), control_id(id), flags(rule_flags), min(minimum), max(maximum) {
    hwnd = GetDlgItem(parent_hwnd, control_id);
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(initial_value));
    SetDlgItemText(parent_hwnd, control_id, text);
}

std::int32_t NumberEdit::get_value(BOOL* bad) const {
    char text[value_text_size] = {};
    GetDlgItemText(parent_hwnd, control_id, text, value_text_size);
    // parse_number leaves value alone when it finds no digits, so such a field gives 0. Only `bad`
    // tells that apart from a typed 0.
    std::int32_t value = 0;
    const bool parsed = parse_number(text, value);
    if (bad != nullptr) {
        *bad = parsed ? 0 : 1;
    }
    return value;
}

BOOL NumberEdit::validate() {
    BOOL bad = 0;
    const std::int32_t v = get_value(&bad);
    const bool lower = (flags & number_at_least_min) != 0;
    const bool upper = (flags & number_at_most_max) != 0;
    const long low = min;
    const long high = max;

    char message[message_size] = {};
    // This test must come first, because v is 0 without a number and would otherwise be judged by
    // the rules below.
    if (bad) {
        std::snprintf(message, sizeof message, "Please enter a number");
    } else if (v < min && lower && !upper) {
        std::snprintf(message, sizeof message, "Please enter a number above %ld", low);
    } else if (v > max && upper && !lower) {
        std::snprintf(message, sizeof message, "Please enter a number below %ld", high);
    } else if ((v < min && lower) || (v > max && upper)) {
        // Only a bound whose flag is set is tested: with one flag, max (or min) is no bound.
        std::snprintf(message, sizeof message, "Please enter a number between %ld and %ld", low,
                      high);
    } else if (v < 0 && (flags & number_not_negative) != 0) {
        std::snprintf(message, sizeof message, "Please enter a positive number");
    } else if (v > 0 && (flags & number_not_positive) != 0) {
        std::snprintf(message, sizeof message, "Please enter a negative number");
    } else if (v == 0 && (flags & number_not_zero) != 0) {
        std::snprintf(message, sizeof message, "Please enter a none-zero number");
    } else if (!is_power_of_two(v) && (flags & number_power_of_two) != 0) {
        std::snprintf(message, sizeof message, "Please enter a power of 2");
    } else {
        return TRUE;
    }
    MessageBox(parent_hwnd, message, "Error", MB_OK | MB_ICONEXCLAMATION);
    // Done after the message box has been dismissed, so that the next key typed replaces the
    // refused text.
    SendMessage(hwnd, EM_SETSEL, 0, select_everything);
    SetFocus(hwnd);
    return FALSE;
}

}  // namespace morvel
