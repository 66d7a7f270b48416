/*
 * Sends each report as an HTTP PUT when an address is set, and otherwise appends it to a local
 * file. `MakeCloudDatabase` makes that choice. On the HTTP side callers only add to a queue under
 * a mutex, and one worker thread starts the transfers, drives them through libcurl's multi
 * interface and writes whatever could not be sent to the fallback file. Both sides keep that file
 * as one report a line and drop the oldest lines once it passes its cap. Destroying the HTTP
 * database stops the worker, waits a bounded grace time for running transfers and logs what was
 * not sent.
 */
#include "platform/services/cloud_database.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <cstring>

#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

namespace {
// Line ends are cut from the back only, while spaces and tabs go from both sides: " abc \r\n"
// becomes "abc". Text of nothing but blanks becomes empty.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a);
}
// An unset variable and a blank one both give an empty string, so callers need a single test.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? Trim(v) : "";
}
}  // namespace

// The environment wins over the file, which is read only when no address is set there. The file's
// first line is the address and the rest is the auth value, used only if the environment gave
// none.
CloudDatabaseConfig CloudDatabaseConfig::FromSettings(const std::string& dataPath) {
    CloudDatabaseConfig c;
    c.url = Env("COLONY_DATABASE_URL");
    c.auth = Env("COLONY_DATABASE_AUTH");
    if (c.url.empty()) {
        if (auto text = Storage::ReadFile(dataPath + "/" + kConfigFile, 16 * 1024)) {
            size_t nl = text->find('\n');
            // Without a line end `nl` is npos, and the whole text is taken as the address.
            c.url = Trim(text->substr(0, nl));
            if (c.auth.empty() && nl != std::string::npos) c.auth = Trim(text->substr(nl + 1));
        }
    }
    while (!c.url.empty() && c.url.back() == '/') c.url.pop_back();
    // Only web addresses: a setting must not turn the report into a file write or another protocol.
    if (!c.url.empty() && c.url.rfind("http://", 0) != 0 && c.url.rfind("https://", 0) != 0) {
        Log::Error("Cloud database: the address setting is not an http(s) address; reports stay local");
        c.url.clear();
    }
    // An empty address is how the caller learns that reports stay local.
    return c;
}

// ------------------------------------------------------------------ HTTP

namespace {
// One running request. It owns the body and the header list, which libcurl reads by pointer until
// the transfer ends, so it must live until `CleanUp`.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    uint64_t seq = 0;
    std::string path, json;
};
struct Pending {
    uint64_t seq = 0;
    std::string path, json;
};
// The file's format for one report: path, a space, then the JSON. The line end is added when the
// file is written.
std::string Line(const std::string& path, const std::string& json) { return path + " " + json; }
std::string Count(size_t n) { return std::to_string(n) + (n == 1 ? " report" : " reports"); }
}  // namespace

// State shared by the callers and the thread. `mutex` guards `nextSeq`, `queue`, `overflow` and
// `stop`; the atomics can be read without it. The configuration is filled in before the thread
// starts and is not changed afterwards.
struct HttpCloudDatabase::Worker {
    CloudDatabaseConfig config;
    std::string fallbackFile;
    Limits limits;
    CURLM* multi = nullptr;
    std::mutex mutex;
    uint64_t nextSeq = 0;           // the order the reports came in (under `mutex`)
    std::deque<Pending> queue;      // waiting for a transfer
    std::vector<Pending> overflow;  // no room in the queue
    bool stop = false;
    std::atomic<int> finished{0}, keptLocally{0}, stillInFile{0};
    std::thread thread;
    // Worker thread only:
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    // The file as this run left it: the lines of earlier runs, then this run's by the order
    // the reports came (a transfer given up late is older than the overflow written before
    // it), so the file's cap always drops the oldest.
    bool fileRead = false;
    std::deque<std::string> earlier;
    std::vector<std::pair<uint64_t, std::string>> mine;
    size_t earlierDropped = 0;

    // Merges the lines into this run's list, trims to the cap and rewrites the whole file. The old
    // file is read once, on the first call that brings lines; from then on the copies in memory
    // are what gets written. Call it without holding `mutex`, since it works on the disk.
    void KeepLocally(std::vector<std::pair<uint64_t, std::string>> lines) {
        if (lines.empty()) return;
        if (!fileRead) {
            fileRead = true;
            std::string why;
            if (Storage::Exists(fallbackFile)) {
                auto text = Storage::ReadFile(fallbackFile, LocalFileCloudDatabase::kMaxBytes * 2, &why);
                if (!text) Log::Error("Cloud database: " + fallbackFile + " cannot be read (" + why + "); it begins anew");
                for (size_t at = 0; text && at < text->size();) {
                    size_t nl = text->find('\n', at);
                    // A last line with no line end still counts, and `at` then steps past the end
                    // and stops the loop.
                    if (nl == std::string::npos) nl = text->size();
                    if (nl > at) earlier.push_back(text->substr(at, nl - at));
                    at = nl + 1;
                }
            }
        }
        // Counts every report handed over, even one the cap drops later. `stillInFile` is set to
        // what remains, so the difference between the two is this run's loss.
        keptLocally += static_cast<int>(lines.size());
        for (auto& l : lines) mine.push_back(std::move(l));
        std::stable_sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t bytes = 0;
        for (const std::string& l : earlier) bytes += l.size() + 1;
        for (const auto& l : mine) bytes += l.second.size() + 1;
        // Lines of earlier runs go first, and this run's oldest follow only when none of those are
        // left. Each line is counted with its line end, hence the + 1.
        while (bytes > LocalFileCloudDatabase::kMaxBytes && !earlier.empty()) {
            bytes -= earlier.front().size() + 1;
            earlier.pop_front();
            ++earlierDropped;
        }
        size_t cut = 0;
        while (bytes > LocalFileCloudDatabase::kMaxBytes && cut < mine.size()) bytes -= mine[cut++].second.size() + 1;
        mine.erase(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(cut));
        std::string content;
        content.reserve(bytes);
        for (const std::string& l : earlier) content += l + "\n";
        for (const auto& l : mine) content += l.second + "\n";
        stillInFile = static_cast<int>(mine.size());
        std::string error;
        if (!Storage::AtomicReplace(fallbackFile, content, &error))
            Log::Error("Cloud database: reports not sent could not be kept in " + fallbackFile + ": " + error);
    }

    // Each round takes work under the lock, writes the spilled reports, lets libcurl move the
    // transfers, collects the finished ones and then sleeps in the poll. The first round that sees
    // `stop` fixes the deadline, and nothing new is started from then on.
    void Run() {
        std::chrono::steady_clock::time_point deadline{};
        bool stopping = false;
        for (;;) {
            std::vector<std::pair<uint64_t, std::string>> spill;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop && !stopping) {
                    stopping = true;
                    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.quitGraceMs);
                    // What has not started is not worth the wait: it goes to the file at once.
                    for (Pending& p : queue) spill.emplace_back(p.seq, Line(p.path, p.json));
                    queue.clear();
                }
                // `Start` moves the strings out of the front entry or copies them to `spill`, so
                // the entry can be popped either way.
                while (!stopping && !queue.empty() && static_cast<int>(active.size()) < limits.transfers) {
                    Start(queue.front(), spill);
                    queue.pop_front();
                }
                for (Pending& p : overflow) spill.emplace_back(p.seq, Line(p.path, p.json));
                overflow.clear();
            }
            // Done after the lock is released, so a caller adding a report does not wait for the
            // disk, and before the break below, so a last spill is still written.
            KeepLocally(std::move(spill));
            if (stopping && (active.empty() || std::chrono::steady_clock::now() >= deadline)) break;

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            std::vector<std::pair<uint64_t, std::string>> failed;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                auto it = active.find(easy);
                // libcurl reports an HTTP error status as a completed transfer, so the status is
                // checked too. Redirects are not followed by default, so a 301 also counts as not
                // sent.
                if (it != active.end() && (msg->data.result != CURLE_OK || status >= 300))
                    failed.emplace_back(it->second->seq, Line(it->second->path, it->second->json));
                // Only now, as this frees the path and JSON copied above and makes `msg` invalid.
                CleanUp(easy);
                // Counts failed transfers as well as successful ones.
                ++finished;
            }
            KeepLocally(std::move(failed));
            int waitMs = 200;
            {
                // A transfer that ended makes room for the next one at once.
                std::lock_guard<std::mutex> lock(mutex);
                if (!stopping && !queue.empty() && static_cast<int>(active.size()) < limits.transfers) waitMs = 0;
            }
            if (stopping) {
                auto remaining =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                // Short waits keep the deadline close: with 30 ms left it sleeps at most 30, with
                // 400 left at most 50, and once the deadline has passed not at all.
                waitMs = static_cast<int>(std::clamp<int64_t>(remaining.count(), 0, 50));
            }
            // Returns early on socket activity or on `curl_multi_wakeup`, so a new report does not
            // have to wait out the 200 ms.
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        }
        // The end: what is still in flight is given up and kept in the file.
        std::vector<std::pair<uint64_t, std::string>> rest;
        // `CleanUp` erases the entry, which is what brings this loop to its end.
        while (!active.empty()) {
            rest.emplace_back(active.begin()->second->seq,
                              Line(active.begin()->second->path, active.begin()->second->json));
            CleanUp(active.begin()->first);
        }
        {
            // Reports that came after the last round's sweep are picked up here; once `stop` is
            // set they go to `overflow`.
            std::lock_guard<std::mutex> lock(mutex);
            for (Pending& p : queue) rest.emplace_back(p.seq, Line(p.path, p.json));
            queue.clear();
            for (Pending& p : overflow) rest.emplace_back(p.seq, Line(p.path, p.json));
            overflow.clear();
        }
        KeepLocally(std::move(rest));
    }

    // Turns a waiting report into a running transfer; called with `mutex` held. If no handle can
    // be made, the report goes to `notStarted` and so into the file.
    void Start(Pending& p, std::vector<std::pair<uint64_t, std::string>>& notStarted) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            notStarted.emplace_back(p.seq, Line(p.path, p.json));
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->easy = easy;
        t->seq = p.seq;
        t->path = std::move(p.path);
        t->json = std::move(p.json);
        std::string url = config.url + "/" + t->path + ".json";
        if (!config.auth.empty()) {
            // Escaped so that characters such as & or + in the value do not alter the query.
            char* escaped = curl_easy_escape(easy, config.auth.c_str(), static_cast<int>(config.auth.size()));
            url += std::string("?auth=") + (escaped ? escaped : "");
            curl_free(escaped);
        }
        t->headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // Setting the post fields alone would make this a POST; the custom request changes the
        // method and keeps the body.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->json.size()));
        // libcurl keeps this pointer and does not copy the body, so it must point into the
        // Transfer and not into `p`. The URL is copied, so a local string is enough there.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->json.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        // Stops libcurl from using signals for its timeouts, which is not thread-safe in a program
        // with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#if LIBCURL_VERSION_NUM >= 0x075700
        // A transfer given up while its name is still being resolved must not wait for the
        // resolver's thread (an unreachable name server takes many seconds).
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
        // Discards the reply, which libcurl would otherwise print to standard output. Returning
        // less than the full size would fail the transfer.
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
        curl_multi_add_handle(multi, easy);
        active.emplace(easy, std::move(t));
    }

    // The order matters: the handle leaves the multi handle first, so libcurl no longer uses the
    // headers and body freed next, and is itself destroyed last.
    void CleanUp(CURL* easy) {
        curl_multi_remove_handle(multi, easy);
        auto it = active.find(easy);
        if (it != active.end()) {
            curl_slist_free_all(it->second->headers);
            active.erase(it);
        }
        curl_easy_cleanup(easy);
    }
};

HttpCloudDatabase::HttpCloudDatabase(CloudDatabaseConfig config, std::string fallbackFile, Limits limits)
    : worker_(std::make_unique<Worker>()) {
    static std::once_flag curlInit;
    // The global set-up must run once for the process, however many databases are made.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_->config = std::move(config);
    worker_->fallbackFile = std::move(fallbackFile);
    worker_->limits = limits;
    worker_->multi = curl_multi_init();
    // No thread is started then, and `WriteRawJson` writes straight to the file.
    if (!worker_->multi) return;
    // The thread holds a plain pointer to the worker, so the destructor has to join it before the
    // worker is freed.
    worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

HttpCloudDatabase::~HttpCloudDatabase() {
    if (!worker_->multi) return;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stop = true;
    }
    // Cuts the worker's poll short so that it sees `stop` at once. If the worker is not polling
    // yet, its next poll returns immediately.
    curl_multi_wakeup(worker_->multi);
    if (worker_->thread.joinable()) worker_->thread.join();
    // Only after the join: the thread uses this handle to the end and has by then removed every
    // transfer from it.
    curl_multi_cleanup(worker_->multi);
    // Told as it is: the file keeps its newest reports within its cap, the rest are gone.
    if (int notSent = worker_->keptLocally.load(); notSent > 0) {
        size_t kept = static_cast<size_t>(worker_->stillInFile.load());
        // With 5 handed over and 3 still in the file, 2 were dropped and the line is logged as an
        // error.
        size_t dropped = static_cast<size_t>(notSent) - kept;
        std::string line = "Cloud database: " + Count(static_cast<size_t>(notSent)) + " not sent: ";
        if (dropped == 0) line += (notSent == 1 ? "it is kept in " : "all are kept in ") + worker_->fallbackFile;
        else
            line += "the newest " + std::to_string(kept) + " are kept in " + worker_->fallbackFile + ", " +
                    std::to_string(dropped) + " older ones were dropped to keep it within " +
                    std::to_string(LocalFileCloudDatabase::kMaxBytes / 1024) + " KB";
        if (worker_->earlierDropped > 0)
            line += "; " + Count(worker_->earlierDropped) + " of earlier runs were dropped from it";
        (dropped > 0 ? Log::Error : Log::Info)(line);
    }
}

// Returns without waiting for the network. The number is given under the lock, so it follows the
// order of acceptance even when several threads report at once.
void HttpCloudDatabase::WriteRawJson(const std::string& path, const std::string& json) {
    if (!worker_->multi) {
        LocalFileCloudDatabase(worker_->fallbackFile).WriteRawJson(path, json);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // A burst of failures must not pile up memory or threads: past the cap the report
        // goes to the file (by the worker, so the caller never waits for the disk either).
        Pending p{worker_->nextSeq++, path, json};
        if (worker_->queue.size() >= worker_->limits.queueCap || worker_->stop)
            worker_->overflow.push_back(std::move(p));
        else
            worker_->queue.push_back(std::move(p));
    }
    curl_multi_wakeup(worker_->multi);
}

int HttpCloudDatabase::Finished() const { return worker_->finished.load(); }
int HttpCloudDatabase::KeptLocally() const { return worker_->keptLocally.load(); }
int HttpCloudDatabase::StillInFile() const { return worker_->stillInFile.load(); }

// ------------------------------------------------------------------ local file

LocalFileCloudDatabase::LocalFileCloudDatabase(std::string filePath, size_t maxBytes)
    : filePath_(std::move(filePath)), maxBytes_(maxBytes) {}

// Reads the file, adds the new lines, trims from the front and replaces the file in one go. With a
// cap of 100, two old lines of 40 and a new one of 30 make 41 + 41 + 31 = 113 bytes, so the oldest
// goes and 72 remain.
LocalFileCloudDatabase::AppendResult LocalFileCloudDatabase::AppendLines(const std::string& filePath,
                                                                         const std::vector<std::string>& lines,
                                                                         size_t maxBytes) {
    AppendResult r;
    std::deque<std::string> all;
    std::string why;
    if (Storage::Exists(filePath)) {
        auto text = Storage::ReadFile(filePath, maxBytes * 2, &why);
        if (!text) Log::Error("Cloud database: " + filePath + " cannot be read (" + why + "); it begins anew");
        for (size_t at = 0; text && at < text->size();) {
            size_t nl = text->find('\n', at);
            if (nl == std::string::npos) nl = text->size();
            if (nl > at) all.push_back(text->substr(at, nl - at));
            at = nl + 1;
        }
    }
    r.oldLines = all.size();
    size_t bytes = 0;
    for (const std::string& l : all) bytes += l.size() + 1;
    for (const std::string& l : lines) {
        all.push_back(l);
        bytes += l.size() + 1;
    }
    // The newest lines stay: the oldest go first, the file's own before the new ones.
    size_t dropped = 0;
    while (bytes > maxBytes && !all.empty()) {
        bytes -= all.front().size() + 1;
        all.pop_front();
        ++dropped;
    }
    // Old lines stand in front, so drops count against them first and only the excess falls on the
    // new ones.
    r.oldDropped = std::min(dropped, r.oldLines);
    r.newDropped = dropped - r.oldDropped;
    r.newKept = lines.size() - r.newDropped;
    std::string content;
    content.reserve(bytes);
    for (const std::string& l : all) content += l + "\n";
    r.written = Storage::AtomicReplace(filePath, content);
    return r;
}

void LocalFileCloudDatabase::WriteRawJson(const std::string& path, const std::string& json) {
    // A single line is added, so `newDropped` above zero means this very report did not fit under
    // the cap.
    AppendResult r = AppendLines(filePath_, {Line(path, json)}, maxBytes_);
    if (!r.written) {
        Log::Error("Cloud database: report not kept in " + filePath_);
        return;
    }
    if (r.newDropped > 0)
        Log::Error("Cloud database: a report larger than " + std::to_string(maxBytes_ / 1024) + " KB was not kept in " +
                   filePath_);
    else if (r.oldDropped > 0)
        Log::Info("Cloud database: " + filePath_ + " keeps its newest " + std::to_string(maxBytes_ / 1024) + " KB: " +
                  Count(r.oldDropped) + " dropped");
}

// Both kinds use the same file name, so reports kept by one are carried on by the other when the
// setting changes between runs.
std::shared_ptr<CloudDatabase> MakeCloudDatabase(const std::string& dataPath) {
    CloudDatabaseConfig config = CloudDatabaseConfig::FromSettings(dataPath);
    if (config.url.empty()) return std::make_shared<LocalFileCloudDatabase>(dataPath + "/errorReports.txt");
    Log::Info("Cloud database: error reports go to the address set in the settings");
    return std::make_shared<HttpCloudDatabase>(std::move(config), dataPath + "/errorReports.txt");
}

}  // namespace engine
