/*
 * Runs a batch of indexed jobs either on the calling thread, a slice at each poll(), or on a pool
 * of worker threads. The pool and the batch handed to the caller share one PoolWork: workers take
 * indices from its next counter and count completed jobs in finished, which poll() and wait()
 * read. Batches are served in the order they were submitted.
 */
#include "engine/core/jobs.h"

#include <algorithm>

namespace zd {
namespace {

class CallerBatch final : public JobBatch {
public:
    // A slice of 0 is raised to 1, or poll() would never get any further.
    CallerBatch(std::size_t count, IndexedJob job, std::size_t slice, std::string label)
        : JobBatch(count, std::move(label)), job_(std::move(job)), slice_(std::max<std::size_t>(slice, 1)) {}

    bool poll() override {
        // Ten jobs with a slice of 4 take three polls, running 4, 4 and 2, and only the last
        // returns true.
        const std::size_t end = std::min(count_, next_ + slice_);
        for (; next_ < end; ++next_) job_(next_);
        return next_ >= count_;
    }
    void wait() override {
        for (; next_ < count_; ++next_) job_(next_);
    }

private:
    IndexedJob job_;
    std::size_t slice_;
    std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<JobBatch> run_on_caller(std::size_t count, IndexedJob job, std::size_t slice,
                                        std::string label) {
    return std::make_unique<CallerBatch>(count, std::move(job), slice, std::move(label));
}

// One submitted batch as the workers see it: they take indices until none are left.
struct PoolWork {
    IndexedJob job;
    std::size_t count = 0;
    // Can run past count, as each worker that finds nothing left has still added one.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex done_mutex;
    std::condition_variable done_cv;
};

namespace {

class PoolBatch final : public JobBatch {
public:
    PoolBatch(std::shared_ptr<PoolWork> work, std::string label)
        : JobBatch(work->count, std::move(label)), work_(std::move(work)) {}
    // A batch dropped early still finishes first: its jobs write into slots the caller owns.
    ~PoolBatch() override { wait(); }

    // The acquire pairs with the workers' release, so once this is true the caller also sees what
    // the jobs wrote.
    bool poll() override { return work_->finished.load(std::memory_order_acquire) >= count_; }
    void wait() override {
        std::unique_lock lock(work_->done_mutex);
        work_->done_cv.wait(lock, [&] { return poll(); });
    }

private:
    std::shared_ptr<PoolWork> work_;
};

}  // namespace

JobPool::JobPool(unsigned workers) {
    // hardware_concurrency() may return 0 when it cannot tell, hence at least one worker.
    if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { worker_loop(); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

JobPool& JobPool::shared() {
    static JobPool pool;
    return pool;
}

std::unique_ptr<JobBatch> JobPool::submit(std::size_t count, IndexedJob job, std::string label) {
    auto work = std::make_shared<PoolWork>();
    work->job = std::move(job);
    work->count = count;
    // An empty batch is not queued: finished already equals count, so it is done at once.
    if (count > 0) {
        std::lock_guard lock(mutex_);
        queue_.push_back(work);
    }
    wake_.notify_all();
    return std::make_unique<PoolBatch>(std::move(work), std::move(label));
}

void JobPool::worker_loop() {
    for (;;) {
        std::shared_ptr<PoolWork> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end a worker; batches still queued are worked off first.
            if (stopping_ && queue_.empty()) return;
            // The batch stays at the front so that other workers can join in, and the shared
            // pointer keeps it alive even if the caller drops its batch as soon as the last job is
            // counted.
            work = queue_.front();
        }
        const std::size_t i = work->next.fetch_add(1);
        if (i >= work->count) {
            // Every index is taken: the batch leaves the queue (once, by whoever sees it first).
            std::lock_guard lock(mutex_);
            // Another worker may have removed this batch already, leaving a later one at the front
            // that must stay.
            if (!queue_.empty() && queue_.front() == work) queue_.pop_front();
            continue;
        }
        work->job(i);
        if (work->finished.fetch_add(1, std::memory_order_acq_rel) + 1 == work->count) {
            // Taking the mutex keeps the notification from falling between a waiter's check and
            // its sleep, where it would be lost.
            std::lock_guard lock(work->done_mutex);
            work->done_cv.notify_all();
        }
    }
}

}  // namespace zd
