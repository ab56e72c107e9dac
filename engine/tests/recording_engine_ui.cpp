/*
 * Turns the engine's user-interface calls into lines of text that tests compare as a whole list.
 * The wording is therefore part of what the tests expect, and changing it here means changing
 * them.
 */
#include "engine/tests/recording_engine_ui.h"

namespace morvel::testing {

namespace {

const char* icon_name(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::none:
            return "none";
        case MessageIcon::exclamation:
            return "exclamation";
        case MessageIcon::information:
            return "information";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace

const char* window_name(UiWindow window) {
    switch (window) {
        case UiWindow::main:
            return "main";
        case UiWindow::status:
            return "status";
        case UiWindow::boxes_view:
            return "boxes_view";
    }
    return "?";
}

void RecordingEngineUi::send_command(UiWindow window, unsigned id) {
    calls.push_back(std::string("send_command ") + window_name(window) + " " + std::to_string(id));
}

void RecordingEngineUi::message_box(const UiWindow* owner, const char* text, const char* caption,
                                    MessageIcon icon) {
    // A null owner is written as "none"; text and caption must not be null.
    calls.push_back(std::string("message_box owner=") +
                    (owner != nullptr ? window_name(*owner) : "none") + " icon=" + icon_name(icon) +
                    " caption=" + caption + " text=" + text);
    // An empty std::function would throw when called, so the hook is optional.
    if (on_message_box) {
        on_message_box();
    }
}

void RecordingEngineUi::repaint(UiWindow window) {
    calls.push_back(std::string("repaint ") + window_name(window));
}

// Leaves no line in calls. Only the boxes view can be closed.
bool RecordingEngineUi::is_open(UiWindow window) {
    return window != UiWindow::boxes_view || boxes_view_open;
}

void RecordingEngineUi::set_title(UiWindow window, const char* text) {
    calls.push_back(std::string("set_title ") + window_name(window) + " " + text);
}

void RecordingEngineUi::exit_program(int status) {
    // Recorded before the throw, which keeps the promise not to return.
    calls.push_back("exit_program " + std::to_string(status));
    throw ProgramExit{status};
}

}  // namespace morvel::testing
