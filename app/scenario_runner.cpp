#include "scenario_runner.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

struct ParsedLine {
    SourceLine source;
    const ScenarioCommands::Entry* command = nullptr;
};

SourceLine makeSource(const std::string& file, int number, const std::string& text) {
    SourceLine s;
    s.file = file;
    s.line = number;
    s.text = text;
    return s;
}

/// Tokenises a line and finds its command; a message on failure, empty for a blank line too.
std::string parseLine(ParsedLine& p) {
    auto tokens = tokenizeScenarioLine(p.source.text);
    if (auto* err = std::get_if<std::string>(&tokens)) return *err;
    p.source.tokens = std::get<std::vector<ScenarioToken>>(tokens);
    if (p.source.tokens.empty()) return "";
    p.command = ScenarioCommands::find(p.source.tokens, p.source.nameTokens);
    if (!p.command) {
        std::string name = p.source.tokens[0].text;
        if (p.source.tokens.size() > 1) name += " " + p.source.tokens[1].text;
        return "unknown command \"" + name + "\" (see docs/scenarios.md)";
    }
    return "";
}

void run(ScenarioContext& ctx, const ParsedLine& p) {
    std::vector<std::string> args;
    for (size_t i = p.source.nameTokens; i < p.source.tokens.size(); ++i) args.push_back(p.source.tokens[i].text);
    try {
        p.command->handler(ctx, args, p.source);
    } catch (const std::exception& e) {
        ctx.error(p.source, std::string("command failed: ") + e.what());
    }
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::ostream& out, SessionOptions base) : out_(out), base_(std::move(base)) {}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out_ << path << ": error: cannot be read\n";
        return ScenarioResult{0, 1, 1};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& label) {
    // Read the whole script first: a mistake anywhere in it is reported before anything runs.
    std::vector<ParsedLine> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ParsedLine p{makeSource(label, number, raw), nullptr};
        std::string err = parseLine(p);
        if (!err.empty()) {
            out_ << p.source.where() << ": error: " << err << "\n";
            return ScenarioResult{0, 1, 1};
        }
        if (p.command) lines.push_back(std::move(p));
    }
    SessionOptions opts = base_;
    opts.savePath.clear();
    size_t first = 0;
    if (!lines.empty() && lines[0].command->name == "save") {
        const SourceLine& s = lines[0].source;
        if (s.tokens.size() != 2) {
            out_ << s.where() << ": error: usage: save PATH\n";
            return ScenarioResult{0, 1, 1};
        }
        opts.savePath = s.tokens[1].text;
        first = 1;
    }
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(opts);
    } catch (const std::exception& e) {
        out_ << label << ": error: " << e.what() << "\n";
        return ScenarioResult{0, 1, 1};
    }
    ScenarioContext ctx(*session, label, out_);
    for (size_t i = first; i < lines.size() && !ctx.aborted() && !ctx.stopRequested(); ++i) run(ctx, lines[i]);
    session->end();
    return ScenarioResult{ctx.passed(), ctx.failed() + ctx.errors(), ctx.errors()};
}

bool ScenarioRunner::runLine(ScenarioContext& ctx, const std::string& text, int lineNumber) {
    ParsedLine p{makeSource(ctx.file(), lineNumber, text), nullptr};
    std::string err = parseLine(p);
    if (!err.empty()) {
        ctx.error(p.source, err);
        return false;
    }
    if (!p.command) return true;
    const int before = ctx.errors();
    run(ctx, p);
    return ctx.errors() == before;
}
