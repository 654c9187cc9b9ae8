/*
 * Keeps the class descriptions and finds them by name or by C++ type, and converts JSON into
 * operation arguments. The name map owns each description, while the type map points at the same
 * object. Conversion is strict because the callables made by ClassBuilder::op read the argument
 * with std::get, which throws when the variant holds another type.
 */
#include "platform/engine/registry.h"

#include <limits>

namespace engine {

Registry& Registry::global() {
    static Registry r;
    return r;
}

bool Registry::insert(std::unique_ptr<ClassInfo> info) {
    // Taken before the move below, which leaves info null. add has already turned away a known
    // name, so no description that the type map points to is replaced.
    ClassInfo* raw = info.get();
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(info);
    return true;
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(const std::type_info& t) const {
    auto it = byType_.find(std::type_index(t));
    return it == byType_.end() ? nullptr : it->second;
}

void Registry::runLaunchResets() const {
    // Runs in the order the resets were added.
    for (auto& f : launchResets_) f();
}

std::vector<std::string> Registry::classNames() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
    // If two fields share a name, the first registered wins; for operations the later one replaces
    // the earlier.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(const std::string& n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
}

const char* opArgTypeName(OpArgType t) {
    switch (t) {
        case OpArgType::None: return "no argument";
        case OpArgType::Int: return "an int";
        case OpArgType::Float: return "a float";
        case OpArgType::Bool: return "a bool";
        case OpArgType::String: return "a string";
    }
    return "?";
}

std::optional<OpArg> opArgFromJson(const Json& j, OpArgType t) {
    switch (t) {
        case OpArgType::None:
            // An engaged but empty OpArg means a valid call without argument; nullopt means a
            // mismatch.
            if (j.is_null()) return OpArg{};
            return std::nullopt;
        case OpArgType::Int:
            // A number written as 3.0 is a float to the parser and is refused here.
            if (j.is_number_integer()) {
                // For instance, 18446744073709551615 would become -1 and pass the range check
                // below.
                if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                    return std::nullopt;  // would wrap when read as int64_t
                auto v = j.get<int64_t>();
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
                return OpArg{static_cast<int>(v)};
            }
            return std::nullopt;
        case OpArgType::Float:
            if (isFloatNumber(j)) return OpArg{static_cast<float>(j.get<double>())};
            return std::nullopt;
        case OpArgType::Bool:
            if (j.is_boolean()) return OpArg{j.get<bool>()};
            return std::nullopt;
        case OpArgType::String:
            if (j.is_string()) return OpArg{j.get<std::string>()};
            return std::nullopt;
    }
    return std::nullopt;
}

namespace detail {
const ClassInfo* classInfoFor(const std::type_info& t) { return Registry::global().find(t); }
}  // namespace detail

}  // namespace engine
