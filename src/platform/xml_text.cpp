/*
 * Converts numbers and booleans to and from their XML text, and builds, writes and loads pugixml
 * documents. The readers trim blanks and then demand that the whole text is the value, returning
 * nullopt otherwise. Loading checks the raw text for encoding, nesting and DOCTYPE before pugixml
 * builds a tree, and then measures the finished tree. Nothing here keeps state between calls.
 */
#include "platform/xml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace engine::XmlText {

std::string FormatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    // Shortest digits that read back to the same float, in scientific form first.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    auto e = sci.find('e');
    std::string mantissa = sci.substr(0, e);
    // For 150 the scientific form is "1.5e+02": digits "15" and exponent 2. The branches below
    // only decide where the point and the filling zeros go.
    int exponent = std::atoi(sci.c_str() + e + 1);
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    std::string out;
    // As the serializer's general form of a float: scientific below 1E-04 and from the
    // seventh power of ten up (or beyond the digits there are), so 0.00001 is "1E-05".
    if (exponent < -4 || exponent >= std::max<int>(static_cast<int>(digits.size()), 7)) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ex;
    } else if (exponent < 0) {
        // 0.00015 has digits "15" and exponent -4, so three zeros stand between the point and the
        // digits.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // 1234.5 has exponent 3, so 4 of its digits stand before the point; 150 needs 3 places for
        // 2 digits and is filled up with one zero.
        size_t intLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0');
        } else {
            out = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    }
    return negative ? "-" + out : out;
}

std::string FormatInt(long long v) { return std::to_string(v); }

static std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

std::optional<float> ParseFloat(const std::string& raw) {
    std::string t = Trim(raw);
    if (t == "INF" || t == "Infinity") return INFINITY;
    if (t == "-INF" || t == "-Infinity") return -INFINITY;
    if (t == "NaN") return NAN;
    if (t.empty()) return std::nullopt;
    const char* b = t.c_str();
    // std::from_chars takes no leading plus, so it is stepped over.
    if (*b == '+') ++b;
    float v = 0;
    auto [p, ec] = std::from_chars(b, t.c_str() + t.size(), v);
    // Leftover characters ("1.5x") and values outside the float range ("1e50") are both refused.
    if (ec != std::errc() || p != t.c_str() + t.size()) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(const std::string& raw) {
    std::string t = Trim(raw);
    if (t.empty()) return std::nullopt;
    const char* b = t.c_str();
    if (*b == '+') ++b;
    int v = 0;
    auto [p, ec] = std::from_chars(b, t.c_str() + t.size(), v);
    if (ec != std::errc() || p != t.c_str() + t.size()) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(const std::string& raw) {
    std::string t = Trim(raw);
    // The comparison is case-sensitive, so "True" is refused.
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces; -1 marks a byte that
        // cannot lead.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) return false;
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for n of 1, 2 or 3. C3 A9 gives
        // 3, then 3 * 64 + 41 = 233.
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms (C0 80 for 0), values past the Unicode range and surrogate
        // halves.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

// The declaration must be appended before the root, since nodes are written in their order. The
// returned handle is valid only while doc lives.
pugi::xml_node NewDocument(pugi::xml_document& doc, const char* rootName) {
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child(rootName);
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    return root;
}

std::string Write(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string s = out.str();
    // A serializer of public fields writes no newline after the root's closing tag.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// Gives the depth of the deepest node found, counting the starting node as depth. It descends no
// further once past limit, which bounds the recursion on a deep tree.
static int MaxDepth(pugi::xml_node node, int depth, int limit) {
    if (depth > limit) return depth;
    int deepest = depth;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        deepest = std::max(deepest, MaxDepth(c, depth + 1, limit));
        if (deepest > limit) break;
    }
    return deepest;
}

// error is written only on failure. The checks on the raw text leave doc as it was; from
// load_buffer on, its former content is gone.
bool Parse(const std::string& raw, pugi::xml_document& doc, std::string& error, int maxDepth) {
    std::string text = raw;
    // With the mark removed, the byte offset in a parse error counts from the first byte after it.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.erase(0, 3);
    if (!IsValidUtf8(text)) {
        error = "the file is not valid UTF-8";
        return false;
    }
    // Count nesting on the raw text first, so a hostile file cannot build a deep tree.
    int depth = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '<') continue;
        char n = text[i + 1];
        if (n == '/') --depth;
        else if (n != '?' && n != '!') {
            size_t close = text.find('>', i);
            if (close == std::string::npos) break;
            // A self-closing tag opens no level, so it is not counted, as no closing tag would
            // take the level back.
            if (text[close - 1] != '/' && ++depth > maxDepth) {
                error = "elements nested deeper than " + std::to_string(maxDepth) + " levels";
                return false;
            }
            i = close;
        }
    }
    // The default parsing of pugixml skips a DOCTYPE without an error, so it has to be looked for
    // in the text.
    if (text.find("<!DOCTYPE") != std::string::npos) {
        error = "the file declares a DOCTYPE";
        return false;
    }
    pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        error = std::string("not readable XML: ") + r.description() + " at byte " + std::to_string(r.offset);
        return false;
    }
    // The document node is depth 0 and text is a node too: with maxDepth 64, text inside an
    // element at level 64 sits at 65 and passes, while 66 is refused.
    if (MaxDepth(doc, 0, maxDepth + 1) > maxDepth + 1) {
        error = "elements nested too deep";
        return false;
    }
    return true;
}

}  // namespace engine::XmlText
