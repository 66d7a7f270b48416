#pragma once
#include <map>
#include <string>

// The localization file: {"items":[{"key":..., "value":...}, ...]}.
namespace LocalizationFile {
// Adds every entry to the table in file order. A broken entry is skipped and a
// repeated key keeps its first text; false (with `error`) on any such problem.
bool Parse(const std::string& json, std::map<std::string, std::string>& table, std::string& error);
}  // namespace LocalizationFile
