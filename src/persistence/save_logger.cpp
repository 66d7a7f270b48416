#include "persistence/save_logger.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"

using nlohmann::ordered_json;

std::string SaveLogger::FilePath() { return engine::E().Files().DataFile(kFileName); }

bool SaveLogger::CheckFile() { return engine::Storage::Exists(FilePath()); }

SaveLogJson SaveLogger::GetLog(bool* readable, std::string* error) {
    if (readable) *readable = true;
    SaveLogJson log;
    if (!CheckFile()) return log;
    std::string why;
    auto text = engine::Storage::ReadFile(FilePath(), 1u << 20);
    if (!text) why = "the save log cannot be read or is too large";
    else if (FromJson(*text, log, why)) return log;
    if (readable) *readable = false;
    if (error) *error = why;
    return SaveLogJson{};
}

bool SaveLogger::WriteLogFile(const SaveLogJson& log) {
    std::string error;
    if (!engine::Storage::AtomicReplace(FilePath(), ToJson(log), &error)) {
        engine::Log::Error("SaveLogger: the save log was not written: " + error);
        return false;
    }
    return true;
}

void SaveLogger::RecordToLog(const SaveLog& entry) {
    bool readable = true;
    SaveLogJson log = GetLog(&readable);
    if (!readable) {
        // Keep the broken log for a look later and start a new one.
        engine::Storage::Remove(FilePath() + ".bad");
        engine::Storage::Rename(FilePath(), FilePath() + ".bad");
    }
    log.log.push_back(entry);
    if (log.log.size() > kMaxEntries)
        log.log.erase(log.log.begin(), log.log.begin() + static_cast<long>(log.log.size() - kMaxEntries));
    WriteLogFile(log);
}
