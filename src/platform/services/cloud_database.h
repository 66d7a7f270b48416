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
// at the end) is appended to `fallbackFile` instead, in the order the reports came, so the
// file's cap drops the oldest; the end of the run logs how many were kept and dropped.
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
    // Reports not sent and handed to the fallback file so far.
    int KeptLocally() const;
    // Of those, how many the file holds now (the rest were pushed out by its cap).
    int StillInFile() const;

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
    // What an append did: the file keeps its newest lines within the cap.
    struct AppendResult {
        bool written = false;
        size_t oldLines = 0;    // lines the file held before
        size_t oldDropped = 0;  // of those, pushed out by the cap (or lost with a file that could not be read)
        size_t newKept = 0;     // of the lines given, in the file now
        size_t newDropped = 0;  // of the lines given, left out by the cap (the oldest of them)
    };
    // Appends report lines to the file at once.
    static AppendResult AppendLines(const std::string& filePath, const std::vector<std::string>& lines,
                                    size_t maxBytes = kMaxBytes);

private:
    std::string filePath_;
    size_t maxBytes_;
};

// The database for this run: an HTTP one when an address is set, else the local file.
std::shared_ptr<CloudDatabase> MakeCloudDatabase(const std::string& dataPath);

}  // namespace engine
