// The settings reader must refuse or accept any bytes without a crash or a hang.
#include <cstdint>
#include <string>

#include "ui/settings_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SettingsState state;
    std::string error;
    if (SettingsFile::Read(text, state, error)) (void)SettingsFile::Write(state);
    return 0;
}
