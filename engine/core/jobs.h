#pragma once
// Batches of indexed jobs. A batch runs job(i) for i = 0 .. count - 1; each job writes only its
// own pre-sized slot of the result, so no job takes a lock or waits for another. The main thread
// polls a batch once a frame (`poll`), so a loading screen keeps drawing meanwhile.
//
// Two ways to run a batch, with the same results:
//   JobPool::submit   on the pool's worker threads; poll() only checks whether all are done;
//   run_on_caller     on the calling thread, `slice` jobs per poll() (no threads at all).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zd {

struct PoolWork;

using IndexedJob = std::function<void(std::size_t)>;

class JobBatch {
public:
    virtual ~JobBatch() = default;
    // True once every job has run. The sliced form runs its next slice first.
    virtual bool poll() = 0;
    // Blocks (or runs the rest) until every job has run.
    virtual void wait() = 0;
    std::size_t count() const { return count_; }
    const std::string& label() const { return label_; }

protected:
    JobBatch(std::size_t count, std::string label) : count_(count), label_(std::move(label)) {}
    std::size_t count_;
    std::string label_;
};

// A batch that runs on the thread that polls it: `slice` jobs per poll, in index order.
std::unique_ptr<JobBatch> run_on_caller(std::size_t count, IndexedJob job, std::size_t slice,
                                        std::string label = {});

class JobPool {
public:
    // `workers` threads; 0 takes one per hardware thread.
    explicit JobPool(unsigned workers = 0);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    unsigned workers() const { return static_cast<unsigned>(threads_.size()); }
    std::unique_ptr<JobBatch> submit(std::size_t count, IndexedJob job, std::string label = {});

    // The pool the game shares (made on first use, one thread per hardware thread).
    static JobPool& shared();

private:
    void worker_loop();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PoolWork>> queue_;
    bool stopping_ = false;
};

}  // namespace zd
