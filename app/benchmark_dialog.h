#pragma once
// The Benchmark dialog: computes a number of generations of the plane as fast as it can, without
// drawing, and reports the time taken. A key pressed in the dialog or a click on Exit ends a run
// early and closes the dialog without a report.

#include <cstdint>

#include "framework/dialog.h"
#include "framework/message_map.h"
#include "framework/number_edit.h"
#include "platform/windows_api.h"

namespace morvel {

inline constexpr WORD benchmark_dialog_id = 6;

namespace benchmark_control {
inline constexpr int generations = 101;
inline constexpr int go = 102;
}  // namespace benchmark_control

class BenchmarkDialog : public Dialog {
  public:
    explicit BenchmarkDialog(WindowObject* parent_object);

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }
    void setup_window() override;
    // The Go button: validates the count, runs and reports.
    void run_benchmark();

    NumberEdit* gens_edit = nullptr;

    static const MessageMapEntry<BenchmarkDialog> message_map[];
};

namespace benchmark_template {
constexpr DWORD dialog_style =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
using Item = DialogItemTemplate;
using enum ControlClass;
namespace id = benchmark_control;
inline constexpr Item items[] = {
    {button, id::go, "&Go", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 45, 35, 14},
    {edit, id::generations, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 142, 12, 30, 12},
    {button, IDCANCEL, "&Exit", BS_PUSHBUTTON | WS_TABSTOP, 115, 45, 30, 14},
    {static_text, -1, "Enter number of generations to time:", SS_LEFT, 20, 14, 119, 9},
    {static_text, -1, "", SS_BLACKFRAME, 61, 39, 94, 27},
    {static_text, -1, "", SS_GRAYFRAME, 13, 5, 168, 26},
};
}  // namespace benchmark_template

// clang-format off
inline constexpr DialogTemplate benchmark_dialog_template = {
    .id = benchmark_dialog_id, .caption = "Benchmark", .style = benchmark_template::dialog_style,
    .x = 52, .y = 54, .cx = 207, .cy = 74,
    .font_name = "MS Sans Serif", .font_size = 8, .items = benchmark_template::items};
// clang-format on

}  // namespace morvel
