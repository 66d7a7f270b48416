// The save log reader must refuse or accept any bytes without a crash or a hang; what it
// accepts writes back as a log it reads again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "persistence/save_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SaveLogJson log;
    std::string error;
    if (!SaveLogger::FromJson(text, log, error)) return 0;
    SaveLogJson back;
    if (!SaveLogger::FromJson(SaveLogger::ToJson(log), back, error) || back.log.size() != log.log.size()) std::abort();
    return 0;
}
