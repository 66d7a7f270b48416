/*
 * Keeps the list of recorded saves in memory for the run and rewrites the whole file through the
 * storage writer each time it changes. The first record brings in what is on disk; later ones
 * extend the copy in memory. Entries are held both as structs and as finished JSON text, and the
 * two lists must change together. A query made before the memory is filled reads the disk and
 * leaves the memory unfilled.
 */
#include "persistence/save_logger.h"

#include <deque>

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
    std::deque<std::string> texts;  // each entry's JSON, so a save only joins them

    void Set(SaveLogJson l) {
        log = std::move(l);
        texts.clear();
        for (const SaveLog& e : log.log) texts.push_back(SaveLogger::EntryJson(e));
        loaded = true;
    }
    std::string Json() const {
        // The 10 covers the opening {"log":[ (8 characters) and the closing ]} (2). Each entry
        // adds one for a comma, so two texts of 50 reserve 112 and fill 111.
        size_t size = 10;
        for (const std::string& t : texts) size += t.size() + 1;
        std::string out;
        out.reserve(size);
        out += "{\"log\":[";
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i) out += ',';
            out += texts[i];
        }
        out += "]}";
        return out;
    }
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
    // A missing file counts as readable and empty, so RecordToLog does not try to keep it aside.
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
    auto done = [](const engine::StorageWriter::Result& r) {
        if (r.outcome == engine::ReplaceOutcome::NotReplaced)
            engine::Log::Error("SaveLogger: the save log was not written: " + r.error);
    };
    engine::StorageWriter::OfRun().Replace(SaveLogger::FilePath(), std::move(json), done);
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
    m.Set(log);
    Queue(m.Json());
    return true;
}

void SaveLogger::RecordToLog(const SaveLog& entry) {
    SaveLogMemory& m = Memory();
    if (!m.loaded) {
        bool readable = true;
        std::string error;
        // Set runs even after a failed read, so the empty log counts as loaded and the next record
        // does not go back to the broken file.
        m.Set(ReadFromDisk(&readable, &error));
        // Keep a broken log for a look later and start a new one.
        if (!readable) {
            engine::Log::Error("SaveLogger: the save log is unreadable (" + error + "); a new one begins");
            SaveLoadLogic::KeepAside(kFileName);
        }
    }
    m.log.log.push_back(entry);
    m.texts.push_back(EntryJson(entry));
    // With 1000 entries held, the new one makes 1001 and the oldest goes from both lists. The loop
    // also trims a longer log read from disk.
    while (m.log.log.size() > kMaxEntries) {
        m.log.log.erase(m.log.log.begin());
        m.texts.pop_front();
    }
    Queue(m.Json());
}
