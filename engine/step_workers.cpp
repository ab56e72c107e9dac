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
// 10 000 boxes; a running plane's next job comes within a millisecond.
constexpr auto spin_before_sleep = std::chrono::microseconds(1000);
// A waiting caller checks the clock only every so many spins.
constexpr unsigned spins_per_look = 64;

// The job word: epoch << 32 | part count.
constexpr uint64_t job_word(uint32_t epoch, uint32_t parts) {
    return uint64_t{epoch} << 32 | parts;
}

struct Pool {
    std::atomic<uint32_t> epoch{0};  // the last job published; workers sleep on it
    std::atomic<uint64_t> job{job_word(0, 0)};
    std::atomic<uint32_t> done{0};  // parts of the present job finished
    std::atomic<bool> stopping{false};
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

// Thread `number` (0 the caller, 1.. the workers) runs parts number, number + threads, ...
void run_parts(unsigned number, uint32_t parts) {
    const unsigned threads = pool.workers + 1;
    for (uint32_t part = number; part < parts; part += threads) {
        pool.task(pool.context, part);
        pool.done.fetch_add(1, std::memory_order_release);
    }
}

void* worker_main(void* number_as_pointer) {
    const auto number = static_cast<unsigned>(reinterpret_cast<uintptr_t>(number_as_pointer));
    uint32_t seen = pool.start_epoch;
    for (;;) {
        uint32_t now = pool.epoch.load(std::memory_order_acquire);
        if (now == seen) {
            const auto until = std::chrono::steady_clock::now() + spin_before_sleep;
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
        run_parts(number, static_cast<uint32_t>(job));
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
           pthread_create(&pool.threads[pool.workers], &attributes, worker_main,
                          reinterpret_cast<void*>(uintptr_t{pool.workers + 1})) == 0) {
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
    pool.job.store(job_word(epoch, parts), std::memory_order_release);
    pool.epoch.store(epoch, std::memory_order_release);
    pool.epoch.notify_all();
    run_parts(0, parts);
    // The other parts are as long as the caller's own: spin, yielding now and then in case a
    // worker was descheduled or is still waking.
    for (unsigned spin = 1; pool.done.load(std::memory_order_acquire) != parts; ++spin) {
        pause_briefly();
        if (spin % (16 * spins_per_look) == 0) {
            sched_yield();
        }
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
