#include "engine/step_workers.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>

namespace morvel {

namespace {

constexpr unsigned max_workers = 63;
// A worker runs nothing but a task's loop: a small stack leaves address space to the plane
// (the program may run under an address-space limit).
constexpr std::size_t worker_stack_bytes = 512 * 1024;
// How long a worker waiting for the next job spins before it sleeps. Waking a sleeping thread
// costs 20 to 70 microseconds on a virtual machine, more than the whole step of a plane of
// 10 000 boxes; a running plane's next job comes within a millisecond. After a wake
// (wake_step_workers) the job is on its way, after the step's link pass: a few milliseconds on
// the biggest planes that are not slow anyway.
constexpr auto spin_before_sleep = std::chrono::microseconds(1000);
constexpr auto spin_after_wake = std::chrono::microseconds(4000);
// A waiting caller checks the clock only every so many spins.
constexpr unsigned spins_per_look = 64;

// The job word: epoch << 32 | part count.
constexpr uint64_t job_word(uint32_t epoch, uint32_t parts) {
    return uint64_t{epoch} << 32 | parts;
}

struct Pool {
    std::atomic<uint32_t> epoch{0};  // the last job published; workers sleep on it
    std::atomic<uint64_t> job{job_word(0, 0)};
    // epoch << 32 | the next part nobody has taken; each on a line of its own, since every
    // thread writes them while the others read the epoch.
    alignas(64) std::atomic<uint64_t> claim{job_word(0, 0)};
    alignas(64) std::atomic<uint32_t> done{0};  // parts of the present job finished
    alignas(64) std::atomic<bool> stopping{false};
    // The present job's task, written before its epoch is published and read only by those
    // who have a part of it, which the caller waits for.
    StepTask task = nullptr;
    void* context = nullptr;
    pthread_t threads[max_workers];
    unsigned workers = 0;      // threads made
    uint32_t start_epoch = 0;  // the epoch when they were made: a job before they ran is after it
    bool made = false;         // the pool was made (or tried) for the present count
};

Pool pool;
unsigned thread_count = default_step_threads();

inline void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

void run_part(uint32_t part) {
    pool.task(pool.context, part);
    pool.done.fetch_add(1, std::memory_order_release);
}

// Takes the job's parts that nobody has taken yet, one at a time, while any is left.
void run_parts(uint32_t epoch, uint32_t parts) {
    uint64_t word = pool.claim.load(std::memory_order_relaxed);
    while (static_cast<uint32_t>(word >> 32) == epoch && static_cast<uint32_t>(word) < parts) {
        if (pool.claim.compare_exchange_weak(word, word + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
            run_part(static_cast<uint32_t>(word));
        }
    }
}

void* worker_main(void*) {
    uint32_t seen = pool.start_epoch;
    bool woken = false;  // the last job seen was a wake
    for (;;) {
        uint32_t now = pool.epoch.load(std::memory_order_acquire);
        if (now == seen) {
            const auto until =
                std::chrono::steady_clock::now() + (woken ? spin_after_wake : spin_before_sleep);
            for (unsigned spin = 1; now == seen; ++spin) {
                pause_briefly();
                now = pool.epoch.load(std::memory_order_acquire);
                if (spin % spins_per_look == 0 && std::chrono::steady_clock::now() > until) {
                    break;
                }
            }
        }
        while (now == seen) {
            pool.epoch.wait(seen, std::memory_order_acquire);
            now = pool.epoch.load(std::memory_order_acquire);
        }
        if (pool.stopping.load(std::memory_order_acquire)) {
            return nullptr;
        }
        const uint64_t job = pool.job.load(std::memory_order_acquire);
        seen = static_cast<uint32_t>(job >> 32);
        woken = static_cast<uint32_t>(job) == 0;
        run_parts(seen, static_cast<uint32_t>(job));
    }
}

// Makes the workers for the present count; as many as the system gives.
void make_workers() {
    pool.made = true;
    pool.stopping.store(false, std::memory_order_relaxed);
    const unsigned wanted = std::min(thread_count - 1, max_workers);
    if (wanted == 0) {
        return;
    }
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        return;
    }
    pthread_attr_setstacksize(&attributes,
                              std::max<std::size_t>(worker_stack_bytes, PTHREAD_STACK_MIN));
    // Signals stay with the program's own thread: the workers start with all of them blocked.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pool.start_epoch = pool.epoch.load(std::memory_order_relaxed);
    while (pool.workers < wanted &&
           pthread_create(&pool.threads[pool.workers], &attributes, worker_main, nullptr) == 0) {
        ++pool.workers;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
}

}  // namespace

unsigned default_step_threads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int processors = 1;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        processors = CPU_COUNT(&allowed);
    }
    return static_cast<unsigned>(std::clamp(processors, 1, 8));
}

void set_step_threads(unsigned count) {
    count = std::clamp(count, 1u, max_workers + 1);
    if (count != thread_count) {
        stop_step_workers();
        thread_count = count;
    }
}

unsigned step_threads() {
    return thread_count;
}

unsigned step_threads_running() {
    return pool.made ? pool.workers + 1 : 1;
}

unsigned start_step_workers() {
    if (!pool.made) {
        make_workers();
    }
    return pool.workers + 1;
}

void run_step_parts(uint32_t parts, StepTask task, void* context) {
    if (start_step_workers() == 1 || parts <= 1) {
        for (uint32_t part = 0; part < parts; ++part) {
            task(context, part);
        }
        return;
    }
    pool.task = task;
    pool.context = context;
    pool.done.store(0, std::memory_order_relaxed);
    const uint32_t epoch = pool.epoch.load(std::memory_order_relaxed) + 1;
    pool.claim.store(job_word(epoch, 0), std::memory_order_release);
    pool.job.store(job_word(epoch, parts), std::memory_order_release);
    pool.epoch.store(epoch, std::memory_order_release);
    pool.epoch.notify_all();
    run_parts(epoch, parts);
    // None is left to take, and each part still running is one part long: spin, yielding now
    // and then in case a worker was descheduled.
    for (unsigned spin = 1; pool.done.load(std::memory_order_acquire) < parts; ++spin) {
        pause_briefly();
        if (spin % (16 * spins_per_look) == 0) {
            sched_yield();
        }
    }
}

void wake_step_workers() {
    if (pool.workers != 0) {
        const uint32_t epoch = pool.epoch.load(std::memory_order_relaxed) + 1;
        pool.job.store(job_word(epoch, 0), std::memory_order_release);
        pool.epoch.store(epoch, std::memory_order_release);
        pool.epoch.notify_all();
    }
}

void stop_step_workers() {
    if (pool.workers != 0) {
        pool.stopping.store(true, std::memory_order_release);
        pool.epoch.fetch_add(1, std::memory_order_acq_rel);
        pool.epoch.notify_all();
        for (unsigned i = 0; i < pool.workers; ++i) {
            pthread_join(pool.threads[i], nullptr);
        }
        // The next workers start from the epoch of the stop, with no job to run.
        pool.job.store(job_word(pool.epoch.load(std::memory_order_relaxed), 0),
                       std::memory_order_relaxed);
    }
    pool.workers = 0;
    pool.made = false;
}

}  // namespace morvel
