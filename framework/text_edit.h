#pragma once
// An edit control of a dialog that holds text of at most max_length - 1 characters.

#include <cstddef>
#include <span>

#include "framework/dialog.h"
#include "framework/window_object.h"

namespace morvel {

class TextEdit : public WindowObject {
  public:
    // Shows `initial_text` whole in the control `id` of `dialog` and limits typing to
    // `length` - 1 characters. `length` counts the terminator of the text exchanged with the
    // control.
    TextEdit(Dialog* dialog, WORD id, const char* initial_text, WORD length);

    void create() override {}

    // Copies at most max_length - 1 characters and a terminator, and never more than the
    // buffer holds; returns the number of characters copied.
    int get_text(std::span<char> buffer) const;
    // Appends `text` to the field. What would go past max_length - 1 characters is cut off.
    void append_text(const char* text);

    WORD control_id = 0;
    WORD max_length = 0;
};

}  // namespace morvel
