#pragma once
// The main window as the display and the dialogs meet it, for the tests of display/ and app/ on
// either backend: it sets main_hwnd and the client size, has the Status window and the Boxes View
// as children, and takes the background colour. It records the keys and characters it gets and
// answers them with key_answer; it toggles show_boxes_view and shows or hides the Boxes View on
// command 9, as the real one does; it stops the run on command 5 (as the engine's failure report
// asks), counts the ticks of its timers, and paints every live cell unless the run is hidden.

#include <string>
#include <vector>

#include "framework/message_map.h"
#include "framework/window.h"
#include "platform/windows_api.h"

namespace morvel::testing {

class StandInMainWindow : public Window {
  public:
    StandInMainWindow();
    ~StandInMainWindow() override;

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    static const MessageMapEntry<StandInMainWindow> message_map[];

    void setup_window() override;
    void paint(HDC dc, BOOL erase, const RECT& update) override;

    LONG on_key_down(WPARAM wParam, LPARAM lParam);
    LONG on_char(WPARAM wParam, LPARAM lParam);
    void on_view_boxes_window();
    void stop();
    LONG on_tick(WPARAM, LPARAM);

    // "key 81", "char q", "command 9".
    std::vector<std::string> received;
    LONG key_answer = 0;
    int stops = 0;
    int ticks = 0;
};

}  // namespace morvel::testing
