/*
 * Supplies the survivors' portraits by index, read in Awake from a JSON asset over built-in
 * defaults; an index outside the list gives an empty string.
 */
#include "characters/character_stats.h"

#include "items/json_read.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"

ImageFactory* ImageFactory::Instance() { return engine::Instance<ImageFactory>(); }

void ImageFactory::Awake() {
    // Set before the read, so an early return still leaves three portraits.
    charSprites = {"emoji:🧔", "emoji:👩", "emoji:🧑"};
    nlohmann::json data;
    std::string error;
    auto text = engine::E().Files().ReadAsset("data/characters.json");
    if (!text || !engine::ParseJsonLimited(*text, data, error) || !data.is_object()) {
        engine::Log::Error("ImageFactory: cannot read data/characters.json (" + error + "); default portraits");
        return;
    }
    auto chars = JsonGet(data, "characters", nlohmann::json::array());
    // Extra entries are ignored and an entry that is no object keeps its default.
    for (size_t i = 0; i < chars.size() && i < charSprites.size(); ++i)
        if (chars[i].is_object()) charSprites[i] = JsonGet(chars[i], "sprite", charSprites[i]);
}

std::string ImageFactory::GetCharImage(int charInd, int) const {
    if (charInd < 0 || static_cast<size_t>(charInd) >= charSprites.size()) return "";
    return charSprites[static_cast<size_t>(charInd)];
}
