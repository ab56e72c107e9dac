// The step's worker pool: every part of every job runs exactly once, and the call returns only
// when all are done, whatever the number of parts against the number of threads, with wakes
// between the jobs and after the thread count changed. The thread sanitizer build runs these too.

#include "engine/step_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace morvel::testing {
namespace {

struct Runs {
    std::vector<std::atomic<uint32_t>> of_part;
    explicit Runs(uint32_t parts) : of_part(parts) {}
};

void count_run(void* context, uint32_t part) {
    static_cast<Runs*>(context)->of_part[part].fetch_add(1, std::memory_order_relaxed);
}

class StepWorkersTest : public ::testing::Test {
  protected:
    void TearDown() override {
        stop_step_workers();
        set_step_threads(default_step_threads());
    }

    // Runs `jobs` jobs of `parts` parts and expects each part to have run once per job by the
    // time its call returned.
    static void expect_each_part_once(uint32_t parts, int jobs, bool wake_between) {
        Runs runs(parts);
        for (int job = 1; job <= jobs; ++job) {
            if (wake_between) {
                wake_step_workers();
            }
            run_step_parts(parts, count_run, &runs);
            for (uint32_t part = 0; part < parts; ++part) {
                ASSERT_EQ(runs.of_part[part].load(), static_cast<uint32_t>(job))
                    << "part " << part << " of " << parts << ", job " << job;
            }
        }
    }
};

TEST_F(StepWorkersTest, EveryPartRunsOnceAnyNumberOfParts) {
    set_step_threads(4);
    ASSERT_EQ(start_step_workers(), 4u);
    // Fewer parts than threads, as many, and many more; with and without a wake before each job
    // (a wake is a job of no parts, which must not be taken for the next one).
    for (const uint32_t parts : {0u, 1u, 3u, 4u, 5u, 64u, 1000u}) {
        for (const bool wake : {false, true}) {
            SCOPED_TRACE(::testing::Message() << parts << " parts, wake " << wake);
            expect_each_part_once(parts, 50, wake);
        }
    }
}

TEST_F(StepWorkersTest, NewThreadCountTakesEffectAtTheNextJob) {
    for (const unsigned threads : {2u, 1u, 8u}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        set_step_threads(threads);
        EXPECT_EQ(step_threads(), threads);
        EXPECT_EQ(step_threads_running(), 1u);  // no workers until a job needs them
        expect_each_part_once(17, 20, true);
        EXPECT_EQ(step_threads_running(), threads);
    }
    // A wake with no workers made does nothing, and the first job after it still runs.
    stop_step_workers();
    wake_step_workers();
    expect_each_part_once(9, 3, false);
}

}  // namespace
}  // namespace morvel::testing
