// The localization reader must take any bytes without a crash or a hang.
#include <cstdint>
#include <map>
#include <string>

#include "ui/localization_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> table;
    std::string error;
    LocalizationFile::Parse(text, table, error);
    return 0;
}
