#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The cloud realtime database the game writes its error reports to: raw JSON at a
// path, fire and forget. Nothing in the game waits for an answer.
class CloudDatabase {
public:
    virtual ~CloudDatabase() = default;
    // `path` is "<category>/<key>" under the database root; `json` is sent as it stands.
    virtual void WriteRawJson(const std::string& path, const std::string& json) = 0;
};

// Where reports go. The address is a setting, never part of the program:
//   the environment variable COLONY_DATABASE_URL, else the first line of
//   "cloudDatabase.txt" in the data folder; an optional access token comes from
//   COLONY_DATABASE_AUTH, else the second line of that file (sent as "?auth=", never logged).
// With no address the reports are appended to "errorReports.txt" in the data folder.
struct CloudDatabaseConfig {
    std::string url;   // e.g. "https://example-db.example.com/root" (no trailing slash needed)
    std::string auth;  // secret; kept out of every log line
    static CloudDatabaseConfig FromSettings(const std::string& dataPath);
    static inline const char* kConfigFile = "cloudDatabase.txt";
};

// HTTP PUT of the JSON to <url>/<path>.json from one worker thread (libcurl multi handle),
// with bounds so error reports never hold the game: a few transfers at a time, a capped
// queue, connect and total timeouts, and at most `quitGraceMs` at the end for what is in
// flight. A report that is not sent (no room in the queue, a failed transfer, still going
// at the end) is appended to `fallbackFile` instead, never dropped.
class HttpCloudDatabase : public CloudDatabase {
public:
    struct Limits {
        int transfers = 4;
        size_t queueCap = 64;
        long connectTimeoutMs = 3000;
        long totalTimeoutMs = 5000;
        long quitGraceMs = 1000;
    };
    HttpCloudDatabase(CloudDatabaseConfig config, std::string fallbackFile, Limits limits);
    HttpCloudDatabase(CloudDatabaseConfig config, std::string fallbackFile)
        : HttpCloudDatabase(std::move(config), std::move(fallbackFile), Limits{}) {}
    ~HttpCloudDatabase() override;
    void WriteRawJson(const std::string& path, const std::string& json) override;
    // Requests finished (any outcome) so far; for tests and diagnostics.
    int Finished() const;
    // Reports written to the fallback file so far.
    int KeptLocally() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// Appends one line per report ("<path> <json>") to a file, replacing it atomically;
// the file keeps its last `maxBytes` so it never fills the phone.
class LocalFileCloudDatabase : public CloudDatabase {
public:
    LocalFileCloudDatabase(std::string filePath, size_t maxBytes = kMaxBytes);
    void WriteRawJson(const std::string& path, const std::string& json) override;
    const std::string& FilePath() const { return filePath_; }
    static constexpr size_t kMaxBytes = 512 * 1024;
    // Appends report lines to the file at once; false when the file could not be written.
    static bool AppendLines(const std::string& filePath, const std::vector<std::string>& lines,
                            size_t maxBytes = kMaxBytes);

private:
    std::string filePath_;
    size_t maxBytes_;
};

// The database for this run: an HTTP one when an address is set, else the local file.
std::shared_ptr<CloudDatabase> MakeCloudDatabase(const std::string& dataPath);

}  // namespace engine
