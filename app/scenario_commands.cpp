#include "scenario_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>

#include "game_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

// ---------------------------------------------------------------- SourceLine

std::string SourceLine::where() const { return file + ":" + std::to_string(line); }

bool SourceLine::quoted(size_t i) const {
    size_t k = i + nameTokens;
    return k < tokens.size() && tokens[k].quoted;
}

// ---------------------------------------------------------------- ScenarioContext

ScenarioContext::ScenarioContext(GameSession& session, std::string file, std::ostream& out)
    : session_(session), file_(std::move(file)), out_(out) {}

ScenarioContext::~ScenarioContext() = default;

engine::Engine& ScenarioContext::engine() { return session_.engine(); }

std::string ScenarioContext::baseDir() const {
    if (file_.empty() || file_ == "stdin") return "";
    return std::filesystem::path(file_).parent_path().string();
}

void ScenarioContext::fail(const SourceLine& line, const std::string& expected, const std::string& actual) {
    ++failed_;
    out_ << line.where() << ": expected " << expected << ", actual " << actual << "\n";
}

void ScenarioContext::failText(const SourceLine& line, const std::string& message) {
    ++failed_;
    out_ << line.where() << ": " << message << "\n";
}

bool ScenarioContext::check(const SourceLine& line, bool ok, const std::string& expected, const std::string& actual) {
    if (ok)
        pass();
    else
        fail(line, expected, actual);
    return ok;
}

void ScenarioContext::error(const SourceLine& line, const std::string& message) {
    ++errors_;
    aborted_ = true;
    out_ << line.where() << ": error: " << message << "\n";
}

bool ScenarioContext::wantArgs(const SourceLine& line, const std::vector<std::string>& args, size_t min, size_t max,
                               const std::string& usage) {
    if (args.size() >= min && args.size() <= max) return true;
    error(line, "wrong number of arguments (" + std::to_string(args.size()) + "); usage: " + usage);
    return false;
}

std::optional<long long> ScenarioContext::integer(const SourceLine& line, const std::string& arg) {
    long long v = 0;
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
    if (ec != std::errc() || p != arg.data() + arg.size() || arg.empty()) {
        error(line, "expected an integer, found \"" + arg + "\"");
        return std::nullopt;
    }
    return v;
}

std::optional<int> ScenarioContext::int32(const SourceLine& line, const std::string& arg) {
    auto v = integer(line, arg);
    if (!v) return std::nullopt;
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        error(line, "\"" + arg + "\" does not fit a 32-bit integer");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<double> ScenarioContext::number(const SourceLine& line, const std::string& arg) {
    char* end = nullptr;
    double v = arg.empty() ? 0 : std::strtod(arg.c_str(), &end);
    if (arg.empty() || !end || *end != '\0' || !std::isfinite(v)) {
        error(line, "expected a number, found \"" + arg + "\"");
        return std::nullopt;
    }
    return v;
}

std::optional<bool> ScenarioContext::boolean(const SourceLine& line, const std::string& arg) {
    if (arg == "true") return true;
    if (arg == "false") return false;
    error(line, "expected true or false, found \"" + arg + "\"");
    return std::nullopt;
}

std::optional<bool> ScenarioContext::onOff(const SourceLine& line, const std::string& arg) {
    if (arg == "on") return true;
    if (arg == "off") return false;
    error(line, "expected on or off, found \"" + arg + "\"");
    return std::nullopt;
}

std::optional<nlohmann::json> ScenarioContext::json(const SourceLine& line, const std::vector<std::string>& args,
                                                    size_t index) {
    if (index >= args.size()) {
        error(line, "missing JSON value");
        return std::nullopt;
    }
    if (line.quoted(index)) return nlohmann::json(args[index]);
    try {
        return nlohmann::json::parse(args[index]);
    } catch (const nlohmann::json::exception&) {
        error(line, "bad JSON value " + args[index] + " (write text in double quotes)");
        return std::nullopt;
    }
}

engine::GameObject* ScenarioContext::object(const SourceLine& line, const std::string& path) {
    engine::GameObject* go = engine().findIncludingInactive(path);
    if (!go) failText(line, "no object at " + path);
    return go;
}

engine::Component* ScenarioContext::component(const SourceLine& line, engine::GameObject& go,
                                              const std::string& className) {
    for (auto& c : go.components())
        if (!c->isDestroyed() && engine::detail::classNameOf(*c) == className) return c.get();
    failText(line, "no " + className + " on " + go.path());
    return nullptr;
}

engine::Component& ScenarioContext::classWideHandle(const engine::ClassInfo& info) {
    auto& h = handles_[&info];
    if (!h) h = info.create();
    return *h;
}

// ---------------------------------------------------------------- registry

namespace {
bool gRegisteringBuiltins = false;
}

std::map<std::string, ScenarioCommands::Entry>& ScenarioCommands::table() {
    static std::map<std::string, Entry> t;
    return t;
}

void ScenarioCommands::ensureBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    gRegisteringBuiltins = true;
    registerBuiltinScenarioCommands();
    gRegisteringBuiltins = false;
}

void ScenarioCommands::add(const std::string& name, ScenarioHandler handler, std::string usage) {
    // A subsystem that registered a command of the same name before the built-ins keeps its own.
    if (gRegisteringBuiltins && table().count(name)) return;
    table()[name] = Entry{name, std::move(handler), usage.empty() ? name : std::move(usage)};
}

const ScenarioCommands::Entry* ScenarioCommands::find(const std::vector<ScenarioToken>& tokens, size_t& nameTokens) {
    ensureBuiltins();
    if (tokens.empty() || tokens[0].quoted) return nullptr;
    auto& t = table();
    if (tokens.size() >= 2 && !tokens[1].quoted) {
        auto it = t.find(tokens[0].text + " " + tokens[1].text);
        if (it != t.end()) {
            nameTokens = 2;
            return &it->second;
        }
    }
    auto it = t.find(tokens[0].text);
    if (it == t.end()) return nullptr;
    nameTokens = 1;
    return &it->second;
}

std::vector<const ScenarioCommands::Entry*> ScenarioCommands::all() {
    ensureBuiltins();
    std::vector<const Entry*> out;
    for (auto& [_, e] : table()) out.push_back(&e);
    return out;
}

// ---------------------------------------------------------------- JSON comparison

bool jsonNear(const nlohmann::json& expected, const nlohmann::json& actual) {
    if (expected.is_number() && actual.is_number()) {
        if (expected.is_number_float() || actual.is_number_float()) {
            double e = expected.get<double>(), a = actual.get<double>();
            return std::fabs(e - a) <= std::max(1e-4, 1e-6 * std::fabs(e));
        }
        return expected == actual;  // integers: exact (mixed signed/unsigned compare by value)
    }
    if (expected.type() != actual.type()) return false;
    if (expected.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!jsonNear(expected[i], actual[i])) return false;
        return true;
    }
    if (expected.is_object()) {
        if (expected.size() != actual.size()) return false;
        for (auto& [k, v] : expected.items())
            if (!actual.contains(k) || !jsonNear(v, actual[k])) return false;
        return true;
    }
    return expected == actual;
}

std::string jsonText(const nlohmann::json& j) {
    if (j.is_number_float()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", j.get<double>());
        return buf;
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) s += ",";
            s += jsonText(j[i]);
        }
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [k, v] : j.items()) {
            if (!first) s += ",";
            s += nlohmann::json(k).dump();
            s += ":";
            s += jsonText(v);
            first = false;
        }
        return s + "}";
    }
    return j.dump();
}
