#pragma once
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine {

// The handlers an SDK object's events call, by token: a wrapper subscribes when it shows its
// advert and unsubscribes once that advert has closed, so it hears only its own.
template <typename Event>
class AdEvents {
public:
    using Handler = std::function<void()>;
    int Subscribe(Event event, Handler handler) {
        int token = next_++;
        handlers_[token] = {event, std::move(handler)};
        return token;
    }
    void Unsubscribe(int token) { handlers_.erase(token); }
    // Each handler of `event`, from a copy: a handler may subscribe or unsubscribe.
    void Raise(Event event) {
        std::vector<Handler> calls;
        for (auto& [token, entry] : handlers_)
            if (entry.first == event) calls.push_back(entry.second);
        for (auto& h : calls) h();
    }

private:
    int next_ = 1;
    std::map<int, std::pair<Event, Handler>> handlers_;
};

}  // namespace engine
