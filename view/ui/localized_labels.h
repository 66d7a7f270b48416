#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// A screen's fixed captions: each label gets the text of its key once the texts are ready.
class LocalizedLabels : public engine::Behaviour {
public:
    std::vector<std::pair<engine::Text*, std::string>> labels;

    engine::Text* Add(engine::Text* label, const std::string& key) {
        if (label) labels.push_back({label, key});
        return label;
    }
    void Update() override;
};
