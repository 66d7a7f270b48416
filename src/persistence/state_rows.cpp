// Which manager gives and receives which part of the saved state. Managers that the
// colony screen does not have yet add their rows here when they arrive.
#include <stdexcept>

#include "persistence/game_state_creator.h"
#include "platform/engine.h"

namespace {

template <typename T>
T& Need(const char* name) {
    T* m = engine::Instance<T>();
    if (!m) throw std::runtime_error(std::string("no ") + name + " on the screen");
    return *m;
}

template <typename V>
void NeedSize(const V& v, size_t n, const char* what) {
    if (v.size() < n)
        throw std::runtime_error(std::string(what) + " has " + std::to_string(v.size()) + " entries, fewer than " +
                                 std::to_string(n));
}

std::vector<StateRow> MakeCaptureRows() {
    std::vector<StateRow> rows;
    return rows;
}

std::vector<StateRow> MakeDeliveryRows() {
    std::vector<StateRow> rows;
    return rows;
}

}  // namespace

const std::vector<StateRow>& CaptureRows() {
    static const std::vector<StateRow> rows = MakeCaptureRows();
    return rows;
}

const std::vector<StateRow>& DeliveryRows() {
    static const std::vector<StateRow> rows = MakeDeliveryRows();
    return rows;
}

void BeginNewGame() {}
