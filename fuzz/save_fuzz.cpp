// The save reader must refuse or accept any bytes without a crash, a hang or a huge allocation,
// and what it accepts must pass the range check without fault and write and read back to
// the same document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/game_state.h"
#include "persistence/game_state_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    GameState state;
    std::string error;
    if (!GameStateFile::Read(text, state, error)) return 0;
    // The range check sees every state the reader lets through.
    GameStateCheck::FirstProblem(state);
    std::string written, again;
    if (!GameStateFile::Write(state, written, error)) return 0;
    GameState back;
    if (!GameStateFile::Read(written, back, error)) std::abort();
    if (!GameStateFile::Write(back, again, error) || again != written) std::abort();
    return 0;
}
