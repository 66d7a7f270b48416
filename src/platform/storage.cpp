#include "platform/storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {

Storage::Storage(std::string dataPath, std::string assetsPath)
    : dataPath_(std::move(dataPath)), assetsPath_(std::move(assetsPath)) {
    while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
}

std::optional<std::string> Storage::ReadAsset(const std::string& relativePath) const {
    std::string path = assetsPath_ + "/" + relativePath;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string out;
    char buf[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) out.append(buf, n);
    SDL_RWclose(rw);
    return out;
}

std::optional<std::string> Storage::ReadFile(const std::string& path, size_t maxBytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
        if (out.size() > maxBytes) {
            std::fclose(f);
            return std::nullopt;
        }
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

bool Storage::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Storage::Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool Storage::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Storage::MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec && std::filesystem::is_directory(path, ec);
}

namespace {
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

bool Storage::AtomicReplace(const std::string& path, const std::string& content, std::string* error) {
    std::string dir = ".";
    auto slash = path.rfind('/');
    if (slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
    static std::mt19937 suffixGen{std::random_device{}()};
    std::string tmp = path + ".tmp" + std::to_string(suffixGen() % 1000000);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            Fail(error, "cannot write " + tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    if (::fsync(fd) != 0) {
        Fail(error, "cannot sync " + tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, "cannot close " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path);
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        int rc = ::fsync(dfd);
        ::close(dfd);
        if (rc != 0) return Fail(error, "cannot sync folder " + dir);
    }
    return true;
}

std::string FindAssetsPath(const std::string& programPath) {
    if (const char* env = std::getenv("COLONY_ASSETS"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::weakly_canonical(programPath, ec);
    if (!ec) {
        auto beside = exe.parent_path() / "assets";
        if (std::filesystem::exists(beside / "fonts", ec)) return beside.string();
    }
    return COLONY_SOURCE_ASSETS;
}

}  // namespace engine
