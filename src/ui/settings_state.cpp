/*
 * Turns the settings record into XML text and back. Write puts one child element per field under a
 * SettingsState root and leaves out three of them while they hold their defaults. Read parses such
 * a text, checks the known elements one by one and hands the record over only when all of them
 * passed. The element names are spelled out in both functions, so a new field must be added to
 * both or it is lost between runs.
 */
#include "ui/settings_state.h"

#include <cmath>

#include "platform/xml_text.h"

using namespace engine;

namespace SettingsFile {

std::string Write(const SettingsState& s) {
    pugi::xml_document doc;
    pugi::xml_node root = XmlText::NewDocument(doc, "SettingsState");
    auto add = [&](const char* name, const std::string& value) { root.append_child(name).text() = value.c_str(); };
    add("sfxVolume", XmlText::FormatFloat(s.sfxVolume));
    add("musicVolume", XmlText::FormatFloat(s.musicVolume));
    add("reviewed", XmlText::FormatBool(s.reviewed));
    add("reviewLater", XmlText::FormatBool(s.reviewLater));
    add("reviewFirst", XmlText::FormatBool(s.reviewFirst));
    add("attackNotif", XmlText::FormatBool(s.attackNotif));
    add("traderNotif", XmlText::FormatBool(s.traderNotif));
    add("practiceMode", XmlText::FormatBool(s.practiceMode));
    add("attackScenePractice", XmlText::FormatBool(s.attackScenePractice));
    add("battlePractice", XmlText::FormatBool(s.battlePractice));
    add("practiceInd", XmlText::FormatInt(s.practiceInd));
    // Only a changed count is written, so the file keeps its usual form otherwise.
    if (s.chanceRuns != SettingsState{}.chanceRuns) add("chanceRuns", XmlText::FormatInt(s.chanceRuns));
    // Likewise the look: a player who never changed it keeps the file older games wrote.
    if (s.colourBlind != SettingsState{}.colourBlind) add("colourBlind", XmlText::FormatBool(s.colourBlind));
    // An exact comparison is enough, since the default 1 has an exact float form. Going back to 1
    // drops the element, and Read then supplies the default. Changing a default therefore also
    // changes the meaning of files that lack the element.
    if (s.uiScale != SettingsState{}.uiScale) add("uiScale", XmlText::FormatFloat(s.uiScale));
    return XmlText::Write(doc);
}

// `out` is assigned only at the very end, so after a false return the caller still has its old
// record.
bool Read(const std::string& text, SettingsState& out, std::string& error) {
    pugi::xml_document doc;
    if (!XmlText::Parse(text, doc, error)) return false;
    pugi::xml_node root = doc.child("SettingsState");
    if (!root) {
        error = "no SettingsState element";
        return false;
    }
    // Starts from the defaults and not from `out`, so a missing element resets its field.
    SettingsState s;
    // A repeated element overwrites the earlier one: sfxVolume 0.3 followed by 0.7 gives 0.7.
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        std::string name = n.name();
        std::string value = n.text().get();
        auto setVolume = [&](float& field) {
            auto v = XmlText::ParseFloat(value);
            // NaN is neither below 0 nor above 1, so it needs its own test. Both ends of the range
            // are accepted.
            if (!v || std::isnan(*v) || *v < 0 || *v > 1) {
                error = name + " is not a volume from 0 to 1: \"" + value + "\"";
                return false;
            }
            field = *v;
            return true;
        };
        auto setBool = [&](bool& field) {
            auto v = XmlText::ParseBool(value);
            if (!v) {
                error = name + " is not true or false: \"" + value + "\"";
                return false;
            }
            field = *v;
            return true;
        };
        bool ok = true;
        if (name == "sfxVolume") ok = setVolume(s.sfxVolume);
        else if (name == "musicVolume") ok = setVolume(s.musicVolume);
        else if (name == "reviewed") ok = setBool(s.reviewed);
        else if (name == "reviewLater") ok = setBool(s.reviewLater);
        else if (name == "reviewFirst") ok = setBool(s.reviewFirst);
        else if (name == "attackNotif") ok = setBool(s.attackNotif);
        else if (name == "traderNotif") ok = setBool(s.traderNotif);
        else if (name == "practiceMode") ok = setBool(s.practiceMode);
        else if (name == "attackScenePractice") ok = setBool(s.attackScenePractice);
        else if (name == "battlePractice") ok = setBool(s.battlePractice);
        else if (name == "practiceInd") {
            auto v = XmlText::ParseInt(value);
            // Only negative steps are refused here; there is no upper bound.
            if (!v || *v < 0) {
                ok = false;
                error = "practiceInd is not a tutorial step: \"" + value + "\"";
            } else {
                s.practiceInd = *v;
            }
        } else if (name == "colourBlind") {
            ok = setBool(s.colourBlind);
        } else if (name == "uiScale") {
            auto v = XmlText::ParseFloat(value);
            // Checks the range and not the offered list, so 0.9 is accepted. The message below
            // spells out the bounds, so it must change along with the constants.
            if (!v || std::isnan(*v) || *v < SettingsState::kMinUiScale || *v > SettingsState::kMaxUiScale) {
                ok = false;
                error = "uiScale is not a scale from 0.8 to 1.25: \"" + value + "\"";
            } else {
                s.uiScale = *v;
            }
        } else if (name == "chanceRuns") {
            auto v = XmlText::ParseInt(value);
            if (!v || *v < 1 || *v > 1000) {
                ok = false;
                error = "chanceRuns is not a number of battles from 1 to 1000: \"" + value + "\"";
            } else {
                s.chanceRuns = *v;
            }
        }
        // One bad value rejects the whole text: a chanceRuns of 1001 discards good volumes too.
        if (!ok) return false;
    }
    out = s;
    return true;
}

}  // namespace SettingsFile
