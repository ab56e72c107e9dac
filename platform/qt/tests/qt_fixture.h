#pragma once
// A session on the Qt backend with one recording window class, "Test", and a way to act as the
// user while the program waits inside a modal loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/window_view.h"
#include "platform/tests/recording_window.h"
#include "platform/windows_api.h"

namespace qt_test {

using platform_test::recorder;
using platform_test::Recorder;

class QtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_platform_globals();
        session_ = std::make_unique<platform::Session>(backend, resources());
        recorder = &record;
        ASSERT_NE(platform_test::register_recording_class(session_->instance()), 0);
    }
    void TearDown() override {
        if (step_timer_) {
            EXPECT_EQ(steps_.size(), 0u) << "scripted step(s) never ran";
            EXPECT_FALSE(stopped_idle_) << "the run waited with nothing left to do and was stopped";
        }
        step_timer_.reset();
        session_.reset();
        recorder = nullptr;
        platform::reset_platform_globals();
    }

    virtual ResourceTable resources() { return {}; }

    HWND create_window(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HMENU menu = HMENU(),
                       RECT rect = {40, 50, 440, 350}, HWND parent = HWND()) {
        return CreateWindow("Test", "test window", style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, menu,
                            session_->instance(), nullptr);
    }

    // Lets Qt deliver what it has and the program dispatch what the backend reported.
    void pump() {
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::processEvents();
            backend.poll_input();
            platform::dispatch_pending_messages();
        }
    }

    // Pumps until the condition holds, for at most two seconds; true when it held. On a real
    // display the window system answers asynchronously (maps, exposures, the window manager's
    // moves and maximizes), where the offscreen platform answers at once.
    bool pump_until(const std::function<bool()>& done, int timeout_ms = 2000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            pump();
            if (done())
                return true;
            if (clock.elapsed() > timeout_ms)
                return false;
            QThread::msleep(5);
        }
    }

    // Pumps until the window's Qt window is on screen and has settled (the window manager's
    // frame, the first exposures), so that what a test does next is all that happens.
    void wait_until_shown(HWND window) {
        QWidget* frame = backend.widget_of(window)->window();
        EXPECT_TRUE(pump_until([&] {
            return frame->windowHandle() && frame->windowHandle()->isExposed();
        })) << "the window was never exposed";
        settle();
    }

    // Pumps for a moment: a window manager may send a late configure or exposure.
    void settle() {
        pump_until([] { return false; }, 150);
    }

    // Runs the steps one by one while the program waits (in a modal loop, say), each after the
    // program has taken and dispatched everything the one before did.
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // A failed step leaves the program waiting: some seconds after the last step the run is
    // stopped (WM_QUIT), which ends every modal loop, and the test fails instead of hanging.
    void start_steps() {
        step_timer_ = std::make_unique<QTimer>();
        idle_rounds_ = 0;
        stopped_idle_ = false;
        QObject::connect(step_timer_.get(), &QTimer::timeout, step_timer_.get(), [this] {
            if (backend.has_pending_reports() || !core().queued_messages().empty() ||
                painting_pending() || modal_window_not_yet_active())
                return;
            if (steps_.empty()) {
                if (++idle_rounds_ == 150) {
                    stopped_idle_ = true;
                    backend.report([](platform::Core& core) { core.report_stop(99); });
                }
                return;
            }
            std::function<void()> step = std::move(steps_.front());
            steps_.pop_front();
            step();
        });
        step_timer_->start(20);
    }

    // A window manager activates a new dialog in its own time, and keys sent before that move no
    // focus: a step waits for the modal window (or the one with the focus) to become active, up to two seconds (after that
    // it runs anyway and fails on what it finds).
    bool modal_window_not_yet_active() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QWidget* focus = GetFocus() ? backend.widget_of(GetFocus()) : nullptr;
            modal = focus ? focus->window() : nullptr;
        }
        if (!modal || !modal->isVisible() || modal->isActiveWindow()) {
            waiting_for_activation_ = 0;
            return false;
        }
        return ++waiting_for_activation_ <= 100;
    }

    // A visible window still to be painted: the program has not taken everything yet (a step
    // may run while the program polls, before it paints).
    bool painting_pending() {
        for (HWND window : core().windows()) {
            if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE))
                return true;
        }
        return false;
    }

    std::vector<MSG> received(HWND window, std::vector<UINT> only = {}) const {
        std::vector<MSG> found;
        for (const MSG& msg : record.messages) {
            if (msg.hwnd != window)
                continue;
            if (!only.empty() && std::find(only.begin(), only.end(), msg.message) == only.end())
                continue;
            found.push_back(msg);
        }
        return found;
    }
    std::vector<UINT> received_numbers(HWND window, std::vector<UINT> only = {}) const {
        std::vector<UINT> numbers;
        for (const MSG& msg : received(window, std::move(only)))
            numbers.push_back(msg.message);
        return numbers;
    }

    // The widget that shows a window's client surface.
    QWidget* client_of(HWND window) const { return backend.view(window)->content(); }

    platform::Core& core() { return session_->core(); }
    HINSTANCE instance() { return session_->instance(); }

    platform::qt::QtBackend backend;
    Recorder record;

  private:
    std::unique_ptr<platform::Session> session_;
    std::deque<std::function<void()>> steps_;
    std::unique_ptr<QTimer> step_timer_;
    int idle_rounds_ = 0;
    int waiting_for_activation_ = 0;
    bool stopped_idle_ = false;
};

}  // namespace qt_test
