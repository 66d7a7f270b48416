#include "platform/storage_writer.h"

#include <unistd.h>

#include "platform/engine.h"

namespace engine {

struct StorageWriter::Worker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> queue;
    std::vector<std::pair<Result, std::vector<Done>>> finished;
    bool busy = false, stop = false;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (queue.empty()) break;  // stopping, and everything is written
            Job job = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            Result r;
            r.path = job.path;
            r.outcome = Storage::Replace(job.path, job.bytes, &r.error);
            lock.lock();
            busy = false;
            finished.emplace_back(std::move(r), std::move(job.done));
            idle.notify_all();
        }
        idle.notify_all();
    }
};

StorageWriter::~StorageWriter() {
    if (!worker_) return;
    if (ownerPid_ != ::getpid()) {
        // A forked child: the thread is the parent's; its handle must not be joined or destroyed here.
        new std::shared_ptr<Worker>(std::move(worker_));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_all();
    if (worker_->thread.joinable()) worker_->thread.join();
}

void StorageWriter::EnsureWorker() {
    int pid = ::getpid();
    if (worker_ && ownerPid_ == pid) return;
    if (worker_) {
        // A forked child: the thread stayed with the parent and the lock may be held by it.
        // Leave the old state alone and start afresh.
        new std::shared_ptr<Worker>(std::move(worker_));  // never freed: its mutex is not ours
    }
    worker_ = std::make_shared<Worker>();
    ownerPid_ = pid;
    worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

void StorageWriter::Replace(std::string path, std::string bytes, Done done) {
    EnsureWorker();
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // A write of the same file that has not started is replaced by this one: the newer
        // bytes go last, after every write queued before them, and both answers wait for it.
        std::vector<Done> earlier;
        auto& q = worker_->queue;
        for (auto it = q.begin(); it != q.end();) {
            if (it->path != path) {
                ++it;
                continue;
            }
            for (Done& d : it->done) earlier.push_back(std::move(d));
            it = q.erase(it);
        }
        if (done) earlier.push_back(std::move(done));
        q.push_back({std::move(path), std::move(bytes), std::move(earlier)});
    }
    worker_->wake.notify_one();
}

void StorageWriter::DeliverFinished() {
    if (!worker_ || ownerPid_ != ::getpid()) return;
    std::vector<std::pair<Result, std::vector<Done>>> answers;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        answers.swap(worker_->finished);
    }
    for (auto& [result, dones] : answers)
        for (Done& done : dones) done(result);
}

void StorageWriter::Finish() {
    if (!worker_ || ownerPid_ != ::getpid()) return;
    {
        std::unique_lock<std::mutex> lock(worker_->mutex);
        worker_->idle.wait(lock, [&] { return worker_->queue.empty() && !worker_->busy; });
    }
    // An answer may queue another write (the log after a save): finish those too.
    DeliverFinished();
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        more = !worker_->queue.empty() || !worker_->finished.empty();
    }
    if (more) Finish();
}

bool StorageWriter::Idle() {
    if (!worker_ || ownerPid_ != ::getpid()) return true;
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->queue.empty() && !worker_->busy && worker_->finished.empty();
}

StorageWriter& StorageWriter::OfRun() {
    Engine& e = E();
    if (auto* w = e.Service<StorageWriter>()) return *w;
    e.SetService(std::make_shared<StorageWriter>());
    return *e.Service<StorageWriter>();
}

}  // namespace engine
