#pragma once
// What the dialogs meet of the program around them, for tests on either backend: a stand-in for
// the main window, the program's window class, and every global that the dialogs read or change
// set to its start value.

#include "framework/message_map.h"
#include "framework/window.h"
#include "platform/win_resources.h"
#include "platform/windows_api.h"

namespace morvel::testing {

// The main window as far as the dialogs meet it: it sets main_hwnd, has the Status window and
// the Boxes View as children, stops the run on command 5 (as the engine's failure report asks),
// paints every live cell unless the run is hidden, and counts the ticks of its timers.
class OwnerWindow : public Window {
  public:
    OwnerWindow();
    ~OwnerWindow() override;

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    static const MessageMapEntry<OwnerWindow> message_map[];

    void setup_window() override;
    void paint(HDC dc, BOOL erase, const RECT& update) override;
    void stop();
    LONG on_tick(WPARAM, LPARAM);

    int stops = 0;
    int ticks = 0;
};

}  // namespace morvel::testing
