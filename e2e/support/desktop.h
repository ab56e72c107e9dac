#pragma once
// What a user does on an X display, through xdotool and ImageMagick: find windows by title,
// focus them, type, click and drag, and look at the screen (screenshots, pixels, text read back
// with tesseract). Every wait is bounded; a step that cannot be done throws std::runtime_error,
// which GoogleTest reports as a failure of the test with its message.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/image.h"
#include "e2e/support/process.h"
#include "e2e/support/x_server.h"

namespace e2e {

// An X window id as xdotool prints it.
using WindowId = unsigned long;

struct Point {
    int x = 0;
    int y = 0;
};

// A word read from the screen, and where it stands.
struct Word {
    std::string text;
    Rect box;
};

class Desktop {
public:
    // ENVIRONMENT holds DISPLAY; screenshots are kept in SCREENSHOT_DIRECTORY as PNG files.
    Desktop(Environment environment, WindowManagerKind window_manager,
            std::filesystem::path screenshot_directory);

    const Environment& environment() const { return environment_; }

    // --- windows ---
    // The visible windows whose title matches the extended regular expression, optionally only
    // those of one process (Qt sets _NET_WM_PID); at once, possibly none.
    std::vector<WindowId> find_windows(const std::string& title_pattern, pid_t pid = 0);
    // Polls until a window matches; throws when none has appeared within the timeout.
    WindowId wait_for_window(const std::string& title_pattern, pid_t pid = 0,
                             milliseconds timeout = patience);
    // Polls until no window matches; false when one is still there after the timeout.
    bool wait_for_no_window(const std::string& title_pattern, pid_t pid = 0,
                            milliseconds timeout = patience);
    std::string title(WindowId window);
    // Polls until the title matches exactly; false (after the timeout) when it did not.
    bool wait_for_title(WindowId window, const std::string& expected,
                        milliseconds timeout = patience);
    // Position on the screen and size of the window (without the window manager's frame).
    Rect geometry(WindowId window);
    // Gives the window the keyboard focus and waits until it has it: through the window manager
    // when there is one (it may refuse a plain focus), directly otherwise.
    void focus(WindowId window);
    std::optional<WindowId> focused_window();

    // --- keys (to the focused window) ---
    // X key names, one press each: "q", "Q", "Return", "alt+d", "KP_1", "Escape".
    void key(const std::vector<std::string>& keys);
    void type(const std::string& text);

    // --- mouse (coordinates relative to the window) ---
    void move_mouse(WindowId window, Point at);
    // One click; waits first when the last click was so recent that the two would make a double
    // click, since separate clicks are what a test means.
    void click(WindowId window, Point at, int button = 1);
    // Left clicks at the points one after the other, GAP apart, as a person clicks: two close
    // together may make a double click where the window asks for double clicks.
    void clicks(WindowId window, const std::vector<Point>& points, milliseconds gap);
    // COUNT left clicks at one point, 120 ms apart: 2 a double click, 3 a triple click.
    void multi_click(WindowId window, Point at, int count);
    // Press at the first point, move through the others, release at the last.
    void drag(WindowId window, const std::vector<Point>& path, int button = 1);

    // --- looking ---
    // A screenshot of the window (or of the whole screen for root_window), kept as NAME.png.
    Image screenshot(WindowId window, const std::string& name);
    static constexpr WindowId root_window = 0;
    // Polls screenshots until the condition holds for one; returns the last screenshot taken.
    template <typename Condition>
    Image wait_for_screen(WindowId window, const std::string& name, Condition condition,
                          milliseconds timeout = patience);
    // The text in a part of a screenshot, read by tesseract after scaling it up three times in
    // grey. OCR may drop or merge blanks: compare words or numbers, not whole lines. A single
    // line (a status line, a title) reads far more reliably as one line than as a block.
    // Sparse finds each piece of text wherever it is (the labels of a dialog), one per line.
    enum class TextLayout { line, block, sparse };
    std::string read_text(const Image& image, const Rect& area, const std::string& name,
                          TextLayout layout = TextLayout::line);
    // The words in a part of a screenshot with their boxes in the screenshot, read as sparse
    // text in black and white: to find a label, and the field or button beside it.
    std::vector<Word> read_words(const Image& image, const Rect& area, const std::string& name);

    std::filesystem::path screenshot_path(const std::string& name) const;

  private:
    enum class OcrShades { grey, softened_grey, black_and_white };
    std::filesystem::path write_ocr_image(const Image& image, const Rect& area,
                                          const std::string& name, OcrShades shades) const;
    std::string tesseract(const std::filesystem::path& path,
                          const std::vector<std::string>& options);
    CommandResult xdotool(const std::vector<std::string>& arguments,
                          milliseconds timeout = patience);
    void xdotool_or_throw(const std::vector<std::string>& arguments,
                          milliseconds timeout = patience);

    // The root window's id, asked once: the root window is visible and matches a pattern that
    // also matches an empty title.
    WindowId root_id();

    Environment environment_;
    std::optional<WindowId> root_id_;
    WindowManagerKind window_manager_;
    std::filesystem::path screenshot_directory_;
    std::chrono::steady_clock::time_point last_click_{};
};

// The decimal numbers in a text, in order ("Ticks: 12 of 30" gives 12, 30).
std::vector<long> numbers_in(const std::string& text);

template <typename Condition>
Image Desktop::wait_for_screen(WindowId window, const std::string& name, Condition condition,
                               milliseconds timeout) {
    Image shot;
    wait_until(
        [&] {
            shot = screenshot(window, name);
            return condition(shot);
        },
        timeout, milliseconds(100));
    return shot;
}

}  // namespace e2e
