/*
 * Checks how a message map is searched: the first matching entry runs, its result is returned, and
 * 1 means that nothing matched. MappedObject records each handler call by name, and a table of
 * cases sends it one message per row and compares both the result and the calls. Further tables
 * are checked while compiling, to show which shapes is_well_formed_map rejects. The last tests
 * cover a map used on an object of the wrong class and an object without a map.
 */
#include "framework/message_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/window_object.h"
#include "platform/win_messages.h"

namespace morvel {
namespace {

// Handlers of a base class, reached through the map of a class that derives from it virtually.
class RecordingBase : public virtual WindowObject {
  public:
    RecordingBase() : WindowObject(nullptr) {}
    void create() override {}
    void base_command() { calls.push_back("base_command"); }
    std::vector<std::string> calls;
};

class MappedObject : public RecordingBase {
  public:
    // With virtual inheritance the most derived class constructs WindowObject, so the initializer
    // in RecordingBase is ignored here and this one is required.
    MappedObject() : WindowObject(nullptr) {}

    LONG dispatch(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dispatch_map(message_map, message, wParam, lParam);
    }

    void first_go() { calls.push_back("first_go"); }
    void second_go() { calls.push_back("second_go"); }
    LONG on_timer(WPARAM wParam, LPARAM lParam) {
        calls.push_back("timer " + std::to_string(wParam) + " " + std::to_string(lParam));
        // Each row chooses this value, which shows that a message handler's own result, negative
        // ones included, comes back from dispatch.
        return timer_result;
    }
    LONG second_timer(WPARAM, LPARAM) {
        calls.push_back("second_timer");
        return 0;
    }

    LONG timer_result = 0;
    static const MessageMapEntry<MappedObject> message_map[];
};

using Entry = MessageMapEntry<MappedObject>;
// Command 4 and WM_TIMER are mapped twice on purpose: the second entries are valid but must never
// run. Command 9 leads to a method inherited from RecordingBase.
constexpr Entry MappedObject::message_map[] = {
    Entry::on_command<&MappedObject::first_go>(4),
    Entry::on_message<&MappedObject::on_timer>(WM_TIMER),
    Entry::on_command<&MappedObject::second_go>(4),
    Entry::on_message<&MappedObject::second_timer>(WM_TIMER),
    Entry::on_command<&MappedObject::base_command>(9),
    Entry::end(),
};
static_assert(is_well_formed_map(MappedObject::message_map));

// An expected_result of 1 with no expected_calls means unhandled. The command rows that match
// expect 0, although their handlers return nothing.
struct DispatchCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONG timer_result;
    LONG expected_result;
    std::vector<std::string> expected_calls;
};

// Test listings name a row by its name rather than by its bytes.
void PrintTo(const DispatchCase& row, std::ostream* out) { *out << row.name; }

class DispatchMapTest : public testing::TestWithParam<DispatchCase> {};

// A fresh object per row keeps the call list free of earlier rows, so comparing the whole list
// also catches a second handler running.
TEST_P(DispatchMapTest, CallsTheFirstMatchingEntryOnly) {
    const DispatchCase& c = GetParam();
    MappedObject object;
    object.timer_result = c.timer_result;
    EXPECT_EQ(object.dispatch(c.message, c.wParam, c.lParam), c.expected_result);
    EXPECT_EQ(object.calls, c.expected_calls);
}

// For example, WM_TIMER with 2 and 0 and a timer_result of 5 must return 5 and record "timer 2 0".
// Command 5 has the right message but no entry with its id, so it gives 1 and no calls.
const DispatchCase dispatch_cases[] = {
    {"first_command_entry_wins", WM_COMMAND, 4, 0, 0, 0, {"first_go"}},
    {"first_message_entry_wins", WM_TIMER, 1, 77, 0, 0, {"timer 1 77"}},
    {"message_handler_result_is_returned", WM_TIMER, 2, 0, 5, 5, {"timer 2 0"}},
    {"negative_result_is_returned", WM_TIMER, 2, 0, -3, -3, {"timer 2 0"}},
    {"command_matches_on_id", WM_COMMAND, 5, 0, 0, 1, {}},
    {"handler_of_a_virtual_base", WM_COMMAND, 9, 0, 0, 0, {"base_command"}},
    {"unmapped_message", WM_LBUTTONDOWN, 0, 0, 0, 1, {}},
    {"message_zero_never_matches", WM_NULL, 0, 0, 0, 1, {}},
};

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DispatchMapTest, testing::ValuesIn(dispatch_cases),
                         [](const auto& row) { return std::string(row.param.name); });

// Checked when this file compiles: tables that dispatch_map could run past or stop early in.
constexpr Entry only_end[] = {Entry::end()};
constexpr Entry no_end[] = {Entry::on_command<&MappedObject::first_go>(1)};
// The entry for command 2 could never be reached, because a search stops at the first end().
constexpr Entry end_in_the_middle[] = {Entry::on_command<&MappedObject::first_go>(1), Entry::end(),
                                       Entry::on_command<&MappedObject::second_go>(2),
                                       Entry::end()};
static_assert(!is_well_formed_map(only_end));
static_assert(!is_well_formed_map(no_end));
static_assert(!is_well_formed_map(end_in_the_middle));

// A class whose map is handed to dispatch_map on an object of another class.
class PlainMapped : public WindowObject {
  public:
    PlainMapped() : WindowObject(nullptr) {}
    void create() override {}
    void count() { ++counted; }
    int counted = 0;
    static const MessageMapEntry<PlainMapped> message_map[];
};
constexpr MessageMapEntry<PlainMapped> PlainMapped::message_map[] = {
    MessageMapEntry<PlainMapped>::on_command<&PlainMapped::count>(4),
    MessageMapEntry<PlainMapped>::end(),
};

class UnrelatedObject : public WindowObject {
  public:
    UnrelatedObject() : WindowObject(nullptr) {}
    void create() override {}
    int room[8] = {};  // whatever a wrongly typed handler touches stays inside the object
};

// EXPECT_DEATH runs the call in a child process and looks for the text in its error output. The
// check is an assertion, so with NDEBUG there is nothing to observe and the test is skipped.
TEST(WindowObjectDeathTest, AnotherClassesMapIsAProgrammerError) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    UnrelatedObject object;
    EXPECT_DEATH(object.dispatch_map(PlainMapped::message_map, WM_COMMAND, 4, 0),
                 "another class's map");
#endif
}

// RecordingBase overrides neither method, so these are the defaults of WindowObject: a message is
// unhandled, and a control does not object to closing.
TEST(WindowObject, WithoutAMapNothingIsHandled) {
    RecordingBase object;
    EXPECT_EQ(object.dispatch(WM_COMMAND, 4, 0), 1);
    EXPECT_EQ(object.can_close(), 1);
}

}  // namespace
}  // namespace morvel
