/*
 * Gives each test a fresh platform session on a headless backend and records what its windows
 * receive. SetUp resets the process-wide platform state, opens the session and registers the
 * window class, so create_window, core and instance work only between SetUp and TearDown. For that
 * time the recorder global points at the fixture's record, from which received picks one window's
 * messages. TearDown ends the session before it resets the globals.
 */
#pragma once
// A session on the headless backend with one recording window class, "Test".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform_state.h"
#include "platform/program.h"
#include "platform/tests/recording_window.h"
#include "platform/windows_api.h"

namespace platform_test {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_platform_globals();
        session_ = std::make_unique<platform::Session>(backend, resources);
        recorder = &record;
        ASSERT_NE(platform_test::register_recording_class(session_->instance()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(backend.script_fault(), "");
        session_.reset();
        recorder = nullptr;
        platform::reset_platform_globals();
    }

    // CreateWindow takes a size, not edges: the default rectangle gives a window of 400 by 300 at
    // (10, 20).
    HWND create_window(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND parent = HWND(),
                       HMENU menu = HMENU(), RECT rect = {10, 20, 410, 320}) {
        return CreateWindow("Test", "test window", style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, parent, menu,
                            session_->instance(), nullptr);
    }

    // The message numbers a window has received, in order.
    std::vector<UINT> received(HWND window, std::vector<UINT> only = {}) const {
        std::vector<UINT> numbers;
        for (const MSG& msg : record.messages) {
            if (msg.hwnd != window)
                continue;
            if (!only.empty() && std::find(only.begin(), only.end(), msg.message) == only.end())
                continue;
            numbers.push_back(msg.message);
        }
        return numbers;
    }

    platform::Core& core() { return session_->core(); }
    HINSTANCE instance() { return session_->instance(); }

    platform::HeadlessBackend backend;
    // Has to be filled before SetUp, as in a derived constructor, since the session is built with
    // it there.
    ResourceTable resources;
    Recorder record;

  private:
    std::unique_ptr<platform::Session> session_;
};

}  // namespace platform_test
