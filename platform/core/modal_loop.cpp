// The modal loop under every dialog box and every outside dialog (message box, file and colour
// chooser): the owner takes no input meanwhile, and timers and painting go on.

#include <functional>

#include "platform/core/internal/core_state.h"
#include "platform/win_dialogs.h"
#include "platform/win_user.h"

namespace platform {

namespace {

const DialogInfo* dialog_info(HWND dialog) {
    const WindowRecord* window = find_window(dialog);
    return window ? window->dialog.get() : nullptr;
}

// The window system's one modal loop, under every dialog box and every outside dialog. The owner
// takes no input while it runs. Messages are taken and dispatched, a dialog's keys handled first
// when the frame is a dialog box's, until `finished` says the frame is done (`started` runs
// once the frame is in place). A WM_QUIT ends the loop early and is posted again for the loop
// outside, after `on_quit`. Returns the frame as it ended.
ModalFrame run_modal_loop(HWND owner, ModalFrame frame, const std::function<void()>& started,
                          const std::function<bool(const ModalFrame&)>& finished,
                          const std::function<void()>& on_quit) {
    CoreState& s = state();
    const bool disable_owner = find_window(owner) && IsWindowEnabled(owner);
    if (disable_owner)
        EnableWindow(owner, FALSE);
    s.modal_frames.push_back(frame);
    const std::size_t index = s.modal_frames.size() - 1;
    if (started)
        started();
    while (!finished(s.modal_frames[index])) {
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            if (on_quit)
                on_quit();
            break;
        }
        if (!frame.dialog || !IsDialogMessage(frame.dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    frame = s.modal_frames[index];
    s.modal_frames.erase(s.modal_frames.begin() + static_cast<std::ptrdiff_t>(index));
    if (disable_owner && find_window(owner))
        EnableWindow(owner, TRUE);
    return frame;
}

}  // namespace

int run_dialog_loop(HWND dialog) {
    const WindowRecord* window = find_window(dialog);
    if (!window)
        return -1;
    ModalFrame frame;
    frame.dialog = dialog;
    const auto ended = [dialog](const ModalFrame&) {
        const DialogInfo* info = dialog_info(dialog);
        return !info || info->ended;
    };
    run_modal_loop(window->state.owner, frame, nullptr, ended, nullptr);
    const DialogInfo* info = dialog_info(dialog);
    const int result = info && info->ended ? info->result : IDCANCEL;
    if (find_window(dialog))
        DestroyWindow(dialog);
    return result;
}

ModalFrame run_outside_modal(HWND owner, const std::function<void(ModalToken)>& begin) {
    CoreState& s = state();
    const HWND old_focus = s.focus;
    const ModalToken token = s.next_token++;
    ModalFrame frame;
    frame.token = token;
    frame = run_modal_loop(
        top_level_of(owner), frame, [&] { begin(token); },
        [](const ModalFrame& running) { return running.answered; },
        [&] { s.backend.cancel_modal(token); });
    if (find_window(old_focus))
        SetFocus(old_focus);
    return frame;
}

}  // namespace platform
