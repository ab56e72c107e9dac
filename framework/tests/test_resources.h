#pragma once
// The menu, dialog templates and icon that the framework's tests run with.

#include "platform/win_resources.h"
#include "platform/win_types.h"

namespace morvel::testing_support {

// Resource ids of the test resources.
inline constexpr WORD test_menu = 1;
// OK, Cancel, number 101, text 102, colours 104 and 105, Edit 108
inline constexpr WORD controls_dialog = 10;
inline constexpr WORD nested_dialog = 11;  // OK, Cancel, number 101
inline constexpr WORD go_dialog = 12;      // default button Go 102, number 101, Exit 2
inline constexpr WORD missing_dialog = 99;
inline constexpr WORD test_icon = 1001;

const ResourceTable& test_resources();

}  // namespace morvel::testing_support
