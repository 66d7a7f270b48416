/*
 * Queues short notices and hands them to a view one at a time. StartMessage cleans a notice,
 * appends it and emits `queued`; TakeNext moves the oldest one into `onShow`, where it stays until
 * ShownEnded or the next TakeNext clears it. CreateMessage reaches the same queue through a
 * delayed routine.
 */
#include "core/top_message_manager.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"

TopMessageManager* TopMessageManager::Instance() { return engine::Instance<TopMessageManager>(); }

void TopMessageManager::StartMessage(Message messages) {
    messages.erase(std::remove(messages.begin(), messages.end(), std::string()), messages.end());
    if (messages.empty()) return;
    std::string said;
    for (const std::string& line : messages) said += (said.empty() ? "" : " | ") + line;
    engine::Log::Info("Top message: " + said);
    queue.push_back(std::move(messages));
    queued.Emit();
}

void TopMessageManager::CreateMessage(Message messages) { StartRoutine(ShowLater(std::move(messages))); }

engine::Routine TopMessageManager::ShowLater(Message messages) {
    co_await engine::WaitForSecondsRealtime(kCreateDelay);
    StartMessage(std::move(messages));
}

TopMessageManager::Message TopMessageManager::TakeNext() {
    // Cleared before the empty check, so a call with nothing waiting also leaves nothing on show.
    onShow.clear();
    if (queue.empty()) return {};
    onShow = std::move(queue.front());
    queue.pop_front();
    return onShow;
}

bool TopMessageManager::Has(const Message& messages) const {
    return onShow == messages || std::find(queue.begin(), queue.end(), messages) != queue.end();
}

nlohmann::ordered_json TopMessageManager::Dump() const {
    auto waiting = nlohmann::ordered_json::array();
    for (const Message& m : queue) waiting.push_back(m);
    return {{"onShow", onShow}, {"queue", waiting}};
}
