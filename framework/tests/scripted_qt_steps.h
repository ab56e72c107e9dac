#pragma once
// Acting as the user while the program waits in a modal loop on the Qt backend: steps run one by
// one from a timer. A step returns false while what it waits for is not on the screen yet and is
// tried again at the next tick, so a test does not depend on how fast widgets appear. A step that
// waits too long fails the test and ends the run (WM_QUIT ends every modal loop), and so does a
// run that goes on waiting after the last step: the test fails instead of hanging.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>

#include "platform/qt/qt_backend.h"

namespace morvel::testing_support {

class ScriptedQtSteps {
  public:
    using Step = std::function<bool()>;

    explicit ScriptedQtSteps(platform::qt::QtBackend& backend) : backend_(backend) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { try_next(); });
    }
    ~ScriptedQtSteps() { EXPECT_EQ(steps_.size(), 0u) << "scripted step(s) never ran"; }

    void run(std::deque<Step> steps) {
        steps_ = std::move(steps);
        tries_ = 0;
        timer_.start(tick_ms);
    }

    // Reported like the user's input, so that the waiting loop wakes up to take it.
    void stop() {
        timer_.stop();
        backend_.report([](platform::Core& core) { core.report_stop(1); });
    }

  private:
    static constexpr int tick_ms = 10;
    static constexpr int most_tries = 500;  // 5 s

    void try_next() {
        if (steps_.empty()) {
            if (++tries_ > most_tries) {
                ADD_FAILURE() << "the run still waited after the last step";
                stop();
            }
        } else if (steps_.front()()) {
            steps_.pop_front();
            tries_ = 0;
        } else if (++tries_ > most_tries) {
            ADD_FAILURE() << "a step waited in vain; " << steps_.size() << " left";
            steps_.clear();
            stop();
        }
    }

    platform::qt::QtBackend& backend_;
    QTimer timer_;
    std::deque<Step> steps_;
    int tries_ = 0;
};

// The first visible top-level widget of the given class, or null.
template <typename Widget>
Widget* shown_top_level() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(widget); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace morvel::testing_support
