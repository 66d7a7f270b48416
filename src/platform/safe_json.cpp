/*
 * Scans the text for bracket depth first and parses it second, with one template serving both the
 * plain and the ordered value type. A failure comes back as false with a message in `error`, which
 * a successful call leaves untouched.
 */
#include "platform/safe_json.h"

namespace engine {
namespace {

// Counts nesting before parsing: strings are skipped so brackets inside them do not count.
bool DepthWithin(const std::string& text, int maxDepth, std::string& error) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With `maxDepth` 2, [[1]] passes and a third open bracket is refused.
            if (++depth > maxDepth) {
                error = "nesting deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Surplus closers take the depth below zero; the parser rejects such text later.
            --depth;
        }
    }
    return true;
}

template <typename J>
bool Parse(const std::string& text, J& out, std::string& error, int maxDepth) {
    if (!DepthWithin(text, maxDepth, error)) return false;
    // The last argument turns exceptions off, so a syntax error leaves a discarded value in `out`.
    out = J::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return true;
}

}  // namespace

bool ParseJsonLimited(const std::string& text, nlohmann::json& out, std::string& error, int maxDepth) {
    return Parse(text, out, error, maxDepth);
}
bool ParseJsonLimited(const std::string& text, nlohmann::ordered_json& out, std::string& error, int maxDepth) {
    return Parse(text, out, error, maxDepth);
}

std::string DumpJson(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}
std::string DumpJson(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
