#pragma once
// File names in messages. A name can come from a file someone else wrote (an include line) and
// may hold bytes that a terminal would act on: escape sequences, bells, carriage returns that
// overwrite the line. Quoting makes every such byte visible and harmless.

#include <string>
#include <string_view>

namespace morvel {

// `name` in double quotes. Control bytes, the quote and the backslash are written as C escapes
// (\n, \t, \", \\, \x1b); UTF-8 characters stay as they are, except the C1 controls
// U+0080..U+009F; any byte that is not part of well-formed UTF-8 becomes \xHH.
std::string quoted_name(std::string_view name);

}  // namespace morvel
