#pragma once
#include <optional>
#include <string>

namespace engine {

// The writable data folder and the packaged assets.
class Storage {
public:
    Storage(std::string dataPath, std::string assetsPath);

    const std::string& DataPath() const { return dataPath_; }
    const std::string& AssetsPath() const { return assetsPath_; }
    std::string DataFile(const std::string& name) const { return dataPath_ + "/" + name; }

    // Reads a packaged asset through the engine's file layer (which also reaches
    // assets inside an app package). Empty optional when it cannot be read.
    std::optional<std::string> ReadAsset(const std::string& relativePath) const;

    static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = 64u << 20);
    static bool Exists(const std::string& path);
    static bool Remove(const std::string& path);
    static bool Rename(const std::string& from, const std::string& to);
    // Replaces a file as one step: a temporary file in the same folder, every write
    // checked, flushed and synced, renamed over the old one, and the folder synced.
    // On failure the old file is left as it was and `error` says why.
    static bool AtomicReplace(const std::string& path, const std::string& content, std::string* error = nullptr);
    static bool MakeDirectories(const std::string& path);

private:
    std::string dataPath_;
    std::string assetsPath_;
};

// Where the packaged assets are: $COLONY_ASSETS, then "assets" beside the program,
// then the source tree's assets.
std::string FindAssetsPath(const std::string& programPath);

}  // namespace engine
