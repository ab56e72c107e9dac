#pragma once
// Class, section and key names compare without regard to ASCII letter case, as the original
// system compares them.

#include <string_view>

namespace platform {

bool same_name(std::string_view a, std::string_view b);

}  // namespace platform
