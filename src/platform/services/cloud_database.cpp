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
#include <thread>
#include <vector>
#include <cstring>

#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

namespace {
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a);
}
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? Trim(v) : "";
}
}  // namespace

CloudDatabaseConfig CloudDatabaseConfig::FromSettings(const std::string& dataPath) {
    CloudDatabaseConfig c;
    c.url = Env("COLONY_DATABASE_URL");
    c.auth = Env("COLONY_DATABASE_AUTH");
    if (c.url.empty()) {
        if (auto text = Storage::ReadFile(dataPath + "/" + kConfigFile, 16 * 1024)) {
            size_t nl = text->find('\n');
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
    return c;
}

// ------------------------------------------------------------------ HTTP

namespace {
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string path, json;
};
std::string Line(const std::string& path, const std::string& json) { return path + " " + json; }
}  // namespace

struct HttpCloudDatabase::Worker {
    CloudDatabaseConfig config;
    std::string fallbackFile;
    Limits limits;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::pair<std::string, std::string>> queue;  // path, json; waiting for a transfer
    std::vector<std::string> overflow;                      // lines with no room in the queue
    bool stop = false;
    std::atomic<int> finished{0}, keptLocally{0};
    std::thread thread;
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only

    void KeepLocally(std::vector<std::string> lines) {
        if (lines.empty()) return;
        if (LocalFileCloudDatabase::AppendLines(fallbackFile, lines)) keptLocally += static_cast<int>(lines.size());
    }

    void Run() {
        std::chrono::steady_clock::time_point deadline{};
        bool stopping = false;
        for (;;) {
            std::vector<std::string> spill;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop && !stopping) {
                    stopping = true;
                    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.quitGraceMs);
                    // What has not started is not worth the wait: it goes to the file at once.
                    for (auto& [path, json] : queue) spill.push_back(Line(path, json));
                    queue.clear();
                }
                while (!stopping && !queue.empty() && static_cast<int>(active.size()) < limits.transfers) {
                    Start(queue.front().first, queue.front().second);
                    queue.pop_front();
                }
                for (auto& line : overflow) spill.push_back(std::move(line));
                overflow.clear();
            }
            KeepLocally(std::move(spill));
            if (stopping && (active.empty() || std::chrono::steady_clock::now() >= deadline)) break;

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            std::vector<std::string> failed;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                auto it = active.find(easy);
                if (it != active.end() && (msg->data.result != CURLE_OK || status >= 300))
                    failed.push_back(Line(it->second->path, it->second->json));
                CleanUp(easy);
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
                waitMs = static_cast<int>(std::clamp<int64_t>(remaining.count(), 0, 50));
            }
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        }
        // The end: what is still in flight is given up and kept in the file.
        std::vector<std::string> rest;
        while (!active.empty()) {
            rest.push_back(Line(active.begin()->second->path, active.begin()->second->json));
            CleanUp(active.begin()->first);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& [path, json] : queue) rest.push_back(Line(path, json));
            queue.clear();
            for (auto& line : overflow) rest.push_back(std::move(line));
            overflow.clear();
        }
        KeepLocally(std::move(rest));
    }

    void Start(const std::string& path, const std::string& json) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            overflow.push_back(Line(path, json));
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->easy = easy;
        t->path = path;
        t->json = json;
        std::string url = config.url + "/" + path + ".json";
        if (!config.auth.empty()) {
            char* escaped = curl_easy_escape(easy, config.auth.c_str(), static_cast<int>(config.auth.size()));
            url += std::string("?auth=") + (escaped ? escaped : "");
            curl_free(escaped);
        }
        t->headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->json.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->json.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#if LIBCURL_VERSION_NUM >= 0x075700
        // A transfer given up while its name is still being resolved must not wait for the
        // resolver's thread (an unreachable name server takes many seconds).
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
        curl_multi_add_handle(multi, easy);
        active.emplace(easy, std::move(t));
    }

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
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_->config = std::move(config);
    worker_->fallbackFile = std::move(fallbackFile);
    worker_->limits = limits;
    worker_->multi = curl_multi_init();
    if (!worker_->multi) return;
    worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
}

HttpCloudDatabase::~HttpCloudDatabase() {
    if (!worker_->multi) return;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stop = true;
    }
    curl_multi_wakeup(worker_->multi);
    if (worker_->thread.joinable()) worker_->thread.join();
    curl_multi_cleanup(worker_->multi);
    if (int kept = worker_->keptLocally.load(); kept > 0)
        Log::Info("Cloud database: " + std::to_string(kept) + " reports not sent are kept in " + worker_->fallbackFile);
}

void HttpCloudDatabase::WriteRawJson(const std::string& path, const std::string& json) {
    if (!worker_->multi) {
        LocalFileCloudDatabase::AppendLines(worker_->fallbackFile, {Line(path, json)});
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // A burst of failures must not pile up memory or threads: past the cap the report
        // goes to the file (by the worker, so the caller never waits for the disk either).
        if (worker_->queue.size() >= worker_->limits.queueCap || worker_->stop)
            worker_->overflow.push_back(Line(path, json));
        else
            worker_->queue.emplace_back(path, json);
    }
    curl_multi_wakeup(worker_->multi);
}

int HttpCloudDatabase::Finished() const { return worker_->finished.load(); }
int HttpCloudDatabase::KeptLocally() const { return worker_->keptLocally.load(); }

// ------------------------------------------------------------------ local file

LocalFileCloudDatabase::LocalFileCloudDatabase(std::string filePath, size_t maxBytes)
    : filePath_(std::move(filePath)), maxBytes_(maxBytes) {}

bool LocalFileCloudDatabase::AppendLines(const std::string& filePath, const std::vector<std::string>& lines,
                                         size_t maxBytes) {
    std::string content = Storage::ReadFile(filePath, maxBytes * 2).value_or("");
    for (const std::string& line : lines) content += line + "\n";
    if (content.size() > maxBytes) {
        size_t cut = content.find('\n', content.size() - maxBytes);
        content = cut == std::string::npos ? std::string() : content.substr(cut + 1);
    }
    return Storage::AtomicReplace(filePath, content);
}

void LocalFileCloudDatabase::WriteRawJson(const std::string& path, const std::string& json) {
    if (!AppendLines(filePath_, {Line(path, json)}, maxBytes_))
        Log::Error("Cloud database: report not kept in " + filePath_);
}

std::shared_ptr<CloudDatabase> MakeCloudDatabase(const std::string& dataPath) {
    CloudDatabaseConfig config = CloudDatabaseConfig::FromSettings(dataPath);
    if (config.url.empty()) return std::make_shared<LocalFileCloudDatabase>(dataPath + "/errorReports.txt");
    Log::Info("Cloud database: error reports go to the address set in the settings");
    return std::make_shared<HttpCloudDatabase>(std::move(config), dataPath + "/errorReports.txt");
}

}  // namespace engine
