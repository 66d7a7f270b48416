#pragma once
#include <string>
#include <vector>

// One save written: when and to which file.
struct SaveLog {
    std::string saveDate;  // local date-time, general text
    std::string path;      // "save.txt" or "reserveSave.txt"
};

struct SaveLogJson {
    std::vector<SaveLog> log;
};

// "savesLog.txt": the compact JSON of every save written, in order.
// The file is read once a run; from then on the log lives in memory and every entry
// rewrites the file from there, through the storage writer.
class SaveLogger {
public:
    static inline const char* kFileName = "savesLog.txt";
    // The log keeps its newest entries only, so it never grows without end.
    static constexpr size_t kMaxEntries = 1000;

    static void RecordToLog(const SaveLog& entry);
    // The log, or an empty one when there is no file. `readable` (when given) is false
    // when a file exists but is not a save log. Once this run has written the log, its
    // copy in memory (the file may still be on its way to the disk).
    static SaveLogJson GetLog(bool* readable = nullptr, std::string* error = nullptr);
    static bool CheckFile();
    // Queues the whole log for writing; false when it cannot be written at all.
    static bool WriteLogFile(const SaveLogJson& log);

    static std::string ToJson(const SaveLogJson& log);
    // One entry's object, as it stands in the log's text.
    static std::string EntryJson(const SaveLog& entry);
    static bool FromJson(const std::string& text, SaveLogJson& out, std::string& error);
    static std::string FilePath();
};
