#pragma once
// An edit control of a dialog that holds a signed 32-bit whole number and refuses OK while
// its value breaks one of its rules.

#include <cstdint>

#include "framework/dialog.h"
#include "framework/window_object.h"

namespace morvel {

// Which rules validate applies; combine with |.
enum NumberRule : std::uint32_t {
    number_at_least_min = 0x01,
    number_at_most_max = 0x02,
    number_not_negative = 0x04,
    number_not_positive = 0x08,
    number_not_zero = 0x10,
    number_power_of_two = 0x20,
};

class NumberEdit : public WindowObject {
  public:
    // Shows `initial_value` in the control `id` of `dialog`, which must already have its window.
    NumberEdit(Dialog* dialog, WORD id, std::int32_t initial_value, std::uint32_t rule_flags,
               std::int32_t minimum, std::int32_t maximum);

    BOOL can_close() override { return validate(); }
    void create() override {}

    // Reads the first 10 characters of the field: optional blanks, an optional sign and the
    // digits after it; the rest is ignored. `bad`, when given, is set to 1 when there was no
    // number and to 0 otherwise. A number beyond 32 bits gives the nearest 32-bit bound.
    std::int32_t get_value(BOOL* bad = nullptr) const;
    // Shows the message of the first rule the value breaks (caption "Error"), selects the
    // field's text, gives it the focus and returns 0; returns 1 when the value is acceptable.
    BOOL validate();

    WORD control_id = 0;
    std::uint32_t flags = 0;
    std::int32_t min = 0;
    std::int32_t max = 0;
};

}  // namespace morvel
