#include "core/top_message_manager.h"

#include "platform/engine.h"
#include "platform/log.h"

TopMessageManager* TopMessageManager::Instance() { return engine::Instance<TopMessageManager>(); }

void TopMessageManager::StartMessage(const std::string& text) {
    if (text.empty()) return;
    queue.push_back(text);
    engine::Log::Info("Top message: " + text);
    queued.Emit();
}

std::string TopMessageManager::TakeNext() {
    if (queue.empty()) return {};
    std::string text = std::move(queue.front());
    queue.pop_front();
    return text;
}

nlohmann::ordered_json TopMessageManager::Dump() const {
    auto waiting = nlohmann::ordered_json::array();
    for (const auto& t : queue) waiting.push_back(t);
    return {{"queue", waiting}};
}
