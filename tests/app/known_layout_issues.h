#pragma once
// The layout faults today's views still have, found by the layout check and left for the
// views' own fixes. The screen tests pass over these and fail on anything else; empty the
// list as the views are mended (a `*` stands for one name in a path).
#include <string>
#include <vector>

#include "platform/layout_check.h"

namespace layout_known {

struct Known {
    engine::LayoutIssue::Kind kind;
    const char* path;  // the widget reported, and everything under it
    const char* why;
};

using K = engine::LayoutIssue::Kind;

inline const std::vector<Known> kKnownLayoutIssues = {
    {K::DrawnOverCover, "MainScene/fireworks", "the level-up fireworks come to the front over the survivors' screen"},
};

// `pattern` matches `path` or a widget under it; `*` matches one name.
inline bool PathMatches(const std::string& pattern, const std::string& path) {
    size_t p = 0, s = 0;
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            ++p;
            while (s < path.size() && path[s] != '/') ++s;
        } else {
            if (s >= path.size() || path[s] != pattern[p]) return false;
            ++p;
            ++s;
        }
    }
    return s == path.size() || path[s] == '/';
}

inline bool IsKnown(const engine::LayoutIssue& issue) {
    for (const Known& k : kKnownLayoutIssues)
        if (k.kind == issue.kind && PathMatches(k.path, issue.path)) return true;
    return false;
}

// The alphabet a screen in `language` writes its captions in.
inline engine::Script AlphabetOf(const std::string& language) {
    return language == "ru" ? engine::Script::Cyrillic : engine::Script::Latin;
}

}  // namespace layout_known
