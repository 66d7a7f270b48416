#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A change notice: the owner of some state emits it after each change it applied, and every
// reader that connected learns of it then, instead of re-deriving the state every frame.
//
// Connect returns a Connection; the handler stays connected while the Connection lives, so a
// reader keeps one as a member and is disconnected when it goes. Either side may go first: a
// Connection outliving its signal does nothing, and a signal emitting while a handler
// disconnects (itself or another) or connects a new one stays sound. A handler connected during
// an emission first hears the next one.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& o) noexcept : cut_(std::move(o.cut_)) { o.cut_ = nullptr; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            cut_ = std::move(o.cut_);
            o.cut_ = nullptr;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (cut_) {
            auto cut = std::move(cut_);
            cut_ = nullptr;
            cut();
        }
    }
    bool Connected() const { return static_cast<bool>(cut_); }

private:
    template <typename...>
    friend class Signal;
    explicit Connection(std::function<void()> cut) : cut_(std::move(cut)) {}
    std::function<void()> cut_;
};

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;  // a copy would leave its readers connected to the original
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(Handler h) {
        const uint64_t id = ++state_->nextId;
        state_->slots.push_back({id, std::make_shared<Handler>(std::move(h))});
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& slot : s->slots)
                    if (slot.id == id) slot.handler.reset();
                s->dirty = true;
            }
        });
    }

    void Emit(Args... args) const {
        auto keep = state_;                 // a handler may destroy the owner of this signal
        const size_t count = keep->slots.size();  // those connected now hear this emission
        ++keep->depth;
        for (size_t i = 0; i < count && i < keep->slots.size(); ++i) {
            std::shared_ptr<Handler> h = keep->slots[i].handler;
            if (h) (*h)(args...);
        }
        if (--keep->depth == 0 && keep->dirty) {
            std::erase_if(keep->slots, [](const Slot& s) { return !s.handler; });
            keep->dirty = false;
        }
    }

    size_t Connections() const {
        size_t n = 0;
        for (const auto& s : state_->slots) n += s.handler ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int depth = 0;
        bool dirty = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
