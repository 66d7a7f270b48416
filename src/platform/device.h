#pragma once
#include <string>
#include <vector>

namespace engine {

// What the game asks of the device.
class Device {
public:
    virtual ~Device() = default;
    // Two-letter code of the system language ("ru", "en", ...).
    virtual std::string SystemLanguage() const;
    std::string AppVersion() const { return COLONY_VERSION; }
    virtual void OpenURL(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return opened_; }

    std::string languageOverride;  // --lang
    bool openUrlsForReal = true;   // false in the headless runner and tests

private:
    std::vector<std::string> opened_;
};

}  // namespace engine
