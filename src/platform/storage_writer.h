#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage.h"

namespace engine {

// The one thread that makes the data folder's files durable. The main thread hands it
// finished bytes; it replaces the files in the order given (temporary file, sync, rename,
// folder sync), so the frame never waits for the disk. Answers come back on the main
// thread, from DeliverFinished() (once a frame) or Finish().
class StorageWriter {
public:
    struct Result {
        std::string path;
        ReplaceOutcome outcome = ReplaceOutcome::NotReplaced;
        std::string error;
    };
    using Done = std::function<void(const Result&)>;

    StorageWriter() = default;
    // Finishes every queued write before it goes.
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    // Queues the replacement of `path` by `bytes`; `done` runs on the main thread once the
    // write has ended, in the order queued. A queued write of the same file that has not
    // started yet is dropped for this newer one (its answer comes with this one's).
    void Replace(std::string path, std::string bytes, Done done = {});
    // Runs the answers of the writes that have ended.
    void DeliverFinished();
    // Waits for every queued write, then runs their answers (before quitting, before the
    // app goes to the background, before a file being written is moved).
    void Finish();
    // Nothing queued, nothing being written, no answer waiting.
    bool Idle();

    // The writer of this run (an engine service, made on first use).
    static StorageWriter& OfRun();

private:
    struct Job {
        std::string path, bytes;
        std::vector<Done> done;
    };
    struct Worker;
    void EnsureWorker();
    std::shared_ptr<Worker> worker_;
    int ownerPid_ = 0;
};

}  // namespace engine
