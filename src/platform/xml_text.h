#pragma once
#include <optional>
#include <string>

#include <pugixml.hpp>

namespace engine {

// Text forms of values in the game's XML files, as a standard serializer of
// public fields writes them, and checked readers that refuse what is not a value.
namespace XmlText {
std::string FormatFloat(float v);  // shortest round-trip, "1E-05", "INF", "-INF", "NaN"
std::string FormatInt(long long v);
inline std::string FormatBool(bool v) { return v ? "true" : "false"; }

std::optional<float> ParseFloat(const std::string& text);
std::optional<int> ParseInt(const std::string& text);  // refuses what does not fit in 32 bits
std::optional<bool> ParseBool(const std::string& text);
bool IsValidUtf8(const std::string& text);

// A document with the declaration (version 1.0, encoding utf-8) and a root element
// carrying the xsi and xsd namespace declarations.
pugi::xml_node NewDocument(pugi::xml_document& doc, const char* rootName);
// Two-blank indentation, one element per line, no byte-order mark.
std::string Write(const pugi::xml_document& doc);
// Parses with a byte-order mark or without; refuses deep nesting, DOCTYPE and invalid UTF-8.
bool Parse(const std::string& text, pugi::xml_document& doc, std::string& error, int maxDepth = 64);
}  // namespace XmlText

}  // namespace engine
