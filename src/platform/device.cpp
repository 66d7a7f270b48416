/*
 * Finds the system language and opens web pages through SDL, noting each requested address.
 */
#include "platform/device.h"

#include <SDL.h>

#include <cctype>

#include "platform/log.h"

namespace engine {

std::string Device::SystemLanguage() const {
    // Returned as given; only SDL's answer is lower-cased, with "en" when it is empty.
    if (!languageOverride.empty()) return languageOverride;
    std::string lang;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) lang = locales[0].language;
        SDL_free(locales);
    }
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lang.empty() ? "en" : lang;
}

void Device::OpenURL(const std::string& url) {
    // Recorded before the switch is read, so headless runs list it too.
    opened_.push_back(url);
    Log::Info("Device: open " + url);
    if (openUrlsForReal && SDL_OpenURL(url.c_str()) != 0) Log::Error("Device: cannot open the page: " + std::string(SDL_GetError()));
}

}  // namespace engine
