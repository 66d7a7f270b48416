#include "platform/services/cloud_database.h"

#include <curl/curl.h>

#include <atomic>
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

struct HttpCloudDatabase::Worker {
    CloudDatabaseConfig config;
    long timeoutMs;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::pair<std::string, std::string>> queue;  // path, json
    bool stop = false;
    std::atomic<int> finished{0};
    std::thread thread;

    void Run() {
        int running = 0;
        for (;;) {
            std::deque<std::pair<std::string, std::string>> take;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) break;
                take.swap(queue);
            }
            for (auto& [path, json] : take) Start(path, json);
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                char* tag = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &tag);
                auto* pathTag = reinterpret_cast<std::string*>(tag);
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                if (msg->data.result != CURLE_OK || status >= 300)
                    Log::Error(std::string("Cloud database: report ") + (pathTag ? *pathTag : std::string()) + " not stored (" +
                               (msg->data.result != CURLE_OK ? curl_easy_strerror(msg->data.result)
                                                             : "HTTP " + std::to_string(status)) +
                               ")");
                CleanUp(easy);
                ++finished;
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Going away: drop what is still running rather than keep the game from closing.
        while (!headersOf.empty()) CleanUp(headersOf.back().first);
    }

    void Start(const std::string& path, const std::string& json) {
        CURL* easy = curl_easy_init();
        if (!easy) return;
        std::string url = config.url + "/" + path + ".json";
        if (!config.auth.empty()) {
            char* escaped = curl_easy_escape(easy, config.auth.c_str(), static_cast<int>(config.auth.size()));
            url += std::string("?auth=") + (escaped ? escaped : "");
            curl_free(escaped);
        }
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        auto* pathTag = new std::string(path);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(json.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, json.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
        curl_easy_setopt(easy, CURLOPT_PRIVATE, static_cast<void*>(pathTag));
        headersOf.push_back({easy, headers});
        curl_multi_add_handle(multi, easy);
    }

    void CleanUp(CURL* easy) {
        char* tag = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &tag);
        curl_multi_remove_handle(multi, easy);
        for (auto it = headersOf.begin(); it != headersOf.end(); ++it)
            if (it->first == easy) {
                curl_slist_free_all(it->second);
                headersOf.erase(it);
                break;
            }
        curl_easy_cleanup(easy);
        delete reinterpret_cast<std::string*>(tag);
    }

    std::vector<std::pair<CURL*, curl_slist*>> headersOf;  // worker thread only
};

HttpCloudDatabase::HttpCloudDatabase(CloudDatabaseConfig config, long timeoutMs) : worker_(std::make_unique<Worker>()) {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_->config = std::move(config);
    worker_->timeoutMs = timeoutMs;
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
}

void HttpCloudDatabase::WriteRawJson(const std::string& path, const std::string& json) {
    if (!worker_->multi) return;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        if (worker_->queue.size() >= 64) return;  // a burst of failures must not pile up memory
        worker_->queue.emplace_back(path, json);
    }
    curl_multi_wakeup(worker_->multi);
}

int HttpCloudDatabase::Finished() const { return worker_->finished.load(); }

// ------------------------------------------------------------------ local file

LocalFileCloudDatabase::LocalFileCloudDatabase(std::string filePath, size_t maxBytes)
    : filePath_(std::move(filePath)), maxBytes_(maxBytes) {}

void LocalFileCloudDatabase::WriteRawJson(const std::string& path, const std::string& json) {
    std::string content = Storage::ReadFile(filePath_, maxBytes_ * 2).value_or("");
    content += path + " " + json + "\n";
    if (content.size() > maxBytes_) {
        size_t cut = content.find('\n', content.size() - maxBytes_);
        content = cut == std::string::npos ? std::string() : content.substr(cut + 1);
    }
    std::string error;
    if (!Storage::AtomicReplace(filePath_, content, &error)) Log::Error("Cloud database: report not kept: " + error);
}

std::shared_ptr<CloudDatabase> MakeCloudDatabase(const std::string& dataPath) {
    CloudDatabaseConfig config = CloudDatabaseConfig::FromSettings(dataPath);
    if (config.url.empty()) return std::make_shared<LocalFileCloudDatabase>(dataPath + "/errorReports.txt");
    Log::Info("Cloud database: error reports go to the address set in the settings");
    return std::make_shared<HttpCloudDatabase>(std::move(config));
}

}  // namespace engine
