/*
 * Turns JSON values into typed fields and writes object and component references back as path
 * strings. Each reader here checks the JSON first and assigns the field only once the value has
 * passed, so a rejected value leaves the field as it was. Plain values are set at once, while an
 * object reference goes through the LoadContext, which may fill the field later. Vectors and
 * colour lists share one array reader, whose range check also serves single floats. After a
 * hierarchy is copied, remap points handles at the copies.
 */
#include "platform/engine/field_codec.h"

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

// The article is part of the text because callers append it straight after "found ". Both integer
// kinds read the same, so a message does not depend on the sign of the number.
std::string jsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        default: return "a value";
    }
}

// Accepts only numbers stored as integers: 3 passes, 3.0 is refused as "a number". 2147483648 is
// stored unsigned and stops at the first range check; -2147483649 is signed and stops at the
// second.
Status FieldCodec<int>::read(const nlohmann::json& j, int& v, LoadContext&) {
    if (j.is_number_integer()) {
        // A huge unsigned value would wrap when read as int64_t.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return fail("integer out of range");
        auto x = j.get<int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            return fail("integer out of range");
        v = static_cast<int>(x);
        return {};
    }
    return fail("expected an int, found " + jsonTypeName(j));
}

Status FieldCodec<float>::read(const nlohmann::json& j, float& v, LoadContext&) {
    if (!j.is_number()) return fail("expected a float, found " + jsonTypeName(j));
    // Must come before the cast below: 1e39 is a valid double but lies beyond the largest float.
    if (!isFloatNumber(j)) return fail("expected a finite float");
    double d = j.get<double>();
    v = static_cast<float>(d);
    return {};
}

Status FieldCodec<double>::read(const nlohmann::json& j, double& v, LoadContext&) {
    if (!j.is_number()) return fail("expected a number, found " + jsonTypeName(j));
    v = j.get<double>();
    return {};
}

Status FieldCodec<bool>::read(const nlohmann::json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) return fail("expected true or false, found " + jsonTypeName(j));
    v = j.get<bool>();
    return {};
}

Status FieldCodec<std::string>::read(const nlohmann::json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return fail("expected a string, found " + jsonTypeName(j));
    v = j.get<std::string>();
    return {};
}

bool isFloatNumber(const nlohmann::json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Fills `out`, which must have room for maxN floats. Items past the end of a shorter list are not
// written, so the caller's initial values act as defaults; a failure part way leaves earlier items
// written, which is why callers pass a local array.
static Status readFloats(const nlohmann::json& j, float* out, size_t minN, size_t maxN, const char* what) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN)
        return fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
    for (size_t i = 0; i < j.size(); ++i) {
        if (!isFloatNumber(j[i]))
            return fail(std::string("expected ") + what + ": item " + std::to_string(i) +
                        " is not a number a float can hold");
        out[i] = j[i].get<float>();
    }
    return {};
}

Status FieldCodec<Vector2>::read(const nlohmann::json& j, Vector2& v, LoadContext&) {
    float f[2] = {0, 0};
    if (auto s = readFloats(j, f, 2, 2, "[x, y]"); !s) return s;
    v = {f[0], f[1]};
    return {};
}

Status FieldCodec<Vector3>::read(const nlohmann::json& j, Vector3& v, LoadContext&) {
    float f[3] = {0, 0, 0};
    if (auto s = readFloats(j, f, 3, 3, "[x, y, z]"); !s) return s;
    v = {f[0], f[1], f[2]};
    return {};
}

namespace {
// The value 0 to 15 of one hex digit in either case, or -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Status FieldCodec<Color>::read(const nlohmann::json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Alpha starts at 1, so the six-digit form gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        // Digit by digit: strtol would take a sign, spaces or "0x" as part of a number.
        for (size_t i = 1; i + 1 < s.size(); i += 2) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return fail("bad hex digits in colour \"" + s + "\"");
            // i runs 1, 3, 5 (and 7), so i / 2 gives channels 0 to 3. "#FF8000" becomes 255/255 =
            // 1, 128/255 = about 0.502 and 0, with alpha left at 1.
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {c[0], c[1], c[2], c[3]};
        return {};
    }
    float f[4] = {1, 1, 1, 1};
    if (auto s = readFloats(j, f, 3, 4, "[r, g, b] or [r, g, b, a]"); !s) return s;
    // The reading-file test sits in the loop condition, so outside a scene file no item is checked
    // and [2, 0, 0] is accepted. The hex form needs no such check, as two digits cannot exceed
    // 255.
    for (size_t i = 0; ctx.readingFile() && i < j.size(); ++i)
        if (!(f[i] >= 0.0f && f[i] <= 1.0f))
            return fail("expected [r, g, b] or [r, g, b, a] in 0..1: item " + std::to_string(i) + " is " +
                        j[i].dump() + ", outside 0..1");
    v = {f[0], f[1], f[2], f[3]};
    return {};
}

Status FieldCodec<Ref<GameObject>>::read(const nlohmann::json& j, Ref<GameObject>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = Ref<GameObject>();
        return {};
    }
    if (!j.is_string()) return fail("expected an object path, found " + jsonTypeName(j));
    // The callback keeps a reference to the field and may run after this function returns, so the
    // field must not move or be freed before then. Success here means only that the request was
    // handed over.
    ctx.resolveObject(j.get<std::string>(), [&v](GameObject* go) -> Status {
        v = Ref<GameObject>(go);
        return {};
    });
    return {};
}

nlohmann::json FieldCodec<Ref<GameObject>>::write(const Ref<GameObject>& v) {
    GameObject* g = v.get();
    if (!g) return nullptr;
    // Appended rather than "/" + path: GCC 12 warns (-Wrestrict, wrongly) about the prepend at -O3.
    std::string out(g->isLive() ? "/" : "@");
    out += g->path();
    return out;
}

// A handle to an object outside the copied hierarchy is not in the table and keeps its target.
void FieldCodec<Ref<GameObject>>::remap(Ref<GameObject>& v, const RemapTable& m) {
    auto it = m.objects.find(v.get());
    if (it != m.objects.end()) v = Ref<GameObject>(it->second);
}

namespace detail {
// Splits at the last colon, so "/A:B:Door" gives "/A:B" and "Door". Without a colon the class is
// empty, which the component reader takes as any class that fits the field.
std::pair<std::string, std::string> splitComponentPath(const std::string& s) {
    auto colon = s.rfind(':');
    if (colon == std::string::npos) return {s, ""};
    return {s.substr(0, colon), s.substr(colon + 1)};
}

std::string classNameOf(const Component& c) { return c.classInfo() ? c.classInfo()->name : "Component"; }

bool isClassOrDerived(const Component& c, const std::string& className) { return classNameOf(c) == className; }

// The class name is always written, so a colon inside an object name does not become the separator
// when the path is read back.
nlohmann::json componentRefJson(const Component* c) {
    if (!c) return nullptr;
    const GameObject& g = c->gameObject();
    std::string out(g.isLive() ? "/" : "@");
    out += g.path();
    out += ":";
    out += classNameOf(*c);
    return out;
}
}  // namespace detail

Status FieldCodec<AudioClipRef>::read(const nlohmann::json& j, AudioClipRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return {};
    }
    if (!j.is_string()) return fail("expected a clip name, found " + jsonTypeName(j));
    // The clip is looked up by name during the read itself, with no callback as for object paths,
    // so the engine's audio system must be usable by then.
    v = ctx.engine().audio().clip(j.get<std::string>());
    return {};
}

}  // namespace engine
