#include "scenario_runner.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxIncludeDepth = 16;

struct ParsedLine {
    SourceLine source;
    const ScenarioCommand* command = nullptr;
};

SourceLine makeSource(const std::string& file, int number, const std::string& text) {
    SourceLine s;
    s.file = file;
    s.line = number;
    s.text = text;
    return s;
}

/// A mistake found while reading a script: the file and line it is on, and what is wrong there.
struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;

    /// "FILE:LINE: error: MESSAGE", as the runner prints it.
    std::string text() const { return file + ":" + std::to_string(line) + ": error: " + message; }
};

using ScriptStatus = engine::Result<void, ScriptError>;

ScriptStatus failAt(const SourceLine& where, std::string message) {
    return engine::fail(ScriptError{where.file, where.line, std::move(message)});
}

/// Tokenises a line and finds its command (none for a blank line); fails with the line's mistake.
engine::Status parseLine(const ScenarioCommands& commands, ParsedLine& p) {
    auto tokens = tokenizeScenarioLine(p.source.text);
    if (!tokens) return engine::fail(tokens.error());
    p.source.tokens = std::move(tokens).value();
    auto command = commands.resolve(p.source);
    if (!command) return engine::fail(command.error());
    p.command = *command;
    return engine::okStatus();
}

bool readWhole(const std::string& path, std::string& text) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

/// An included file is found next to the file that includes it.
std::string includePath(const std::string& includingFile, const std::string& name) {
    fs::path p(name);
    if (p.is_absolute()) return name;
    return (fs::path(includingFile).parent_path() / p).lexically_normal().string();
}

/// Reads script text into lines, with every `include FILE` replaced by the lines of that file (which
/// report their own file and line). `chain` holds the files being read, to refuse an include loop.
ScriptStatus readScript(const ScenarioCommands& commands, const std::string& label, const std::string& text,
                        std::vector<std::string>& chain, std::vector<ParsedLine>& lines) {
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ParsedLine p{makeSource(label, number, raw), nullptr};
        if (auto parsed = parseLine(commands, p); !parsed) return failAt(p.source, parsed.error());
        if (!p.command) continue;
        if (p.command->name == "save" && chain.size() > 1)
            return failAt(p.source, "save PATH belongs on the first line of the scenario, not in an included file");
        if (p.command->name != "include") {
            lines.push_back(std::move(p));
            continue;
        }
        const std::string path = includePath(label, p.source.tokens.back().text);
        std::error_code ec;
        const std::string canonical = fs::weakly_canonical(path, ec).string();
        for (auto& open : chain)
            if (open == canonical) return failAt(p.source, "include " + path + " includes itself");
        if (static_cast<int>(chain.size()) > kMaxIncludeDepth)
            return failAt(p.source, "includes nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
        std::string included;
        if (!readWhole(path, included)) return failAt(p.source, "include " + path + " cannot be read");
        chain.push_back(canonical);
        ScriptStatus read = readScript(commands, path, included, chain, lines);
        chain.pop_back();
        if (!read) return read;
    }
    return {};
}

void run(ScenarioContext& ctx, const ParsedLine& p) {
    const std::vector<std::string> args = p.source.args();
    try {
        p.command->run(ctx, args, p.source);
    } catch (const std::exception& e) {
        ctx.error(p.source, std::string("command failed: ") + e.what());
    }
    ctx.collectLoggedErrors(&p.source);
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::ostream& out, SessionOptions base, const ScenarioCommands& commands)
    : out_(out), base_(std::move(base)), commands_(commands) {}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
    std::string text;
    if (!readWhole(path, text)) {
        out_ << path << ": error: cannot be read\n";
        return ScenarioResult{0, 1, 1};
    }
    return runText(text, path);
}

ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& label) {
    // Read the whole script first: a mistake anywhere in it is reported before anything runs.
    std::vector<ParsedLine> lines;
    std::error_code ec;
    std::vector<std::string> chain{fs::weakly_canonical(label, ec).string()};
    if (ScriptStatus read = readScript(commands_, label, text, chain, lines); !read) {
        out_ << read.error().text() << "\n";
        return ScenarioResult{0, 1, 1};
    }
    SessionOptions opts = base_;
    opts.savePath.clear();
    size_t first = 0;
    if (!lines.empty() && lines[0].command->name == "save" && lines[0].source.file == label) {
        opts.savePath = lines[0].source.tokens[1].text;
        first = 1;
    }
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(opts);
    } catch (const std::exception& e) {
        out_ << label << ": error: " << e.what() << "\n";
        return ScenarioResult{0, 1, 1};
    }
    ScenarioContext ctx(*session, label, out_, commands_);
    ctx.collectLoggedErrors(nullptr);
    for (size_t i = first; i < lines.size() && !ctx.aborted() && !ctx.stopRequested(); ++i) run(ctx, lines[i]);
    session->end();
    ctx.collectLoggedErrors(nullptr);
    if (!ctx.aborted()) ctx.reportUnexpectedErrors();
    return ScenarioResult{ctx.passed(), ctx.failed() + ctx.errors(), ctx.errors()};
}

bool ScenarioRunner::runLine(ScenarioContext& ctx, const std::string& text, int lineNumber) {
    std::vector<ParsedLine> lines;
    std::vector<std::string> chain{ctx.file()};
    if (ScriptStatus read = readScript(ctx.commands(), ctx.file(), text, chain, lines); !read) {
        // A mistake on the line itself is reported at the caller's line number; one inside a file it
        // includes keeps that file's place.
        const ScriptError& e = read.error();
        const bool ownLine = e.file == ctx.file() && e.line == 1;
        ctx.error(makeSource(ctx.file(), lineNumber, text), ownLine ? e.message : e.text());
        return false;
    }
    const int before = ctx.errors();
    for (auto& p : lines) {
        if (p.source.file == ctx.file()) p.source.line = lineNumber;
        run(ctx, p);
        if (ctx.aborted() || ctx.stopRequested()) break;
    }
    return ctx.errors() == before;
}
