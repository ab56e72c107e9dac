#pragma once
// The About box: the program's name and credits, and a small Life animation of its own that
// runs ten generations a second while the box is open and fills itself anew at random when it
// has died out or settled.

#include <cstdint>

#include "framework/dialog.h"
#include "framework/message_map.h"
#include "platform/windows_api.h"

namespace morvel {

inline constexpr WORD about_dialog_id = 1;
inline constexpr int about_animation_place_id = 200;  // the black frame the animation sits in

class AboutDialog : public Dialog {
  public:
    explicit AboutDialog(WindowObject* parent_object);
    ~AboutDialog() override;

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    // Takes the grids and starts the timer; without the grids the box has no animation.
    void setup_window() override;
    // Stops the timer and gives the grids back, however the box closes.
    void closing(int id) override;
    // Draws what changed since the last tick, then computes the next generation.
    LONG on_about_tick(WPARAM timer_id, LPARAM);

    std::uint8_t* current_grid = nullptr;   // the generation on screen
    std::uint8_t* previous_grid = nullptr;  // the one drawn before it; the next is written here
    std::uint8_t* snapshot_grid = nullptr;  // an older generation each new one is compared with
    std::int16_t refill_countdown = 0;      // ticks until the refill; 0 when none is pending
    std::int16_t snapshot_phase = 0;        // ticks since the last snapshot, 0..19
    std::int16_t origin_x = 0;              // top-left pixel of the animation, client coordinates
    std::int16_t origin_y = 0;

    static const MessageMapEntry<AboutDialog> message_map[];

  private:
    void draw_changes(HDC dc) const;
    void release_grids();
};

namespace about_template {
constexpr DWORD dialog_style =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
using Item = DialogItemTemplate;
using enum ControlClass;
inline constexpr Item items[] = {
    {button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 94, 79, 32, 18},
    {static_text, -1, "", SS_BLACKFRAME, 76, 72, 68, 31},
    {static_text, -1, "Morvel Life", SS_LEFT, 108, 13, 67, 8},
    {static_text, -1, "Cellular automata simulator", SS_LEFT, 87, 48, 111, 8},
    {static_text, -1, "A Windows port of Drovan 2.0", SS_RIGHT, 95, 30, 94, 9},
    {static_text, -1, "", SS_BLACKFRAME, 67, 4, 150, 62},
    {static_text, about_animation_place_id, "", SS_BLACKFRAME, 6, 5, 53, 61},
    {static_text, -1, "", SS_WHITEFRAME, 104, 10, 73, 14},
    {static_text, -1, "", SS_WHITEFRAME, 92, 27, 100, 14},
    {static_text, -1, "", SS_WHITEFRAME, 83, 45, 119, 14},
};
}  // namespace about_template

// clang-format off
inline constexpr DialogTemplate about_dialog_template = {
    .id = about_dialog_id, .caption = "Morvel 1.0", .style = about_template::dialog_style,
    .x = 86, .y = 51, .cx = 226, .cy = 110,
    .font_name = "MS Sans Serif", .font_size = 8, .items = about_template::items};
// clang-format on

}  // namespace morvel
