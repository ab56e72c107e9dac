/*
 * Tells whether two names are equal when the case of their letters is ignored.
 */
#include "platform/core/internal/names.h"

#include <cctype>

namespace platform {

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower takes an unsigned char value; a negative char would be undefined.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace platform
