// The answers of the dialogs a backend shows itself (message boxes, file choosers, the colour
// chooser), handed to the modal loop that waits for them.

#include <array>
#include <optional>
#include <string>

#include "platform/core/core.h"
#include "platform/core/internal/core_state.h"
#include "platform/win_user.h"

namespace platform {

namespace {
// Hands the result of a dialog that the backend shows to the modal frame with the same token. Each
// answer marks its frame answered, stores the result there and then wakes the loop. An answered
// frame no longer matches, so a repeated answer, or one with an unknown token, is dropped without
// effect.
ModalFrame* frame_for(CoreState& s, ModalToken token) {
    for (ModalFrame& frame : s.modal_frames) {
        if (frame.token && *frame.token == token && !frame.answered)
            return &frame;
    }
    return nullptr;
}
}  // namespace

void Core::complete_message_box(ModalToken token, int result) {
    if (ModalFrame* frame = frame_for(*state_, token)) {
        frame->answered = true;
        frame->message_box_result = result;
        wake_modal_loop();
    }
}

void Core::complete_file_dialog(ModalToken token, std::optional<std::string> path,
                                int filter_index) {
    if (ModalFrame* frame = frame_for(*state_, token)) {
        frame->answered = true;
        frame->file_path = std::move(path);
        frame->filter_index = filter_index;
        wake_modal_loop();
    }
}

void Core::complete_color_chooser(ModalToken token, std::optional<COLORREF> color,
                                  const std::array<COLORREF, 16>& custom_colors) {
    if (ModalFrame* frame = frame_for(*state_, token)) {
        frame->answered = true;
        frame->color = color;
        frame->custom_colors = custom_colors;
        wake_modal_loop();
    }
}

void wake_modal_loop() {
    // WM_NULL asks for nothing: it only gives a loop that waits on the queue something to
    // retrieve. The callers store the answer first, so it is there when the loop wakes.
    post(HWND(), WM_NULL, 0, 0);
}

}  // namespace platform
