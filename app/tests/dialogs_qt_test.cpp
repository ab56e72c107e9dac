// The Options, Color Blends, Benchmark and About dialogs in real Qt widgets, on the offscreen
// platform: typed into, answered through the real colour chooser, interrupted by a real key.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "app/about_dialog.h"
#include "app/about_life.h"
#include "app/app_state.h"
#include "app/benchmark_dialog.h"
#include "app/color_blend_dialog.h"
#include "app/options_dialog.h"
#include "app/program_resources.h"
#include "display/blend_table.h"
#include "display/display_state.h"
#include "display/run_state.h"
#include "display/tests/stand_in_main_window.h"
#include "display/window_engine_ui.h"
#include "engine/engine_ui.h"
#include "engine/life_plane.h"
#include "engine/rule_tables.h"
#include "framework/application.h"
#include "framework/dialog.h"
#include "framework/framework_state.h"
#include "framework/tests/scripted_qt_steps.h"
#include "framework/tests/test_application.h"
#include "layer_globals.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/window_view.h"
#include "platform/windows_api.h"

namespace morvel::testing {
namespace {

// Sets the program up over a Qt backend for tests that hand a list of steps to `script` and then
// call `execute`. A step returns false while the widgets it needs are not there yet and is tried
// again; true lets the next one follow.
class DialogsQtTest : public ::testing::Test {
  protected:
    DialogsQtTest() {
        platform::reset_platform_globals();
        reset_every_layer_globals();
        // Held by pointer so that the resets above run before the session exists, and those at the
        // end of the destructor after it is gone.
        session = std::make_unique<platform::Session>(backend, program_resources);
        instance_handle = session->instance();
        show_command = SW_SHOWNORMAL;
        application = std::make_unique<testing_support::TestApplication>("Morvel");
        install_window_engine_ui();
        plane_init();
        build_rule_tables();
        owner = new StandInMainWindow;
        owner->create();
    }
    ~DialogsQtTest() override {
        // The window goes first, while plane, application and session still exist; the session
        // goes before the last resets.
        delete owner;
        plane_shutdown();
        application.reset();
        session.reset();
        platform::reset_platform_globals();
        reset_every_layer_globals();
    }

    // The dialog that can be answered now: Color Blends while it is open over Options, then
    // Options again.
    HWND box() { return session->core().modal_dialog(); }
    bool box_is(const char* caption) {
        char text[64] = {};
        return box() && GetWindowText(box(), text, sizeof text) > 0 &&
               std::string(text) == caption;
    }
    QWidget* item(int id) { return backend.widget_of(GetDlgItem(box(), id)); }
    // Null when the control has no widget yet or the widget is not a QLineEdit; the opening steps
    // test for this before they type.
    QLineEdit* line(int id) { return qobject_cast<QLineEdit*>(item(id)); }
    // Sends key events instead of setting the text, so the dialog sees what a user's typing would
    // cause. Backspace removes the selected text first; typing over the selection alone would
    // leave the old text in place when `text` is empty.
    void retype(int id, const char* text) {
        line(id)->setFocus();
        line(id)->selectAll();
        QTest::keyClick(line(id), Qt::Key_Backspace);
        QTest::keyClicks(line(id), text);
    }
    testing_support::ScriptedQtSteps::Step choose_in_chooser(QColor color) {
        // `color` is captured by value because the step runs after this function has returned.
        return [color] {
            auto* chooser = testing_support::shown_top_level<QColorDialog>();
            if (chooser == nullptr) {
                return false;
            }
            chooser->setCurrentColor(color);
            chooser->accept();
            return true;
        };
    }

    platform::qt::QtBackend backend;
    std::unique_ptr<platform::Session> session;
    std::unique_ptr<testing_support::TestApplication> application;
    StandInMainWindow* owner = nullptr;
    testing_support::ScriptedQtSteps script{backend};
};

// Goes from Options through two colour choosers, into Color Blends and back, and accepts both
// dialogs. The steps are queued before `execute` opens the first dialog, and the globals are read
// once it has returned.
TEST_F(DialogsQtTest, OptionsAndColorBlendsTypedIntoAndAccepted) {
    OptionsDialog options(owner);
    QString shown_survive;
    QString shown_blends;
    script.run({
        [&] {
            if (!box_is("Morvel Options") || !line(options_control::survive)) {
                return false;
            }
            shown_survive = line(options_control::survive)->text();
            // Seeds: nothing survives, two neighbours give birth.
            retype(options_control::survive, "");
            retype(options_control::birth, "2");
            retype(options_control::frame_delay, "250");
            QTest::mouseClick(item(options_control::color_advance), Qt::LeftButton);
            QTest::mouseClick(item(options_control::background_color), Qt::LeftButton);
            return true;
        },
        choose_in_chooser(QColor(0, 0, 64)),
        [&] {
            // Waits until the chooser has closed and Options is the current dialog again, so the
            // second colour is not asked for while the first is still being answered.
            if (testing_support::shown_top_level<QColorDialog>() != nullptr ||
                !box_is("Morvel Options")) {
                return false;
            }
            QTest::mouseClick(item(options_control::cell_color), Qt::LeftButton);
            return true;
        },
        choose_in_chooser(QColor(0, 128, 0)),
        [&] {
            if (testing_support::shown_top_level<QColorDialog>() != nullptr ||
                !box_is("Morvel Options")) {
                return false;
            }
            QTest::mouseClick(item(options_control::edit_blends), Qt::LeftButton);
            return true;
        },
        [&] {
            auto* colors = box_is("Color Blends")
                               ? qobject_cast<QPlainTextEdit*>(item(color_blend_control::colors))
                               : nullptr;
            if (colors == nullptr) {
                return false;
            }
            shown_blends = colors->toPlainText();
            colors->setFocus();
            colors->selectAll();
            QTest::keyClick(colors, Qt::Key_Backspace);
            QTest::keyClicks(colors, "0,0,255");
            // The text typed is two lines with no break after the second, and both must count as
            // colours.
            QTest::keyClick(colors, Qt::Key_Return);
            QTest::keyClicks(colors, "255,255,0");
            retype(color_blend_control::speed, "5");
            QTest::mouseClick(item(IDOK), Qt::LeftButton);
            return true;
        },
        [&] {
            if (!box_is("Morvel Options")) {
                return false;
            }
            QTest::mouseClick(item(IDOK), Qt::LeftButton);
            return true;
        },
    });
    EXPECT_EQ(options.execute(), IDOK);
    EXPECT_EQ(shown_survive, "23");
    // The widget gives a plain `\n` where the headless text has `\r\n`, so the breaks are counted
    // in that form.
    EXPECT_EQ(shown_blends.count('\n'), 6) << shown_blends.toStdString();
    EXPECT_TRUE(shown_blends.startsWith("255,0,0\n0,255,0\n")) << shown_blends.toStdString();
    // Bit n of a mask stands for n neighbours: typing 2 for birth sets bit 2, which is 0b100, and
    // an emptied survive field sets none.
    EXPECT_EQ(survive_mask, 0);
    EXPECT_EQ(birth_mask, 0b100);
    EXPECT_EQ(tick_delay, 250);
    EXPECT_EQ(color_advance, 1);
    EXPECT_EQ(background_color, RGB(0, 0, 64));
    EXPECT_EQ(cell_color, RGB(0, 128, 0));
    ASSERT_EQ(blend_count, 2);
    EXPECT_EQ(blend_colors[0], RGB(0, 0, 255));
    EXPECT_EQ(blend_colors[1], RGB(255, 255, 0));
    EXPECT_EQ(col_speed, 5);
}

struct InterruptingKey {
    const char* name;
    int control;
    Qt::Key key;
};

// The run is asked for two billion generations, so it can only end in time if the loop polls for
// input and sees the key. Two keys at two controls are tried, and `execute` must return IDCANCEL
// with no step left to close the dialog.
TEST_F(DialogsQtTest, ALongBenchmarkEndsSoonAfterAKey) {
    // An R-pentomino keeps the engine busy for a long while.
    constexpr std::uint32_t at = 2100000000;
    for (auto [x, y] : {std::pair{1u, 0u}, {2u, 0u}, {0u, 1u}, {1u, 1u}, {1u, 2u}}) {
        set_cell(at + x, at + y);
    }
    const InterruptingKey keys[] = {
        {"Escape in the count field", benchmark_control::generations, Qt::Key_Escape},
        {"a letter on the Exit button", IDCANCEL, Qt::Key_X},
    };
    for (const InterruptingKey& k : keys) {
        SCOPED_TRACE(k.name);
        BenchmarkDialog benchmark(owner);
        QElapsedTimer since_key;
        std::uint32_t generations_at_key = 0;
        script.run({
            [&] {
                if (!box_is("Benchmark") || !line(benchmark_control::generations)) {
                    return false;
                }
                retype(benchmark_control::generations, "2000000000");
                QTest::mouseClick(item(benchmark_control::go), Qt::LeftButton);
                return true;
            },
            // This step runs inside the benchmark loop, from one of its polls.
            [&] {
                // `generations_at_key` serves first as the count at the start, set just before
                // `execute`: from 500, the key waits until 600. The second pass starts from a
                // count that is already raised, so a baseline of 0 would let the key through too
                // early.
                if (run_state != run_running || generation_count - generations_at_key < 100) {
                    return false;
                }
                generations_at_key = generation_count;
                since_key.start();
                QTest::keyClick(item(k.control), k.key);
                return true;
            },
        });
        generations_at_key = generation_count;
        EXPECT_EQ(benchmark.execute(), IDCANCEL);
        const qint64 latency_ms = since_key.elapsed();
        // A QElapsedTimer is valid only once started, so this shows that the key step ran.
        EXPECT_TRUE(since_key.isValid());
        EXPECT_EQ(run_state, run_stopped);
        EXPECT_EQ(benchmark_gens, 2000000000);
        // Far above the few milliseconds it takes, so that a busy machine does not fail it; a
        // loop that never saw the key would run for hours.
        EXPECT_LT(latency_ms, 1000);
        std::printf("%s: the run ended %lld ms after the key, %u generations after it\n", k.name,
                    static_cast<long long>(latency_ms), generation_count - generations_at_key);
    }
}

TEST_F(DialogsQtTest, TheAboutAnimationDrawsIntoTheRealDialog) {
    AboutDialog about(owner);
    // Stays -1 unless the step ran, which tells a count of none from no count at all.
    int red_pixels = -1;
    int live_cells_shown = -1;
    script.run({
        [&] {
            if (!box_is("Morvel 1.0") || about.snapshot_phase < 5) {
                return false;
            }
            // The grid that the last tick drew is the previous one now.
            live_cells_shown = 0;
            for (int row = 1; row < about_grid_side - 1; ++row) {
                for (int column = 1; column < about_grid_side - 1; ++column) {
                    live_cells_shown += about.previous_grid[row * about_grid_side + column];
                }
            }
            // Grid and picture are taken in the same step, so no tick of the animation comes
            // between them and they show the same generation.
            const QImage shown = backend.view(about.hwnd)->content()->grab().toImage();
            red_pixels = 0;
            for (int y = about.origin_y; y < about.origin_y + 60; ++y) {
                for (int x = about.origin_x; x < about.origin_x + 60; ++x) {
                    red_pixels += shown.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
                }
            }
            QTest::mouseClick(item(IDOK), Qt::LeftButton);
            return true;
        },
    });
    EXPECT_EQ(about.execute(), IDOK);
    // Rules out an empty picture, for which the next check would hold as 0 = 0. Each live cell is
    // drawn as four red pixels, so 3 cells make 12.
    EXPECT_GT(live_cells_shown, 0);
    EXPECT_EQ(red_pixels, 4 * live_cells_shown);
}

}  // namespace
}  // namespace morvel::testing
