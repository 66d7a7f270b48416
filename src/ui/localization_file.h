#pragma once
#include <cstddef>
#include <map>
#include <string>

// The localization file: {"items":[{"key":..., "value":...}, ...]}.
namespace LocalizationFile {
// Far beyond the shipped tables (tens of KB); a larger file is refused before it is parsed,
// as parsing takes many times its size in memory.
inline constexpr size_t kMaxFileBytes = 1u << 20;
// Adds every entry to the table in file order. A broken entry is skipped and a
// repeated key keeps its first text; false (with `error`) on any such problem. A text
// over kMaxFileBytes adds nothing.
bool Parse(const std::string& json, std::map<std::string, std::string>& table, std::string& error);
}  // namespace LocalizationFile
