/*
 * Keeps two pictures of the same files: names_ and each node's data are what a running program
 * sees, durableNames_ and each node's durable bytes are what the disk holds. Write and Rename
 * change the first, Fsync copies a part of it into the second, and Restart settles the two into
 * one. Open, Write, Fsync, Close and Rename first go through Enter, which counts them and decides
 * whether a planned fault or power cut strikes. A test plans the fault, runs the storage code with
 * UseFileLayer in place, and then calls Restart to see what survived.
 */
#pragma once
// A data folder in memory behind the storage's file layer. It knows what a sync has made
// durable, can fail chosen calls, and can play a power cut: everything not yet synced (a
// file's bytes by an fsync of the file, a rename or a new name by an fsync of its folder)
// may be forgotten, and the folder comes back as the disk would have it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/storage.h"

class MemoryFiles : public engine::FileLayer {
public:
    // The order must match the strings in Name, which are picked by index. Count has to stay last,
    // as it gives the size of counts_.
    enum class Call { Open, Write, Fsync, Close, Rename, FolderOpen, FolderFsync, Count };
    static const char* Name(Call c) {
        static const char* names[] = {"open", "write", "fsync", "close", "rename", "folder open", "folder fsync"};
        return names[static_cast<int>(c)];
    }

    explicit MemoryFiles(std::string folder) { folders_.insert(std::move(folder)); }

    // --- set-up and looks
    void Put(const std::string& path, const std::string& data) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Both maps share one node with equal bytes, so the file counts as already on disk. No
        // call is counted.
        auto node = std::make_shared<Node>();
        node->data = node->durable = data;
        names_[path] = durableNames_[path] = node;
    }
    bool Has(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return names_.count(path) > 0;
    }
    std::string Data(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = names_.find(path);
        return it == names_.end() ? std::string() : it->second->data;
    }
    // True when `path` would come back as it is now after a power cut.
    bool Durable(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A path missing from both pictures is durable too. After a rename without a folder sync
        // the new name is only in names_, so the answer is false.
        auto now = names_.find(path), disk = durableNames_.find(path);
        if (now == names_.end() || disk == durableNames_.end())
            return now == names_.end() && disk == durableNames_.end();
        return now->second == disk->second && now->second->data == now->second->durable;
    }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        for (const auto& [path, node] : names_) out.push_back(path);
        return out;
    }
    int Calls(Call c) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[static_cast<int>(c)];
    }
    int AllCalls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return allCalls_;
    }

    // --- faults: the `nth` call of a kind (counted from 1) fails with `err`, once or from then on.
    void FailCall(Call c, int nth, int err, bool fromThenOn) {
        std::lock_guard<std::mutex> lock(mutex_);
        // There is one planned fault, and a new one replaces it. Calls are counted from the
        // object's creation and Restart does not reset the counts, so after three writes the next
        // one is number 4.
        faultCall_ = c;
        faultNth_ = nth;
        faultErr_ = err;
        faultOn_ = fromThenOn;
    }
    // The power goes at the `nth` call of any kind (counted from 1): that call and all later
    // ones reach no disk.
    void CutPowerAtCall(int nth) {
        std::lock_guard<std::mutex> lock(mutex_);
        cutAt_ = nth;
    }
    bool PowerWentOut() {
        std::lock_guard<std::mutex> lock(mutex_);
        return dead_;
    }
    // The folder as the disk has it after the power cut: every change not made durable is
    // kept or forgotten at random (`keepNothing` forgets all of them).
    void Restart(std::mt19937& rng, bool keepNothing) {
        std::lock_guard<std::mutex> lock(mutex_);
        // With a probability of 0 each draw says "forget", so keepNothing uses the same path as
        // the random case.
        std::bernoulli_distribution keep(keepNothing ? 0.0 : 0.5);
        std::set<std::string> paths;
        for (const auto& [p, n] : names_) paths.insert(p);
        for (const auto& [p, n] : durableNames_) paths.insert(p);
        std::map<std::string, std::shared_ptr<Node>> survived;
        for (const std::string& p : paths) {
            auto now = names_.count(p) ? names_[p] : nullptr;
            auto disk = durableNames_.count(p) ? durableNames_[p] : nullptr;
            // Each name is drawn by itself. After an unsynced rename from a to b, the file may
            // come back under either name, under both or under neither.
            auto chosen = now == disk ? now : (keep(rng) ? now : disk);
            if (chosen) survived[p] = chosen;
        }
        std::set<Node*> settled;
        for (auto& [p, node] : survived) {
            // A file that survived under two names is one node, so its bytes are settled once for
            // both.
            if (!settled.insert(node.get()).second) continue;
            if (node->data != node->durable && !keep(rng)) node->data = node->durable;
            node->durable = node->data;
        }
        names_ = durableNames_ = survived;
        fds_.clear();
        dead_ = false;
        cutAt_ = 0;
        faultNth_ = 0;
    }

    // --- the file layer
    int Open(const std::string& path, int flags, mode_t) override {
        std::lock_guard<std::mutex> lock(mutex_);
        bool folder = folders_.count(path) > 0;
        // The fault is decided before anything is looked up, so a failed open neither creates nor
        // empties a file.
        if (int err = Enter(folder || (flags & O_DIRECTORY) ? Call::FolderOpen : Call::Open)) return Fail(err);
        Fd fd;
        fd.path = path;
        if (folder) {
            fd.folder = true;
        } else {
            if (flags & O_DIRECTORY) return Fail(ENOTDIR);
            auto it = names_.find(path);
            if (it == names_.end()) {
                if (!(flags & O_CREAT)) return Fail(ENOENT);
                if (!folders_.count(engine::Storage::FolderOf(path))) return Fail(ENOENT);
                // The new name goes into names_ only. Until the folder is synced, a power cut may
                // forget it.
                it = names_.emplace(path, std::make_shared<Node>()).first;
            } else if (flags & O_TRUNC) {
                // Only the current bytes are emptied. The durable ones stay until an fsync, so a
                // power cut can bring the old contents back.
                it->second->data.clear();
            }
            fd.node = it->second;
        }
        int id = nextFd_++;
        fds_[id] = fd;
        return id;
    }
    ssize_t Read(int id, void* buf, size_t n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = fds_.find(id);
        if (it == fds_.end() || it->second.folder) return Fail(EBADF);
        const std::string& d = it->second.node->data;
        // The position can lie past the end if the file was emptied through another descriptor.
        // That reads as end of file and keeps the unsigned subtraction from wrapping.
        size_t take = it->second.pos >= d.size() ? 0 : std::min(n, d.size() - it->second.pos);
        std::memcpy(buf, d.data() + it->second.pos, take);
        it->second.pos += take;
        return static_cast<ssize_t>(take);
    }
    ssize_t Write(int id, const void* buf, size_t n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (int err = Enter(Call::Write)) return Fail(err);
        auto it = fds_.find(id);
        if (it == fds_.end() || it->second.folder) return Fail(EBADF);
        std::string& d = it->second.node->data;
        // The file only ever grows here. With 10 bytes and position 9, writing 3 makes it 12; at
        // position 4 it stays 10 and keeps its tail.
        if (d.size() < it->second.pos + n) d.resize(it->second.pos + n);
        std::memcpy(d.data() + it->second.pos, buf, n);
        it->second.pos += n;
        return static_cast<ssize_t>(n);
    }
    int Fsync(int id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The descriptor is looked up before Enter, since it decides whether this counts as a file
        // sync or a folder sync.
        auto it = fds_.find(id);
        bool folder = it != fds_.end() && it->second.folder;
        if (int err = Enter(folder ? Call::FolderFsync : Call::Fsync)) return Fail(err);
        if (it == fds_.end()) return Fail(EBADF);
        if (!folder) {
            it->second.node->durable = it->second.node->data;
            return 0;
        }
        const std::string& dir = it->second.path;
        std::set<std::string> paths;
        for (const auto& [p, n] : names_) paths.insert(p);
        for (const auto& [p, n] : durableNames_) paths.insert(p);
        // Names are made durable, and removed names are dropped, for this folder alone. The bytes
        // are not synced with them: a new file whose name is synced but whose data is not can come
        // back empty.
        for (const std::string& p : paths) {
            if (engine::Storage::FolderOf(p) != dir) continue;
            if (names_.count(p))
                durableNames_[p] = names_[p];
            else
                durableNames_.erase(p);
        }
        return 0;
    }
    int Close(int id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        int err = Enter(Call::Close);
        fds_.erase(id);  // the descriptor is gone whatever close answers
        return err ? Fail(err) : 0;
    }
    int Fstat(int id, struct stat* st) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = fds_.find(id);
        if (it == fds_.end()) return Fail(EBADF);
        *st = {};
        st->st_mode = it->second.folder ? S_IFDIR | 0755 : S_IFREG | 0644;
        if (!it->second.folder) st->st_size = static_cast<off_t>(it->second.node->data.size());
        return 0;
    }
    int Stat(const std::string& path, struct stat* st) override {
        std::lock_guard<std::mutex> lock(mutex_);
        *st = {};
        if (folders_.count(path)) {
            st->st_mode = S_IFDIR | 0755;
            return 0;
        }
        auto it = names_.find(path);
        if (it == names_.end()) return Fail(ENOENT);
        st->st_mode = S_IFREG | 0644;
        st->st_size = static_cast<off_t>(it->second->data.size());
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (int err = Enter(Call::Rename)) return Fail(err);
        auto it = names_.find(from);
        if (it == names_.end()) return Fail(ENOENT);
        // The node is held here while its old name is erased. The disk's names are untouched, so
        // until the folder is synced a file replaced at the target can still return.
        auto node = it->second;
        names_.erase(it);
        names_[to] = node;
        return 0;
    }
    int Unlink(const std::string& path) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Unlink is not counted and cannot be given a planned fault, but it does stop working once
        // the power is out.
        if (dead_) return Fail(EIO);
        return names_.erase(path) ? 0 : Fail(ENOENT);
    }
    std::vector<std::string> List(const std::string& dir) override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        // The extra 1 skips the slash: for "/data", the path "/data/save.txt" is cut at 6 and
        // gives "save.txt".
        for (const auto& [p, n] : names_)
            if (engine::Storage::FolderOf(p) == dir) out.push_back(p.substr(dir.size() + 1));
        return out;
    }

private:
    struct Node {
        std::string data, durable;
    };
    struct Fd {
        std::string path;
        bool folder = false;
        // Stays null for a folder. For a file it points to the node and not the name, so an open
        // descriptor outlives a rename or unlink.
        std::shared_ptr<Node> node;
        size_t pos = 0;
    };
    static int Fail(int err) {
        errno = err;
        return -1;
    }
    // Counts a call; answers the error it must fail with (0: it goes through).
    int Enter(Call c) {
        // The caller must hold mutex_. Failed calls are counted as well, and a power cut lasts
        // until Restart and comes before a planned fault. With nth 2, the second call fails, and
        // the third does too only if the fault goes on from there.
        ++allCalls_;
        int n = ++counts_[static_cast<int>(c)];
        if (cutAt_ > 0 && allCalls_ >= cutAt_) dead_ = true;
        if (dead_) return EIO;
        if (faultNth_ > 0 && c == faultCall_ && (n == faultNth_ || (faultOn_ && n > faultNth_))) return faultErr_;
        return 0;
    }

    std::mutex mutex_;
    std::set<std::string> folders_;
    std::map<std::string, std::shared_ptr<Node>> names_, durableNames_;
    std::map<int, Fd> fds_;
    int nextFd_ = 100;
    int counts_[static_cast<int>(Call::Count)] = {};
    int allCalls_ = 0;
    Call faultCall_ = Call::Open;
    int faultNth_ = 0, faultErr_ = 0;
    bool faultOn_ = false;
    int cutAt_ = 0;
    bool dead_ = false;
};

// Puts a file layer in place for a scope (the system's again at the end).
struct UseFileLayer {
    // The layer is not owned and must outlive this scope. The end of the scope puts back the
    // system's layer, not that of an enclosing scope.
    explicit UseFileLayer(engine::FileLayer* layer) { engine::FileLayer::Use(layer); }
    ~UseFileLayer() { engine::FileLayer::Use(nullptr); }
};
