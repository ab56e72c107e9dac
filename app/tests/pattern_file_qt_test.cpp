// Save and Open through Qt's real file chooser (offscreen), with the program's own controls of
// templates 3 and 7 inside it: the texts typed in the Save chooser reach the file, and the Open
// chooser's check box clears the plane before the file comes back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/pattern_paths.h"
#include "app/program_resources.h"
#include "app/win_main.h"
#include "display/display_state.h"
#include "engine/life_plane.h"
#include "engine/plane_operations.h"
#include "patterns/patterns_state.h"
#include "platform/program.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows_api.h"

namespace morvel {
namespace {

constexpr std::uint32_t origin = 2100000000;

// Chooses `file` in the chooser as a user does: goes to its folder, types its name and takes
// it. The chooser reads a folder in the background and may reset the name field once it has, so
// the choice is checked before it is taken.
bool choose(QFileDialog* chooser, const QString& file) {
    const QFileInfo info(file);
    if (chooser->directory().absolutePath() != info.absolutePath()) {
        chooser->setDirectory(info.absolutePath());
        return false;
    }
    if (chooser->selectedFiles() != QStringList{file}) {
        if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(info.fileName());
        return false;
    }
    static_cast<QDialog*>(chooser)->accept();  // as its Open or Save button does
    return true;
}

QFileDialog* shown_chooser() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Runs the steps one after the other while the program waits, each once the program has taken
// in what the one before did; a step whose widget has not shown yet is tried again.
class StepRunner {
  public:
    using Step = std::function<bool()>;  // false: not yet, try again
    void then(Step step) { steps_.push_back(std::move(step)); }
    explicit StepRunner(platform::qt::QtBackend& backend) : backend_(backend) {}
    void start() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (steps_.empty() || backend_.has_pending_reports() ||
                !backend_.core().queued_messages().empty()) {
                return;
            }
            // A step that never comes true fails the test instead of hanging it: the run is
            // stopped, which ends every modal loop.
            if (++rounds_ == 500) {
                backend_.report([](platform::Core& core) { core.report_stop(99); });
                return;
            }

            if (steps_.front()()) {
                steps_.pop_front();
                rounds_ = 0;
            }
        });
        timer_.start(20);
    }
    std::size_t left() const { return steps_.size(); }

  private:
    platform::qt::QtBackend& backend_;
    std::deque<Step> steps_;
    QTimer timer_;
    int rounds_ = 0;
};

template <class Widget>
Widget* child_with_text(QWidget* parent, const QString& text) {
    for (Widget* candidate : parent->findChildren<Widget*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

TEST(PatternFileQtTest, SaveAndOpenRunThroughTheRealChooserWithTheProgramsControls) {
    platform::qt::QtBackend backend;
    QTemporaryDir folder;
    const QString file = folder.path() + "/domino.lif";
    StepRunner steps(backend);
    bool saw_save_fields = false;
    bool box_was_unticked = false;

    steps.then([&] {
        if (!main_hwnd)
            return false;
        set_cell(origin + 10, origin + 10);
        set_cell(origin + 11, origin + 10);
        backend.report_menu_command(main_hwnd, command::save);
        return true;
    });
    steps.then([&] {
        QFileDialog* chooser = shown_chooser();
        if (!chooser)
            return false;
        // The description field starts empty, the owner and comment fields with their texts.
        auto* owner = child_with_text<QLineEdit>(chooser, default_file_owner);
        auto* comments = chooser->findChild<QPlainTextEdit*>();
        saw_save_fields = owner && comments &&
                          comments->toPlainText() == QString(default_file_comments);
        if (owner) {
            owner->selectAll();
            QTest::keyClicks(owner, "tester");
        }
        return true;
    });
    steps.then([&] { return choose(shown_chooser(), file); });
    steps.then([&] {
        if (shown_chooser())
            return false;
        clear_plane();
        set_cell(origin, origin);
        backend.report_menu_command(main_hwnd, command::open);
        return true;
    });
    steps.then([&] {
        QFileDialog* chooser = shown_chooser();
        if (!chooser)
            return false;
        auto* box = child_with_text<QCheckBox>(chooser, "Clear Life Plane on Load");
        box_was_unticked = box && !box->isChecked();
        if (box)
            QTest::mouseClick(box, Qt::LeftButton);
        return true;
    });
    steps.then([&] { return choose(shown_chooser(), file); });
    std::uint32_t cells_after_open = 0;
    bool old_cell_cleared = false;
    steps.then([&] {
        if (shown_chooser())
            return false;
        cells_after_open = cell_count;
        old_cell_cleared = test_cell(origin, origin) == 0;
        backend.report_menu_command(main_hwnd, command::exit);
        return true;
    });
    steps.start();

    EXPECT_EQ(platform::run_program(WinMain, program_resources, backend), 0);
    EXPECT_EQ(steps.left(), 0u) << "a step never ran";
    EXPECT_TRUE(saw_save_fields);
    EXPECT_TRUE(box_was_unticked);
    EXPECT_EQ(clear_on_load, 1);
    EXPECT_TRUE(old_cell_cleared);
    EXPECT_EQ(cells_after_open, 2u);
    EXPECT_EQ(std::string(file_owner).rfind("tester ", 0), 0u) << file_owner;  // and the date
    EXPECT_EQ(std::string(last_save_file), file.toStdString());
    std::ifstream saved(file.toStdString(), std::ios::binary);
    std::string owner_line;
    std::getline(saved, owner_line);
    EXPECT_EQ(owner_line.rfind("#O tester ", 0), 0u) << owner_line;
}

}  // namespace
}  // namespace morvel
