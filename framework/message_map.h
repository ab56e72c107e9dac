#pragma once
// The constant, ordered tables through which a window or dialog class routes messages and
// command ids to its own member functions.
//
// A class that routes declares its table in the class and defines it as constant data once the
// class is complete (in its .cpp file); its `dispatch` is one call:
//
//     class MainWindow : public Window {
//         LONG dispatch(UINT m, WPARAM w, LPARAM l) override {
//             return dispatch_map(message_map, m, w, l);
//         }
//         static const MessageMapEntry<MainWindow> message_map[];
//     };
//
//     using Entry = MessageMapEntry<MainWindow>;
//     constexpr Entry MainWindow::message_map[] = {
//         Entry::on_command<&MainWindow::start_run>(4),
//         Entry::on_message<&MainWindow::on_timer>(WM_TIMER),
//         Entry::end(),
//     };
//     static_assert(is_well_formed_map(MainWindow::message_map));
//
// The two handler shapes have a field each. They hold plain functions made from the member
// pointers at compile time, so a handler may be a member of the class or of any of its bases,
// virtual bases included, and the table stays data that the compiler can check.

#include <cstddef>
#include <cstdint>

#include "platform/win_messages.h"
#include "platform/win_types.h"

namespace morvel {

enum class MapEntryKind : std::uint16_t { command = 0, message = 1 };

template <class Owner>
struct MessageMapEntry {
    using CommandHandler = void (*)(Owner&);
    using MessageHandler = LONG (*)(Owner&, WPARAM, LPARAM);

    MapEntryKind kind = MapEntryKind::command;
    UINT message = 0;  // WM_COMMAND in every command entry; 0 ends the table
    WORD id = 0;       // command entries: compared with wParam; message entries: 0
    CommandHandler command_handler = nullptr;
    MessageHandler message_handler = nullptr;

    // A WM_COMMAND entry for `command_id`; the handler takes nothing and ends the command.
    template <auto Handler>
    static constexpr MessageMapEntry on_command(WORD command_id);
    // An entry for every `message_number`; the handler's result decides what happens next.
    template <auto Handler>
    static constexpr MessageMapEntry on_message(UINT message_number);
    static constexpr MessageMapEntry end() { return {}; }
};

// A well-formed table has at least one entry before the closing entry, and only the last
// entry has message 0. Meant for static_assert next to each table.
template <class Owner, std::size_t N>
consteval bool is_well_formed_map(const MessageMapEntry<Owner> (&map)[N]) {
    if (N < 2 || map[N - 1].message != 0) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const MessageMapEntry<Owner>& entry = map[i];
        if (entry.message == 0) {
            return false;
        }
        // The handlers are not compared with null here: on_command and on_message always set
        // them, and under the null-pointer sanitizer (which lets a function's address be 0)
        // the compiler cannot decide such a comparison while compiling.
    }
    return true;
}

template <class Owner>
template <auto Handler>
constexpr MessageMapEntry<Owner> MessageMapEntry<Owner>::on_command(WORD command_id) {
    return {MapEntryKind::command, WM_COMMAND, command_id, [](Owner& owner) { (owner.*Handler)(); },
            nullptr};
}

template <class Owner>
template <auto Handler>
constexpr MessageMapEntry<Owner> MessageMapEntry<Owner>::on_message(UINT message_number) {
    return {MapEntryKind::message, message_number, 0, nullptr,
            [](Owner& owner, WPARAM wParam, LPARAM lParam) -> LONG {
                return static_cast<LONG>((owner.*Handler)(wParam, lParam));
            }};
}

}  // namespace morvel
