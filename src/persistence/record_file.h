#pragma once
// The machinery of the save's file form: codecs per type and one descriptor table per record
// (its members in the order of the file, each with its codec and its bounds). The writer, the
// reader, the report's JSON, the clean-up before a write and the range check all walk the
// same tables, so a member cannot be known to one and not the others. game_state_file.cpp
// holds the tables of the saved game; a record of its own needs only its table.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "persistence/game_state_check.h"
#include "platform/log.h"
#include "platform/xml_text.h"

namespace record_file {

using engine::XmlText::FormatFloat;
using nlohmann::ordered_json;
using pugi::xml_node;


constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the clean-up replaced, one line per value.
using Notes = std::vector<std::string>;

// Arrays in a save hold at most a few hundred items; this bounds what a hostile file can make us build.
constexpr size_t kMaxItems = 100000;

// ------------------------------------------------------------------ xml helpers

inline std::string Where(xml_node n) {
    std::string path;
    for (xml_node p = n; p && p.type() == pugi::node_element; p = p.parent())
        path = std::string(p.name()) + (path.empty() ? "" : "/" + path);
    return "<" + path + ">";
}

inline std::string Shown(const std::string& text) {
    return text.size() > 40 ? "\"" + text.substr(0, 40) + "...\"" : "\"" + text + "\"";
}

inline std::string Trimmed(const std::string& t) {
    size_t a = t.find_first_not_of(" \t\r\n"), b = t.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : t.substr(a, b - a + 1);
}

// The namespace a prefix stands for at `n`, empty when no declaration binds it.
inline std::string NamespaceOf(xml_node n, const std::string& prefix) {
    std::string decl = "xmlns:" + prefix;
    for (xml_node p = n; p; p = p.parent())
        if (pugi::xml_attribute a = p.attribute(decl.c_str())) return a.value();
    return "";
}

// An attribute of the schema-instance namespace ("nil", "type") under whatever prefix the file binds to it.
inline pugi::xml_attribute XsiAttribute(xml_node n, const char* local) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        std::string name = a.name();
        size_t colon = name.find(':');
        if (colon == std::string::npos || name.compare(colon + 1, std::string::npos, local) != 0) continue;
        std::string prefix = name.substr(0, colon);
        if (prefix == "xmlns") continue;
        std::string ns = NamespaceOf(n, prefix);
        if (ns == kXsiNamespace || (ns.empty() && prefix == "xsi")) return a;
    }
    return {};
}

inline bool IsNil(xml_node n) {
    pugi::xml_attribute a = XsiAttribute(n, "nil");
    return a && Trimmed(a.value()) == "true";
}

inline void AddNil(xml_node parent, const char* name) { parent.append_child(name).append_attribute("xsi:nil") = "true"; }

inline std::string TextOf(xml_node n) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) throw ReadError(Where(n) + " holds elements where a value belongs");
    return n.text().get();
}

// The items of an array element, whatever their names (a serializer names them by type).
template <typename F>
void ForItems(xml_node n, F&& each) {
    size_t count = 0;
    for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (++count > kMaxItems) throw ReadError(Where(n) + " holds more than " + std::to_string(kMaxItems) + " items");
        each(c);
    }
}

// ------------------------------------------------------------------ text XML 1.0 can carry

// Decodes one UTF-8 character at `i`; false for a byte that starts no valid character.
inline bool NextChar(const std::string& s, size_t& i, uint32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) return false;
    cp = n == 0 ? c : c & (0x3Fu >> n);
    for (int k = 1; k <= n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000)) return false;
    i += static_cast<size_t>(n) + 1;
    return true;
}

inline bool IsXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

inline bool IsXmlText(const std::string& s) {
    size_t i = 0;
    uint32_t cp = 0;
    while (i < s.size())
        if (!NextChar(s, i, cp) || !IsXmlChar(cp)) return false;
    return true;
}

// Each character XML cannot carry (or byte that is no UTF-8) becomes U+FFFD.
inline std::string AsXmlText(const std::string& s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        size_t start = i;
        uint32_t cp = 0;
        if (NextChar(s, i, cp) && IsXmlChar(cp)) {
            out.append(s, start, i - start);
        } else {
            if (i == start) ++i;
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

// ------------------------------------------------------------------ codecs
// A codec knows one type: whether a member of it is present (absent ones are left out),
// how it fills its element, how it reads it back, its JSON, and its clean-up (false when
// the value itself cannot be written and the member takes its constructor's value).

template <typename T, typename = void>
struct Codec;

struct IntCodec {
    static constexpr const char* kItem = "int";
    static bool Present(int) { return true; }
    static void Put(xml_node n, int v) { n.text().set(std::to_string(v).c_str()); }
    static void Get(xml_node n, int& v) {
        std::string t = TextOf(n);
        auto r = engine::XmlText::ParseInt(t);
        if (!r) throw ReadError(Where(n) + " holds " + Shown(t) + ", not a whole number in range");
        v = *r;
    }
    static ordered_json Json(int v) { return v; }
    static bool Dirty(int) { return false; }
    static bool Clean(int&, const std::string&, Notes&) { return true; }
};
template <>
struct Codec<int> : IntCodec {};

template <>
struct Codec<bool> {
    static constexpr const char* kItem = "boolean";
    static bool Present(bool) { return true; }
    static void Put(xml_node n, bool v) { n.text().set(v ? "true" : "false"); }
    static void Get(xml_node n, bool& v) {
        std::string t = TextOf(n);
        auto r = engine::XmlText::ParseBool(t);
        if (!r) throw ReadError(Where(n) + " holds " + Shown(t) + ", not true or false");
        v = *r;
    }
    static ordered_json Json(bool v) { return v; }
    static bool Dirty(bool) { return false; }
    static bool Clean(bool&, const std::string&, Notes&) { return true; }
};

template <>
struct Codec<float> {
    static constexpr const char* kItem = "float";
    static bool Present(float) { return true; }
    static void Put(xml_node n, float v) { n.text().set(FormatFloat(v).c_str()); }
    static void Get(xml_node n, float& v) {
        std::string t = TextOf(n);
        auto r = engine::XmlText::ParseFloat(t);
        if (!r) throw ReadError(Where(n) + " holds " + Shown(t) + ", not a number in range");
        v = *r;
    }
    // JSON has no infinities: they go as text, as in the save file.
    static ordered_json Json(float v) { return std::isfinite(v) ? ordered_json(v) : ordered_json(FormatFloat(v)); }
    static bool Dirty(float) { return false; }
    static bool Clean(float&, const std::string&, Notes&) { return true; }
};

template <>
struct Codec<std::string> {
    static bool Present(const std::string&) { return true; }
    static void Put(xml_node n, const std::string& v) {
        // A standard serializer refuses such text; a file holding it could not be read back by one.
        if (!IsXmlText(v)) throw WriteError(Where(n) + " holds characters an XML file cannot carry");
        if (!v.empty()) n.text().set(v.c_str());
    }
    static void Get(xml_node n, std::string& v) { v = TextOf(n); }
    static ordered_json Json(const std::string& v) { return IsXmlText(v) ? v : AsXmlText(v); }
    static bool Dirty(const std::string& v) { return !IsXmlText(v); }
    static bool Clean(std::string& v, const std::string& where, Notes& notes) {
        if (IsXmlText(v)) return true;
        v = AsXmlText(v);
        notes.push_back(where + ": characters an XML file cannot carry were replaced");
        return true;
    }
};

template <>
struct Codec<engine::DateTime> {
    static bool Present(const engine::DateTime&) { return true; }
    static void Put(xml_node n, const engine::DateTime& v) { n.text().set(v.ToRoundTrip().c_str()); }
    static void Get(xml_node n, engine::DateTime& v) {
        std::string t = TextOf(n);
        if (!engine::DateTime::TryParseRoundTrip(t, v)) throw ReadError(Where(n) + " holds " + Shown(t) + ", not a date and time");
    }
    static ordered_json Json(const engine::DateTime& v) { return v.ToRoundTrip(); }
    static bool Dirty(const engine::DateTime&) { return false; }
    static bool Clean(engine::DateTime&, const std::string&, Notes&) { return true; }
};

// An enumeration written by its names (`T` an enum or an int holding one).
template <typename T, const auto& Names>
struct EnumCodec {
    static constexpr int kCount = static_cast<int>(std::size(Names));
    static bool InRange(T v) { return static_cast<int>(v) >= 0 && static_cast<int>(v) < kCount; }
    static bool Present(T) { return true; }
    static void Put(xml_node n, T v) {
        // The serializer would write a number the reader of this form refuses.
        if (!InRange(v))
            throw WriteError(Where(n) + " holds " + std::to_string(static_cast<int>(v)) + ", which is none of its names");
        n.text().set(Names[static_cast<size_t>(v)]);
    }
    static void Get(xml_node n, T& v) {
        std::string t = Trimmed(TextOf(n));
        for (int i = 0; i < kCount; ++i)
            if (t == Names[static_cast<size_t>(i)]) {
                v = static_cast<T>(i);
                return;
            }
        if (auto r = engine::XmlText::ParseInt(t); r && *r >= 0 && *r < kCount) {
            v = static_cast<T>(*r);
            return;
        }
        throw ReadError(Where(n) + " holds " + Shown(t) + ", which is none of its names");
    }
    static ordered_json Json(T v) { return static_cast<int>(v); }
    static bool Dirty(T v) { return !InRange(v); }
    static bool Clean(T& v, const std::string& where, Notes& notes) {
        if (InRange(v)) return true;
        notes.push_back(where + ": " + std::to_string(static_cast<int>(v)) + " is none of its names");
        return false;
    }
};

// ---- records: one table each ----

template <typename R>
struct Field {
    const char* name;
    void (*write)(const R&, xml_node parent, const char* name);
    void (*read)(R&, xml_node element);
    void (*json)(const R&, ordered_json& object, const char* name);
    void (*clean)(R&, const std::string& where, Notes&);
    bool (*dirty)(const R&);  // holds what the clean-up would replace
    // Throws GameStateCheck::OutOfBounds when the member holds what the game cannot (empty: any
    // value is in bounds), then checks the records inside it against their own rows.
    std::function<void(const R&, const std::string& where)> check;
};

// The bounds of the records a codec holds (records, lists, optional and shared values have them).
template <typename C, typename T>
void CheckWith(const std::string& where, const T& v) {
    if constexpr (requires { C::Check(where, v); }) C::Check(where, v);
}

template <typename M>
struct MemberOf;
template <typename C, typename T>
struct MemberOf<T C::*> {
    using type = T;
};

// A member `M` of `R` (or of a base of `R`) under `name`, with the codec of its type or `C`,
// within `bound` (none: any value the file can hold).
template <typename R, auto M, typename C = Codec<typename MemberOf<decltype(M)>::type>>
Field<R> F(const char* name, GameStateCheck::Bound<typename MemberOf<decltype(M)>::type> bound = {}) {
    using T = typename MemberOf<decltype(M)>::type;
    return {
        name,
        [](const R& r, xml_node parent, const char* nm) {
            const T& v = r.*M;
            if (C::Present(v)) C::Put(parent.append_child(nm), v);
        },
        [](R& r, xml_node e) { C::Get(e, r.*M); },
        [](const R& r, ordered_json& j, const char* nm) { j[nm] = C::Json(r.*M); },
        [](R& r, const std::string& where, Notes& notes) {
            if (!C::Clean(r.*M, where, notes)) r.*M = R{}.*M;
        },
        [](const R& r) { return C::Dirty(r.*M); },
        [bound](const R& r, const std::string& where) {
            if (bound) bound(where, r.*M);
            CheckWith<C>(where, r.*M);
        },
    };
}

// A property with a getter and a setter (the reader goes through the setter).
template <typename R, int (R::*Get)() const, void (R::*Set)(int)>
Field<R> P(const char* name) {
    return {
        name,
        [](const R& r, xml_node parent, const char* nm) { IntCodec::Put(parent.append_child(nm), (r.*Get)()); },
        [](R& r, xml_node e) {
            int v = 0;
            IntCodec::Get(e, v);
            (r.*Set)(v);
        },
        [](const R& r, ordered_json& j, const char* nm) { j[nm] = (r.*Get)(); },
        [](R&, const std::string&, Notes&) {},
        [](const R&) { return false; },
        {},
    };
}

// The codec a member is read and written with: its type's own, unless a record's file
// names another for that member.
template <auto Member>
struct RowCodec {
    using type = Codec<typename MemberOf<decltype(Member)>::type>;
};

// One entry X(member, bound, link) of a members' list as its row of the table of `R` (in
// scope); the link is the app's and is not read here.
#define RECORD_FILE_ROW(member, bound, link) F<R, &R::member, RowCodec<&R::member>::type>(#member, bound),

template <typename R>
struct Table;  // static const std::vector<Field<R>>& Fields(); static constexpr const char* kItem

template <typename R>
concept HasTable = requires { Table<R>::Fields(); };

template <typename R>
void PutFields(xml_node n, const R& r) {
    for (const Field<R>& f : Table<R>::Fields()) f.write(r, n, f.name);
}
template <typename R>
void GetFields(xml_node n, R& r) {
    const auto& fields = Table<R>::Fields();
    for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const char* name = c.name();
        for (const Field<R>& f : fields)
            if (std::strcmp(f.name, name) == 0) {
                f.read(r, c);
                break;
            }
    }
}
template <typename R>
ordered_json JsonFields(const R& r) {
    ordered_json j = ordered_json::object();
    for (const Field<R>& f : Table<R>::Fields()) f.json(r, j, f.name);
    return j;
}
template <typename R>
bool DirtyFields(const R& r) {
    for (const Field<R>& f : Table<R>::Fields())
        if (f.dirty(r)) return true;
    return false;
}
template <typename R>
void CleanFields(R& r, const std::string& where, Notes& notes) {
    for (const Field<R>& f : Table<R>::Fields()) f.clean(r, where + "/" + f.name, notes);
}
// Every member within its row's bounds, in the order of the file; `where` names the record
// ("quest.Tasks[2]"), empty for the document's own.
template <typename R>
void CheckFields(const R& r, const std::string& where) {
    for (const Field<R>& f : Table<R>::Fields())
        if (f.check) f.check(r, where.empty() ? std::string(f.name) : where + "." + f.name);
}

template <HasTable R>
struct Codec<R> {
    static constexpr const char* kItem = Table<R>::kItem;
    static bool Present(const R&) { return true; }
    static void Put(xml_node n, const R& r) { PutFields(n, r); }
    static void Get(xml_node n, R& r) {
        r = R{};
        GetFields(n, r);
    }
    static ordered_json Json(const R& r) { return JsonFields(r); }
    static bool Dirty(const R& r) { return DirtyFields(r); }
    static bool Clean(R& r, const std::string& where, Notes& notes) {
        CleanFields(r, where, notes);
        return true;
    }
    static void Check(const std::string& where, const R& r) { CheckFields(r, where); }
};

// ---- polymorphic records (rewards, tasks): the kind goes in xsi:type ----

template <typename Base>
struct Kind {
    const char* name;
    bool writable;  // a kind the file form has no name for is only reported, never written
    bool (*is)(const Base&);
    std::shared_ptr<Base> (*make)();
    std::shared_ptr<Base> (*clone)(const Base&);
    void (*put)(xml_node, const Base&);
    void (*get)(xml_node, Base&);
    ordered_json (*json)(const Base&);
    void (*clean)(Base&, const std::string&, Notes&);
    bool (*dirty)(const Base&);
    void (*check)(const Base&, const std::string& where);
};

template <typename K, typename Base>
Kind<Base> MakeKind(const char* name, bool writable = true) {
    return {
        name,
        writable,
        [](const Base& b) { return dynamic_cast<const K*>(&b) != nullptr; },
        []() -> std::shared_ptr<Base> { return std::make_shared<K>(); },
        [](const Base& b) -> std::shared_ptr<Base> { return std::make_shared<K>(static_cast<const K&>(b)); },
        [](xml_node n, const Base& b) { PutFields(n, static_cast<const K&>(b)); },
        [](xml_node n, Base& b) { GetFields(n, static_cast<K&>(b)); },
        [](const Base& b) { return JsonFields(static_cast<const K&>(b)); },
        [](Base& b, const std::string& where, Notes& notes) { CleanFields(static_cast<K&>(b), where, notes); },
        [](const Base& b) { return DirtyFields(static_cast<const K&>(b)); },
        [](const Base& b, const std::string& where) { CheckFields(static_cast<const K&>(b), where); },
    };
}

template <typename Base>
struct Kinds;  // static const std::vector<Kind<Base>>& All(); kItem; kWhat

template <typename Base>
concept HasKinds = requires { Kinds<Base>::All(); };

template <typename Base>
const Kind<Base>* KindOf(const Base& b) {
    for (const Kind<Base>& k : Kinds<Base>::All())
        if (k.is(b)) return &k;
    return nullptr;
}

// ---- absent-able values: optional, shared records, shared polymorphic records ----

template <typename T>
struct Codec<std::optional<T>> {
    static constexpr const char* kItem = Codec<T>::kItem;
    static constexpr bool kNullable = true;
    static bool Present(const std::optional<T>& v) { return v.has_value(); }
    static void Put(xml_node n, const std::optional<T>& v) { Codec<T>::Put(n, *v); }
    static void Get(xml_node n, std::optional<T>& v) {
        if (IsNil(n)) {
            v.reset();
            return;
        }
        v.emplace();
        Codec<T>::Get(n, *v);
    }
    static ordered_json Json(const std::optional<T>& v) { return v ? Codec<T>::Json(*v) : ordered_json(nullptr); }
    static bool Dirty(const std::optional<T>& v) { return v && Codec<T>::Dirty(*v); }
    static bool Clean(std::optional<T>& v, const std::string& where, Notes& notes) {
        if (v && !Codec<T>::Clean(*v, where, notes)) v = T{};
        return true;
    }
    static void Check(const std::string& where, const std::optional<T>& v) {
        if (v) CheckWith<Codec<T>>(where, *v);
    }
};

template <HasTable R>
struct Codec<std::shared_ptr<R>> {
    static constexpr const char* kItem = Table<R>::kItem;
    static constexpr bool kNullable = true;
    static bool Present(const std::shared_ptr<R>& v) { return v != nullptr; }
    static void Put(xml_node n, const std::shared_ptr<R>& v) { PutFields(n, *v); }
    static void Get(xml_node n, std::shared_ptr<R>& v) {
        if (IsNil(n)) {
            v.reset();
            return;
        }
        v = std::make_shared<R>();
        GetFields(n, *v);
    }
    static ordered_json Json(const std::shared_ptr<R>& v) { return v ? JsonFields(*v) : ordered_json(nullptr); }
    static void Check(const std::string& where, const std::shared_ptr<R>& v) {
        if (v) CheckFields(*v, where);
    }
    // Records are shared between copies of the state: a repair goes into a copy of its own.
    static bool Dirty(const std::shared_ptr<R>& v) { return v && DirtyFields(*v); }
    static bool Clean(std::shared_ptr<R>& v, const std::string& where, Notes& notes) {
        if (!Dirty(v)) return true;
        R copy = *v;
        Notes found;
        CleanFields(copy, where, found);
        if (!found.empty()) {
            v = std::make_shared<R>(std::move(copy));
            notes.insert(notes.end(), found.begin(), found.end());
        }
        return true;
    }
};

// The kind an element's xsi:type names, as the file writes it ("" when it has none).
inline std::string KindName(xml_node n) {
    pugi::xml_attribute type = XsiAttribute(n, "type");
    return type ? Trimmed(type.value()) : "";
}

// The kind of the file an element is, or null when its xsi:type names none the file can hold.
template <HasKinds Base>
const Kind<Base>* ReadableKind(xml_node n) {
    std::string kind = KindName(n);
    for (const Kind<Base>& k : Kinds<Base>::All())
        if (k.writable && kind == k.name) return &k;
    return nullptr;
}

template <HasKinds Base>
struct Codec<std::shared_ptr<Base>> {
    static constexpr const char* kItem = Kinds<Base>::kItem;
    static constexpr bool kNullable = true;
    static bool Present(const std::shared_ptr<Base>& v) { return v != nullptr; }
    static void Put(xml_node n, const std::shared_ptr<Base>& v) {
        const Kind<Base>* k = KindOf(*v);
        if (!k || !k->writable)
            throw WriteError(std::string("a ") + Kinds<Base>::kWhat + " of the kind " + (k ? k->name : "unknown") +
                             " cannot be written to the save");
        n.append_attribute("xsi:type") = k->name;
        k->put(n, *v);
    }
    static void Get(xml_node n, std::shared_ptr<Base>& v) {
        if (IsNil(n)) {
            v.reset();
            return;
        }
        if (const Kind<Base>* k = ReadableKind<Base>(n)) {
            v = k->make();
            k->get(n, *v);
            return;
        }
        throw ReadError(Where(n) + " is a " + Kinds<Base>::kWhat + " of the unknown kind " + Shown(KindName(n)));
    }
    static ordered_json Json(const std::shared_ptr<Base>& v) {
        if (!v) return nullptr;
        const Kind<Base>* k = KindOf(*v);
        ordered_json j = {{"$type", k ? k->name : "unknown"}};
        if (k) j.update(k->json(*v));
        return j;
    }
    static bool Dirty(const std::shared_ptr<Base>& v) {
        const Kind<Base>* k = v ? KindOf(*v) : nullptr;
        return k && k->dirty(*v);
    }
    static void Check(const std::string& where, const std::shared_ptr<Base>& v) {
        if (const Kind<Base>* k = v ? KindOf(*v) : nullptr) k->check(*v, where);
    }
    static bool Clean(std::shared_ptr<Base>& v, const std::string& where, Notes& notes) {
        if (!Dirty(v)) return true;
        const Kind<Base>* k = KindOf(*v);
        std::shared_ptr<Base> copy = k->clone(*v);
        Notes found;
        k->clean(*copy, where, found);
        if (!found.empty()) {
            v = copy;
            notes.insert(notes.end(), found.begin(), found.end());
        }
        return true;
    }
};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

template <typename T, typename = void>
struct IsNullable : std::false_type {};
template <typename T>
struct IsNullable<T, std::void_t<decltype(Codec<T>::kNullable)>> : std::true_type {};

// ---- arrays and lists: one child per item, named after the item type ----

template <typename T, typename ItemCodec = Codec<T>>
struct ListCodec {
    static constexpr const char* kItem = "ArrayOfInt";  // the only array that stands as an item
    static bool Present(const std::vector<T>&) { return true; }
    static void Put(xml_node n, const std::vector<T>& v) {
        for (const auto& item : v) {
            const T& x = item;
            if (ItemCodec::Present(x)) ItemCodec::Put(n.append_child(ItemCodec::kItem), x);
            else AddNil(n, ItemCodec::kItem);
        }
    }
    static void Get(xml_node n, std::vector<T>& v) {
        v.clear();
        if (IsNil(n)) return;
        ForItems(n, [&](xml_node c) {
            T x{};
            // An absent inner list reads as an empty one; other absent items are the item codec's to judge.
            if (!IsVector<T>::value || IsNullable<T>::value || !IsNil(c)) ItemCodec::Get(c, x);
            v.push_back(std::move(x));
        });
    }
    static ordered_json Json(const std::vector<T>& v) {
        ordered_json a = ordered_json::array();
        for (const auto& item : v) a.push_back(ItemCodec::Json(static_cast<const T&>(item)));
        return a;
    }
    static bool Dirty(const std::vector<T>& v) {
        if constexpr (std::is_same_v<T, bool>) return false;
        else
            for (const T& x : v)
                if (ItemCodec::Dirty(x)) return true;
        return false;
    }
    // Records in the list (numbers and flags have their bounds on the list's row).
    static void Check(const std::string& where, const std::vector<T>& v) {
        if constexpr (!std::is_arithmetic_v<T>)
            for (size_t i = 0; i < v.size(); ++i) CheckWith<ItemCodec>(GameStateCheck::Indexed(where, i), v[i]);
    }
    static bool Clean(std::vector<T>& v, const std::string& where, Notes& notes) {
        if constexpr (!std::is_same_v<T, bool>)
            for (size_t i = 0; i < v.size(); ++i)
                if (ItemCodec::Dirty(v[i]) && !ItemCodec::Clean(v[i], where + "[" + std::to_string(i) + "]", notes))
                    v[i] = T{};
        return true;
    }
};
template <typename T>
struct Codec<std::vector<T>> : ListCodec<T> {};

// Whether a list item is one the reader leaves out: an entry of a kind the file cannot hold
// (an absent item is read as one).
template <HasKinds Base>
bool IsUnknownKind(xml_node item) {
    return !IsNil(item) && !ReadableKind<Base>(item);
}

// A list of polymorphic records in which an entry of an unknown kind is left out with a logged
// line and the rest is read (elsewhere such an entry refuses the whole file). For lists whose
// entries stand alone, as a quest's tasks and rewards do.
template <HasKinds Base>
struct SkipUnknownKindsCodec : ListCodec<std::shared_ptr<Base>> {
    using Item = Codec<std::shared_ptr<Base>>;
    static void Get(xml_node n, std::vector<std::shared_ptr<Base>>& v) {
        v.clear();
        if (IsNil(n)) return;
        size_t index = 0;
        ForItems(n, [&](xml_node c) {
            size_t at = index++;
            if (IsUnknownKind<Base>(c)) {
                engine::Log::Error(Where(n) + "[" + std::to_string(at) + "] is a " + Kinds<Base>::kWhat +
                                   " of the unknown kind " + Shown(KindName(c)) + "; left out, the rest is read");
                return;
            }
            std::shared_ptr<Base> x;
            Item::Get(c, x);
            v.push_back(std::move(x));
        });
    }
};


}  // namespace record_file
