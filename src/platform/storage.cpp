/*
 * Reads packaged assets, reads and replaces files in the data folder, locks a folder against a
 * second copy of the game and finds the assets folder. Most data-folder calls go through the
 * current FileLayer, a process-wide choice, while assets are read through SDL and folders are made
 * with std::filesystem. Failures come back as return values with an optional text, so a caller
 * passing a null error loses only the wording. Replace is the central path: it fills a temporary
 * sibling, syncs it, renames it over the target and lets SyncFolder make the rename last.
 */
#include "platform/storage.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>

#include "platform/log.h"

namespace engine {

// ------------------------------------------------------------------ the system's calls

namespace {
// Nothing runs between a system call and its return here, so the errno a failed call leaves is
// still there for the storage code to read.
class SystemFileLayer : public FileLayer {
public:
    int Open(const std::string& path, int flags, mode_t mode) override { return ::open(path.c_str(), flags, mode); }
    ssize_t Read(int fd, void* buf, size_t n) override { return ::read(fd, buf, n); }
    ssize_t Write(int fd, const void* buf, size_t n) override { return ::write(fd, buf, n); }
    int Fsync(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
    int Fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int Stat(const std::string& path, struct stat* st) override { return ::stat(path.c_str(), st); }
    int Rename(const std::string& from, const std::string& to) override { return ::rename(from.c_str(), to.c_str()); }
    int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
    std::vector<std::string> List(const std::string& dir) override {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir.c_str());
        if (!d) return names;
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(std::move(name));
        }
        ::closedir(d);
        return names;
    }
};

// Null stands for the system layer. Atomic because the storage writer's thread reads it inside
// Replace while other threads may read it too. The pointer is not owned, so a layer set here has
// to outlive its use.
std::atomic<FileLayer*> g_layer{nullptr};
}  // namespace

FileLayer& FileLayer::System() {
    // Built on the first call, so it is ready however early in start-up storage is used.
    static SystemFileLayer layer;
    return layer;
}
FileLayer& FileLayer::Current() {
    FileLayer* l = g_layer.load();
    return l ? *l : System();
}
void FileLayer::Use(FileLayer* layer) { g_layer.store(layer); }

// ------------------------------------------------------------------ storage

Storage::Storage(std::string dataPath, std::string assetsPath)
    : dataPath_(std::move(dataPath)), assetsPath_(std::move(assetsPath)) {
    while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
}

namespace {
void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
// Shifting by 20 divides by 1048576 and rounds down: 33554432 bytes gives "32 MB".
std::string Mb(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

std::optional<std::string> Storage::ReadAsset(const std::string& relativePath, std::string* error) const {
    std::string path = assetsPath_ + "/" + relativePath;
    // A file on disk is checked first: a pipe or device in its place would block the read.
    struct stat st {};
    // A failing stat is not an error here: an asset inside an app package has no path on disk, and
    // only the SDL open below can tell whether it exists.
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            SetError(error, "the asset " + relativePath + " is not a regular file");
            Log::Error("Storage: the asset " + relativePath + " is not a regular file; it is not read");
            return std::nullopt;
        }
        if (static_cast<size_t>(st.st_size) > kMaxAssetBytes) {
            SetError(error, "the asset " + relativePath + " is larger than " + Mb(kMaxAssetBytes));
            Log::Error("Storage: the asset " + relativePath + " is larger than " + Mb(kMaxAssetBytes) +
                       "; it is not read");
            return std::nullopt;
        }
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        SetError(error, "the asset " + relativePath + " cannot be opened");
        return std::nullopt;
    }
    std::string out;
    char buf[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) {
        out.append(buf, n);
        // Checked again while reading, because a packaged asset skipped the size test above. The
        // text passes the limit by at most one buffer before it is given up.
        if (out.size() > kMaxAssetBytes) {
            SDL_RWclose(rw);
            SetError(error, "the asset " + relativePath + " is larger than " + Mb(kMaxAssetBytes));
            Log::Error("Storage: the asset " + relativePath + " is larger than " + Mb(kMaxAssetBytes) +
                       "; it is not read");
            return std::nullopt;
        }
    }
    SDL_RWclose(rw);
    return out;
}

std::optional<std::string> Storage::ReadFile(const std::string& path, size_t maxBytes, std::string* error) {
    FileLayer& fs = FileLayer::Current();
    // Non-blocking open: a pipe named like the file must not hang the game; it is refused below.
    int fd = fs.Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        SetError(error, std::string("cannot open the file: ") + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the very one that is read
    // even if the name is given to another file meanwhile.
    if (fs.Fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fs.Close(fd);
        SetError(error, "not a regular file");
        return std::nullopt;
    }
    // A file of exactly maxBytes is accepted. This test also bounds the reserve below.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        fs.Close(fd);
        SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = fs.Read(fd, buf, sizeof buf);
        // A signal interrupted the read before any byte arrived; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is made before Close, which may overwrite errno.
            SetError(error, std::string("cannot read the file: ") + std::strerror(errno));
            fs.Close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {  // it grew while read
            fs.Close(fd);
            SetError(error, "larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
    }
    fs.Close(fd);
    return out;
}

bool Storage::Exists(const std::string& path) {
    struct stat st {};
    // True for folders as well as files; any failure of stat, not just a missing name, reads as
    // false.
    return FileLayer::Current().Stat(path, &st) == 0;
}

bool Storage::Remove(const std::string& path) { return FileLayer::Current().Unlink(path) == 0; }

bool Storage::Rename(const std::string& from, const std::string& to) {
    return FileLayer::Current().Rename(from, to) == 0;
}

bool Storage::MakeDirectories(const std::string& path, std::string* error, int* err) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A folder that was already there counts as success. Anything else left at the path is
    // reported as ENOTDIR, even if create_directories raised no error.
    if (!ec && !std::filesystem::is_directory(path, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) return true;
    SetError(error, ec.message());
    if (err) *err = ec.value();
    return false;
}

bool Storage::CheckWritable(const std::string& dir, const std::string& probeName, std::string* error, int* err) {
    FileLayer& fs = FileLayer::Current();
    std::string probe = dir + "/" + probeName;
    auto fail = [&](const std::string& what, int code) {
        SetError(error, what + ": " + std::strerror(code));
        if (err) *err = code;
        return false;
    };
    // O_TRUNC reuses a probe left by an earlier run, and O_NOFOLLOW refuses a link under that name
    // instead of emptying the file it points to.
    int fd = fs.Open(probe, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail("cannot make a file in it", errno);
    const char byte = '\n';
    ssize_t w;
    do w = fs.Write(fd, &byte, 1);
    while (w < 0 && errno == EINTR);
    // A write that returns 0 sets no errno, so ENOSPC stands in: w = 1 gives 0, w = -1 gives
    // errno, w = 0 gives ENOSPC.
    int writeErr = w == 1 ? 0 : (w < 0 ? errno : ENOSPC);
    // Some file systems report a failed write only at close, so its result counts too.
    int closeErr = fs.Close(fd) == 0 ? 0 : errno;
    // Both codes are already saved, so the probe can be removed before either failure is reported
    // and no path leaves it behind.
    fs.Unlink(probe);
    if (writeErr) return fail("cannot write a file in it", writeErr);
    if (closeErr) return fail("cannot write a file in it", closeErr);
    return true;
}

// "/data/save" gives "/data", "/save" gives "/", and a bare "save" gives ".", so the result can
// always be opened as a folder.
std::string Storage::FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Storage::SyncFolder(const std::string& dir, std::string* error) {
    FileLayer& fs = FileLayer::Current();
    int dfd = fs.Open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd < 0) {
        SetError(error, "cannot open the folder " + dir + " to sync it: " + std::strerror(errno));
        return false;
    }
    int rc = fs.Fsync(dfd);
    // Kept now because Close may change errno before the message is built.
    int syncErrno = errno;
    fs.Close(dfd);
    if (rc != 0) {
        SetError(error, "cannot sync the folder " + dir + ": " + std::strerror(syncErrno));
        return false;
    }
    return true;
}

ReplaceOutcome Storage::Replace(const std::string& path, const std::string& content, std::string* error) {
    FileLayer& fs = FileLayer::Current();
    // The generator is shared by every call and is not thread-safe by itself; Replace runs on the
    // writer's thread and may be called from others, hence the mutex.
    static std::mt19937 suffixGen{std::random_device{}()};
    static std::mutex suffixMutex;
    std::string tmp;
    {
        std::lock_guard<std::mutex> lock(suffixMutex);
        // The temporary file sits beside the target because rename cannot cross file systems. A
        // path "save" may become "save.tmp4821".
        tmp = path + ".tmp" + std::to_string(suffixGen() % 1000000);
    }
    // Ends an attempt before the rename took effect: the target is untouched and the temporary
    // file goes. `err` is passed by value, so Close and Unlink cannot alter the code reported; a
    // negative fd means there is nothing to close.
    auto fail = [&](const std::string& what, int err, int fd) {
        SetError(error, what + ": " + std::strerror(err));
        if (fd >= 0) fs.Close(fd);
        fs.Unlink(tmp);
        return ReplaceOutcome::NotReplaced;
    };

    int fd = fs.Open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + tmp + ": " + std::strerror(errno));
        return ReplaceOutcome::NotReplaced;
    }
    const char* p = content.data();
    size_t left = content.size();
    // A write may take only part: with 10000 bytes left and 4096 taken, the next pass starts 4096
    // further on with 5904 left. Empty content skips the loop and yields an empty file.
    while (left > 0) {
        ssize_t w = fs.Write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        // Zero is treated as a full disk; retrying it could loop forever.
        if (w <= 0) return fail("cannot write " + tmp, w < 0 ? errno : ENOSPC, fd);
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The bytes must be on disk before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (fs.Fsync(fd) != 0) return fail("cannot sync " + tmp, errno, fd);
    // Passes -1 because a descriptor must not be closed twice: its number may already belong to a
    // file another thread opened.
    if (fs.Close(fd) != 0) return fail("cannot close " + tmp, errno, -1);
    if (fs.Rename(tmp, path) != 0) return fail("cannot replace " + path, errno, -1);
    // From here the new file is in place: whatever happens to the folder's sync, the old
    // content is gone from `path`.
    // One more try before it is said that the file may not last: a passing error is no reason
    // to worry the player.
    std::string why;
    if (!SyncFolder(FolderOf(path), &why) && !SyncFolder(FolderOf(path), &why)) {
        SetError(error, why);
        return ReplaceOutcome::ReplacedNotDurable;
    }
    return ReplaceOutcome::Replaced;
}

// True can come with `error` filled in, when only the folder's sync failed.
bool Storage::AtomicReplace(const std::string& path, const std::string& content, std::string* error) {
    return Replace(path, content, error) != ReplaceOutcome::NotReplaced;
}

// ------------------------------------------------------------------ lock

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the file releases the lock
}

bool FolderLock::Acquire(const std::string& lockFile, std::string* error) {
    // An object that already holds a lock keeps it and does not look at lockFile.
    if (fd_ >= 0) return true;
    // Cleared so that LastRefusal() and LastErrno() describe this attempt alone.
    refusal_ = Refusal::None;
    errno_ = 0;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
    std::string name = lockFile.substr(lockFile.rfind('/') + 1);
    // Through the file layer, so a test can play a read-only disk; the lock itself needs a real file.
    int fd = FileLayer::Current().Open(lockFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        errno_ = errno;
        refusal_ = Refusal::CannotUse;
        SetError(error, errno_ == EISDIR ? name + " in it is a folder, not a file"
                                         : "cannot open " + name + ": " + std::strerror(errno_));
        return false;
    }
    // flock belongs to the open file: a second open of the same file, even in this process,
    // is refused as another copy of the game would be.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        errno_ = errno;
        ::close(fd);
        // LOCK_NB makes flock fail with EWOULDBLOCK instead of waiting for the holder; other codes
        // mean that locking itself failed.
        refusal_ = errno_ == EWOULDBLOCK ? Refusal::HeldByAnother : Refusal::CannotUse;
        SetError(error, refusal_ == Refusal::HeldByAnother ? "held by another copy of the game"
                                                           : "cannot lock " + name + ": " + std::strerror(errno_));
        return false;
    }
    // Stored only once the lock is taken, so Held() never reports a file that is merely open.
    fd_ = fd;
    return true;
}

// ------------------------------------------------------------------ assets

std::string FindAssetsPath(const std::string& programPath) {
    // An empty variable counts as unset; any other value is returned without checking that the
    // folder exists.
    if (const char* env = std::getenv("COLONY_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Resolves links, so a program started through a symlink looks beside its real file.
    std::filesystem::path exe = std::filesystem::weakly_canonical(programPath, ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        // Requires "fonts" inside, so an unrelated folder named "assets" is passed over.
        if (std::filesystem::exists(beside / "fonts", ec)) return beside.string();
    }
    return COLONY_SOURCE_ASSETS;
}

}  // namespace engine
