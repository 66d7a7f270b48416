#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The system calls the storage code makes for the data folder, behind one interface so a
// test can fail any of them or play a power cut. Answers as the system calls do: -1 (and
// errno) on failure.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buf, size_t n) = 0;
    virtual ssize_t Write(int fd, const void* buf, size_t n) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Fstat(int fd, struct stat* st) = 0;
    virtual int Stat(const std::string& path, struct stat* st) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // The names in a folder (no "." or ".."); empty when it cannot be read.
    virtual std::vector<std::string> List(const std::string& dir) = 0;

    // The layer in use (the system's unless a test set another). Set it only while no
    // write is queued.
    static FileLayer& Current();
    static FileLayer& System();
    static void Use(FileLayer* layer);  // null: the system's again
};

// How a replacement ended.
enum class ReplaceOutcome {
    NotReplaced,         // the old file is as it was
    Replaced,            // the new content is in place and synced with its folder
    ReplacedNotDurable,  // the new content is in place, but the folder could not be synced:
                         // a power cut may still bring back the old file
};

// The writable data folder and the packaged assets.
class Storage {
public:
    Storage(std::string dataPath, std::string assetsPath);

    const std::string& DataPath() const { return dataPath_; }
    const std::string& AssetsPath() const { return assetsPath_; }
    std::string DataFile(const std::string& name) const { return dataPath_ + "/" + name; }

    // No packaged asset is near this; a larger one is refused rather than filling memory.
    static constexpr size_t kMaxAssetBytes = 32u << 20;

    // Reads a packaged asset through the engine's file layer (which also reaches
    // assets inside an app package). Empty optional when it cannot be read, is not a
    // regular file or is larger than kMaxAssetBytes; `error` (when given) says which.
    std::optional<std::string> ReadAsset(const std::string& relativePath, std::string* error = nullptr) const;

    // Reads a regular file of at most `maxBytes`. Never blocks on a pipe or a device put
    // in the file's place; those, folders and larger files are refused with `error`.
    static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = 64u << 20,
                                               std::string* error = nullptr);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    // Syncs a folder so the renames in it survive a power cut.
    static bool SyncFolder(const std::string& dir, std::string* error = nullptr);
    // Replaces a file as one step: a temporary file in the same folder, every write
    // checked, synced, renamed over the old one, and the folder synced. `error` says why
    // when the outcome is not Replaced.
    static ReplaceOutcome Replace(const std::string& path, const std::string& content, std::string* error = nullptr);
    // The same; true when the new content is in place (synced with its folder or not).
    static bool AtomicReplace(const std::string& path, const std::string& content, std::string* error = nullptr);
    // `error` says why not, `err` gives the system's code (ENOTDIR when something else is there).
    static bool MakeDirectories(const std::string& path, std::string* error = nullptr, int* err = nullptr);
    // Whether a file can be made and written in `dir`: one is written under `probeName`
    // and removed. `error` says why not and `err` gives the system's code.
    static bool CheckWritable(const std::string& dir, const std::string& probeName, std::string* error = nullptr,
                              int* err = nullptr);
    static std::vector<std::string> List(const std::string& dir) { return FileLayer::Current().List(dir); }
    static std::string FolderOf(const std::string& path);

private:
    std::string dataPath_;
    std::string assetsPath_;
};

// An advisory lock on a file (flock): held until destroyed. Two holders never exist at
// once, in two processes or in one.
class FolderLock {
public:
    enum class Refusal {
        None,
        HeldByAnother,  // another holder has it
        CannotUse,      // the file cannot be opened or locked (a read-only folder, a folder in its place...)
    };
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False when another holder has it or the file cannot be opened or locked; `error` and
    // LastRefusal() say which, LastErrno() the system's code.
    bool Acquire(const std::string& lockFile, std::string* error = nullptr);
    bool Held() const { return fd_ >= 0; }
    Refusal LastRefusal() const { return refusal_; }
    int LastErrno() const { return errno_; }

private:
    int fd_ = -1;
    Refusal refusal_ = Refusal::None;
    int errno_ = 0;
};

// Where the packaged assets are: $COLONY_ASSETS, then "assets" beside the program,
// then the source tree's assets.
std::string FindAssetsPath(const std::string& programPath);

}  // namespace engine
