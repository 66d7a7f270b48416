#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Parses JSON from outside the program (files, reports). Refuses nesting deeper
// than `maxDepth` before any value is built, and invalid UTF-8; never throws.
bool ParseJsonLimited(const std::string& text, nlohmann::json& out, std::string& error, int maxDepth = 64);
bool ParseJsonLimited(const std::string& text, nlohmann::ordered_json& out, std::string& error, int maxDepth = 64);

// Dumps without throwing: invalid UTF-8 in strings is replaced.
std::string DumpJson(const nlohmann::json& value, int indent = -1);
std::string DumpJson(const nlohmann::ordered_json& value, int indent = -1);

}  // namespace engine
