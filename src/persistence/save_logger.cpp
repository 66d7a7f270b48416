#include "persistence/save_logger.h"

#include "persistence/save_load_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "platform/storage_writer.h"

namespace {
// The log of this run, kept with the engine so every run (and every test) reads its own.
struct SaveLogMemory {
    bool loaded = false;
    SaveLogJson log;
};
SaveLogMemory& Memory() {
    engine::Engine& e = engine::E();
    if (auto* m = e.Service<SaveLogMemory>()) return *m;
    e.SetService(std::make_shared<SaveLogMemory>());
    return *e.Service<SaveLogMemory>();
}

SaveLogJson ReadFromDisk(bool* readable, std::string* error) {
    if (readable) *readable = true;
    SaveLogJson log;
    if (!SaveLogger::CheckFile()) return log;
    std::string why;
    auto text = engine::Storage::ReadFile(SaveLogger::FilePath(), 1u << 20, &why);
    if (!text) why = "the save log cannot be read (" + why + ")";
    else if (SaveLogger::FromJson(*text, log, why)) return log;
    if (readable) *readable = false;
    if (error) *error = why;
    return SaveLogJson{};
}

void Queue(std::string json) {
    engine::StorageWriter::OfRun().Replace(SaveLogger::FilePath(), std::move(json),
                                           [](const engine::StorageWriter::Result& r) {
                                               if (r.outcome == engine::ReplaceOutcome::NotReplaced)
                                                   engine::Log::Error("SaveLogger: the save log was not written: " + r.error);
                                           });
}
}  // namespace

std::string SaveLogger::FilePath() { return engine::E().Files().DataFile(kFileName); }

bool SaveLogger::CheckFile() { return engine::Storage::Exists(FilePath()); }

SaveLogJson SaveLogger::GetLog(bool* readable, std::string* error) {
    SaveLogMemory& m = Memory();
    if (m.loaded) {
        if (readable) *readable = true;
        return m.log;
    }
    return ReadFromDisk(readable, error);
}

bool SaveLogger::WriteLogFile(const SaveLogJson& log) {
    SaveLogMemory& m = Memory();
    m.log = log;
    m.loaded = true;
    Queue(ToJson(log));
    return true;
}

void SaveLogger::RecordToLog(const SaveLog& entry) {
    SaveLogMemory& m = Memory();
    if (!m.loaded) {
        bool readable = true;
        std::string error;
        m.log = ReadFromDisk(&readable, &error);
        // Keep a broken log for a look later and start a new one.
        if (!readable) {
            engine::Log::Error("SaveLogger: the save log is unreadable (" + error + "); a new one begins");
            SaveLoadLogic::KeepAside(kFileName);
        }
        m.loaded = true;
    }
    m.log.log.push_back(entry);
    if (m.log.log.size() > kMaxEntries)
        m.log.log.erase(m.log.log.begin(), m.log.log.begin() + static_cast<long>(m.log.log.size() - kMaxEntries));
    Queue(ToJson(m.log));
}
