/*
 * Plays the user at an X display by running command-line tools and parsing what they print.
 * Window, key and mouse steps go through xdotool; looking takes a screenshot with import, cuts out
 * and enlarges an area, and has tesseract read it. Waiting methods poll the plain queries until a
 * condition holds or time runs out. Mouse clicks share last_click_, which keeps separate actions
 * from merging into a double click. The root window's id is asked once and then kept.
 */
#include "e2e/support/desktop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

// Two clicks closer together than this would make a double click.
constexpr milliseconds double_click_gap(700);
// Each source pixel becomes a square of 3 by 3; read_words divides by the same number to get back
// to screenshot coordinates.
constexpr int ocr_scale = 3;

std::vector<WindowId> window_ids_in(const std::string& output) {
    std::vector<WindowId> ids;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Lines that do not start with a digit are skipped, so stoul has something to parse. The
        // cast is needed because isdigit is undefined for negative char values.
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            ids.push_back(std::stoul(line));
    }
    return ids;
}

std::string without_trailing_newline(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string describe_failure(const std::vector<std::string>& arguments,
                             const CommandResult& result) {
    std::ostringstream message;
    message << "xdotool";
    for (const std::string& argument : arguments)
        message << " " << argument;
    // A missing status means that the command was still running when its time ran out.
    if (result.status)
        message << " failed with " << *result.status;
    else
        message << " did not finish in time";
    if (!result.errors.empty())
        message << ": " << without_trailing_newline(result.errors);
    return message.str();
}

// The value of KEY=VALUE in xdotool's --shell output.
int shell_value(const std::string& output, const std::string& key) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Matches at the start of a line only, and with the equals sign: for the key X, "X=120"
        // gives 120 while "WIDTH=400" is passed over.
        if (line.rfind(key + "=", 0) == 0)
            return std::stoi(line.substr(key.size() + 1));
    }
    throw std::runtime_error("xdotool printed no " + key + ": " + output);
}

}  // namespace

Desktop::Desktop(Environment environment, WindowManagerKind window_manager,
                 std::filesystem::path screenshot_directory)
    : environment_(std::move(environment)),
      window_manager_(window_manager),
      screenshot_directory_(std::move(screenshot_directory)) {}

// Hands back the result without judging it, because a failing status can be an ordinary answer, as
// in a search without matches. Steps that must succeed use xdotool_or_throw.
CommandResult Desktop::xdotool(const std::vector<std::string>& arguments, milliseconds timeout) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_command(argv, environment_, timeout);
}

void Desktop::xdotool_or_throw(const std::vector<std::string>& arguments, milliseconds timeout) {
    const CommandResult result = xdotool(arguments, timeout);
    if (!result.succeeded())
        throw std::runtime_error(describe_failure(arguments, result));
}

std::vector<WindowId> Desktop::find_windows(const std::string& title_pattern, pid_t pid) {
    std::vector<std::string> arguments{"search", "--onlyvisible"};
    if (pid > 0) {
        // xdotool matches any one condition unless told to match all.
        arguments.push_back("--all");
        arguments.push_back("--pid");
        arguments.push_back(std::to_string(pid));
    }
    arguments.push_back("--name");
    arguments.push_back(title_pattern);
    // xdotool answers 1 when nothing matches.
    std::vector<WindowId> found = window_ids_in(xdotool(arguments).output);
    // Left in, the root window would keep wait_for_no_window from ever succeeding with such a
    // pattern, and wait_for_window could return it.
    std::erase(found, root_id());
    return found;
}

WindowId Desktop::root_id() {
    if (!root_id_) {
        const CommandResult result = run_command({"xwininfo", "-root"}, environment_);
        const std::size_t at = result.output.find("Window id: ");
        if (!result.succeeded() || at == std::string::npos)
            throw std::runtime_error("xwininfo -root failed: " + result.errors);
        // Skips the 11 characters of the label. Base 0 lets stoul accept the hexadecimal form, so
        // "0x1e7 (the root window)" gives 487, the same number that xdotool prints in decimal.
        root_id_ = std::stoul(result.output.substr(at + 11), nullptr, 0);
    }
    return *root_id_;
}

WindowId Desktop::wait_for_window(const std::string& title_pattern, pid_t pid,
                                  milliseconds timeout) {
    std::vector<WindowId> found;
    // The condition stores each search in found, so the list that ended the wait is the one used
    // below, without a second search that might differ. When several windows match, the first one
    // listed is returned.
    if (!wait_until([&] { return !(found = find_windows(title_pattern, pid)).empty(); }, timeout,
                    milliseconds(100)))
        throw std::runtime_error("no visible window titled /" + title_pattern + "/ appeared");
    return found.front();
}

bool Desktop::wait_for_no_window(const std::string& title_pattern, pid_t pid,
                                 milliseconds timeout) {
    return wait_until([&] { return find_windows(title_pattern, pid).empty(); }, timeout,
                      milliseconds(100));
}

std::string Desktop::title(WindowId window) {
    const std::vector<std::string> arguments{"getwindowname", std::to_string(window)};
    const CommandResult result = xdotool(arguments);
    if (!result.succeeded())
        throw std::runtime_error(describe_failure(arguments, result));
    return without_trailing_newline(result.output);
}

bool Desktop::wait_for_title(WindowId window, const std::string& expected, milliseconds timeout) {
    // title throws when xdotool fails, and nothing here catches it, so a window that disappears
    // during the wait ends it with an exception and not with false.
    return wait_until([&] { return title(window) == expected; }, timeout, milliseconds(100));
}

Rect Desktop::geometry(WindowId window) {
    const std::vector<std::string> arguments{"getwindowgeometry", "--shell",
                                             std::to_string(window)};
    const CommandResult result = xdotool(arguments);
    if (!result.succeeded())
        throw std::runtime_error(describe_failure(arguments, result));
    return {shell_value(result.output, "X"), shell_value(result.output, "Y"),
            shell_value(result.output, "WIDTH"), shell_value(result.output, "HEIGHT")};
}

std::optional<WindowId> Desktop::focused_window() {
    const CommandResult result = xdotool({"getwindowfocus"});
    const std::vector<WindowId> ids = window_ids_in(result.output);
    if (!result.succeeded() || ids.empty())
        return std::nullopt;
    return ids.front();
}

void Desktop::focus(WindowId window) {
    const std::string id = std::to_string(window);
    const bool through_manager = window_manager_ == WindowManagerKind::openbox;
    // The outcome of the xdotool call is ignored on purpose: only focused_window decides. Each
    // attempt is cut off after 3 seconds, and another follows until patience runs out, so a focus
    // request that is refused or lost is repeated.
    const bool focused = wait_until(
        [&] {
            // --sync waits for the focus to arrive; a refusal must not hang the test.
            xdotool({through_manager ? "windowactivate" : "windowfocus", "--sync", id},
                    milliseconds(3000));
            return focused_window() == window;
        },
        patience, milliseconds(200));
    if (!focused)
        throw std::runtime_error("window " + id + " did not take the keyboard focus");
}

void Desktop::key(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments{"key", "--delay", "40"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    xdotool_or_throw(arguments);
}

void Desktop::type(const std::string& text) {
    // The "--" ends the options, so text that starts with a dash is typed and not parsed. The long
    // limit allows for the delay: 500 characters at 40 ms take about 20 seconds.
    xdotool_or_throw({"type", "--delay", "40", "--", text}, milliseconds(60000));
}

void Desktop::move_mouse(WindowId window, Point at) {
    xdotool_or_throw({"mousemove", "--window", std::to_string(window), "--sync",
                      std::to_string(at.x), std::to_string(at.y)});
}

void Desktop::click(WindowId window, Point at, int button) {
    const auto since_last = std::chrono::steady_clock::now() - last_click_;
    // Sleeps only for what is left of the gap: with the last click 250 ms ago, 450 ms remain.
    if (since_last < double_click_gap)
        sleep_for(std::chrono::duration_cast<milliseconds>(double_click_gap - since_last));
    move_mouse(window, at);
    xdotool_or_throw({"click", std::to_string(button)});
    // Taken after xdotool has finished, so the gap is measured from the end of this click, not
    // from its start.
    last_click_ = std::chrono::steady_clock::now();
}

// Puts all moves, clicks and pauses into one xdotool command line. Starting a process for each
// click would add its start-up time to the gap, and clicks meant to be close could drift apart.
void Desktop::clicks(WindowId window, const std::vector<Point>& points, milliseconds gap) {
    const auto since_last = std::chrono::steady_clock::now() - last_click_;
    if (since_last < double_click_gap)
        sleep_for(std::chrono::duration_cast<milliseconds>(double_click_gap - since_last));
    const std::string id = std::to_string(window);
    // xdotool's sleep takes seconds, so a gap of 250 ms becomes "0.250000".
    const std::string pause = std::to_string(static_cast<double>(gap.count()) / 1000.0);
    std::vector<std::string> arguments;
    for (const Point& point : points) {
        // The pause goes before every point except the first, so three points get two pauses.
        if (!arguments.empty())
            arguments.insert(arguments.end(), {"sleep", pause});
        arguments.insert(arguments.end(),
                         {"mousemove", "--window", id, "--sync", std::to_string(point.x),
                          std::to_string(point.y), "click", "1"});
    }
    xdotool_or_throw(arguments, milliseconds(30000));
    last_click_ = std::chrono::steady_clock::now();
}

void Desktop::multi_click(WindowId window, Point at, int count) {
    const auto since_last = std::chrono::steady_clock::now() - last_click_;
    if (since_last < double_click_gap)
        sleep_for(std::chrono::duration_cast<milliseconds>(double_click_gap - since_last));
    move_mouse(window, at);
    // A single command repeats the click, so the 120 ms spacing does not depend on how fast
    // processes start. The wait above keeps an earlier click from being counted into the series.
    xdotool_or_throw({"click", "--repeat", std::to_string(count), "--delay", "120", "1"});
    last_click_ = std::chrono::steady_clock::now();
}

void Desktop::drag(WindowId window, const std::vector<Point>& path, int button) {
    if (path.empty())
        return;
    const std::string id = std::to_string(window);
    // Press, moves and release form one command chain. A path of a single point presses and
    // releases on the spot.
    std::vector<std::string> arguments{"mousemove", "--window", id, "--sync",
                                       std::to_string(path.front().x),
                                       std::to_string(path.front().y),
                                       "mousedown", std::to_string(button)};
    // Short pauses let the window see separate movements, not one jump. A path of three points has
    // two moves and, with the pause before the release, three pauses, 150 ms in all.
    for (std::size_t i = 1; i < path.size(); ++i) {
        for (const std::string& argument :
             {std::string("sleep"), std::string("0.05"), std::string("mousemove"),
              std::string("--window"), id, std::string("--sync"), std::to_string(path[i].x),
              std::to_string(path[i].y)})
            arguments.push_back(argument);
    }
    arguments.insert(arguments.end(), {"sleep", "0.05", "mouseup", std::to_string(button)});
    const auto since_last = std::chrono::steady_clock::now() - last_click_;
    // A drag begins with a button press, which soon after a click could be taken for the second
    // half of a double click.
    if (since_last < double_click_gap)
        sleep_for(std::chrono::duration_cast<milliseconds>(double_click_gap - since_last));
    xdotool_or_throw(arguments, milliseconds(30000));
    last_click_ = std::chrono::steady_clock::now();
}

std::filesystem::path Desktop::screenshot_path(const std::string& name) const {
    return screenshot_directory_ / (name + ".png");
}

Image Desktop::screenshot(WindowId window, const std::string& name) {
    // The path depends on the name alone, so a repeated name replaces the earlier picture;
    // wait_for_screen relies on this and leaves just its last shot on disk.
    const std::filesystem::path path = screenshot_path(name);
    const std::vector<std::string> argv{
        "import", "-window", window == root_window ? std::string("root") : std::to_string(window),
        path.string()};
    const CommandResult result = run_command(argv, environment_, milliseconds(20000));
    if (!result.succeeded())
        throw std::runtime_error("import failed for " + path.string() + ": " + result.errors);
    return Image::read_png(path);
}

namespace {

// Grey levels softened by a small Gaussian (taps 1 4 6 4 1), across and then down: scaled up
// square by square, the whole pixels of screen text read far worse (an 8 as a G or a 6, a
// comma as a 7) than with their steps rounded off.
std::vector<int> softened(std::vector<int> levels, int width, int height) {
    // The taps add up to 16, so dividing by 16 leaves even areas unchanged. At a step from 0 to
    // 255 the last dark pixel becomes 5 * 255 / 16 = 79 and the first light one 11 * 255 / 16 =
    // 175.
    constexpr int taps[] = {1, 4, 6, 4, 1};
    const auto pass = [&](int dx, int dy) {
        // Results go to a separate buffer because the neighbours still to be computed need the old
        // levels.
        std::vector<int> out(levels.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                for (int t = -2; t <= 2; ++t) {
                    // Beyond the edge the border pixel is repeated, which avoids a false dark rim.
                    // One of dx and dy is 0, so each pass moves along one axis only.
                    const int sx = std::clamp(x + t * dx, 0, width - 1);
                    const int sy = std::clamp(y + t * dy, 0, height - 1);
                    sum += taps[t + 2] * levels[static_cast<std::size_t>(sy * width + sx)];
                }
                out[static_cast<std::size_t>(y * width + x)] = sum / 16;
            }
        }
        levels = std::move(out);
    };
    pass(1, 0);
    pass(0, 1);
    return levels;
}

}  // namespace

// The area of the screenshot scaled up and grey, as tesseract reads small screen text well
// only that way, kept as NAME-ocr.png: plain, softened, or in black and white, in which text on
// grey (a dialog's labels) reads as well as text on white.
std::filesystem::path Desktop::write_ocr_image(const Image& image, const Rect& area,
                                               const std::string& name, OcrShades shades) const {
    const int width = area.width * ocr_scale;
    const int height = area.height * ocr_scale;
    // Starts out black, and parts of the area that lie outside the image stay so.
    std::vector<int> levels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division repeats each source pixel: x of 0, 1 and 2 read the first column of
            // the area, and 3 reads the second.
            const int source_x = area.x + x / ocr_scale;
            const int source_y = area.y + y / ocr_scale;
            if (!image.contains(source_x, source_y))
                continue;
            const Color c = image.at(source_x, source_y);
            // Weighted brightness: the weights add up to 1000, so white stays 255, pure red
            // becomes 76, and the level always fits the byte it is stored in later.
            const int level = (299 * c.red + 587 * c.green + 114 * c.blue) / 1000;
            levels[static_cast<std::size_t>(y * width + x)] =
                shades == OcrShades::black_and_white ? (level < 128 ? 0 : 255) : level;
        }
    }
    // Runs on the enlarged levels, since it is the edges of the enlarged squares that need
    // rounding off.
    if (shades == OcrShades::softened_grey)
        levels = softened(std::move(levels), width, height);
    Image grey(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto level =
                static_cast<std::uint8_t>(levels[static_cast<std::size_t>(y * width + x)]);
            grey.set(x, y, {level, level, level});
        }
    }
    const std::filesystem::path path = screenshot_path(name + "-ocr");
    grey.write_png(path);
    return path;
}

std::string Desktop::tesseract(const std::filesystem::path& path,
                               const std::vector<std::string>& options) {
    // One thread: several tesseracts at once (ctest -j) on a busy machine otherwise spin against
    // each other for many seconds.
    Environment single_threaded = environment_;
    // Set on a copy, so the other tools keep the environment they were given.
    single_threaded.set("OMP_THREAD_LIMIT", "1");
    // The "-" sends the recognised text to standard output, where run_command collects it.
    std::vector<std::string> argv{"tesseract", path.string(), "-"};
    argv.insert(argv.end(), options.begin(), options.end());
    const CommandResult result = run_command(argv, single_threaded, patience);
    if (!result.succeeded())
        throw std::runtime_error("tesseract failed on " + path.string() + ": " + result.errors);
    return result.output;
}

std::string Desktop::read_text(const Image& image, const Rect& area, const std::string& name,
                               TextLayout layout) {
    // Softened only where one line of the program's own text is read, numbers above all.
    const std::filesystem::path path = write_ocr_image(
        image, area, name, layout == TextLayout::line ? OcrShades::softened_grey : OcrShades::grey);
    // Page segmentation mode 7 treats the picture as a single line, 6 as one even block, and 11
    // looks for scattered text in no particular order.
    return without_trailing_newline(
        tesseract(path, {"--psm", layout == TextLayout::line    ? "7"
                                  : layout == TextLayout::block ? "6"
                                                                : "11"}));
}

std::vector<Word> Desktop::read_words(const Image& image, const Rect& area,
                                      const std::string& name) {
    const std::filesystem::path path =
        write_ocr_image(image, area, name, OcrShades::black_and_white);
    // Sparse text, one line per item: level, page, block, paragraph, line, word, left, top,
    // width, height, confidence, text; words are level 5.
    std::istringstream table(tesseract(path, {"--psm", "11", "tsv"}));
    std::vector<Word> words;
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::vector<std::string> fields;
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');)
            fields.push_back(field);
        // Drops the rows for pages, blocks, paragraphs and lines, as well as short rows and words
        // without text, so the field numbers used below exist.
        if (fields.size() < 12 || fields[0] != "5" || fields[11].empty())
            continue;
        // Boxes come in pixels of the enlarged picture. A left edge of 95 becomes 31, and with an
        // area starting at x = 10 the word stands at 41 in the screenshot.
        const auto at = [&](std::size_t i) { return std::stoi(fields[i]) / ocr_scale; };
        words.push_back(Word{without_trailing_newline(fields[11]),
                             Rect{area.x + at(6), area.y + at(7), at(8), at(9)}});
    }
    return words;
}

// Every unbroken run of digits counts as one number and anything else separates, so signs and
// punctuation are lost: "-5" gives 5, and "1,234" gives 1 and 234.
std::vector<long> numbers_in(const std::string& text) {
    std::vector<long> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // strtol saturates a number too long for a long instead of throwing.
        numbers.push_back(std::strtol(text.substr(i, end - i).c_str(), nullptr, 10));
        // Goes on after the whole run; a step of one character would report the tail of each
        // number again.
        i = end;
    }
    return numbers;
}

}  // namespace e2e
