#pragma once
#include <set>
#include <string>

#include "platform/behaviour.h"

// One clear line for the player about the saves (a save that failed, a damaged file
// set aside), shown over every screen for a few seconds.
class SaveNotice : public engine::Behaviour {
public:
    // `key` is a localized text with "{0}" for `arg`; it is looked up once the texts are ready.
    static void Show(const std::string& key, const std::string& arg = "", double seconds = 8);
    // Shows `key` the first time only, until Rearm(key): a failure that repeats on every
    // save is told once, not every minute.
    static void ShowOnce(const std::string& key, const std::string& arg = "");
    static void Rearm(const std::string& key);
    static SaveNotice* Find();
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    std::string key, arg, text;
    std::set<std::string> told;  // keys shown once for this run
    double hideAt = 0;
    bool shown = false;  // the line is on the screen (a view draws it)
};

// Fills "{0}" in a localized text.
std::string FormatLoc(const std::string& key, const std::string& arg = "");
