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

/// Tokenises a line and finds its command; a message on failure, empty for a blank line too.
std::string parseLine(const ScenarioCommands& commands, ParsedLine& p) {
    auto tokens = tokenizeScenarioLine(p.source.text);
    if (!tokens) return tokens.error();
    p.source.tokens = std::move(tokens).value();
    std::string message;
    p.command = commands.resolve(p.source, message);
    return message;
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
std::string readScript(const ScenarioCommands& commands, const std::string& label, const std::string& text,
                       std::vector<std::string>& chain, std::vector<ParsedLine>& lines) {
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ParsedLine p{makeSource(label, number, raw), nullptr};
        if (std::string err = parseLine(commands, p); !err.empty()) return p.source.where() + ": error: " + err;
        if (!p.command) continue;
        if (p.command->name == "save" && chain.size() > 1)
            return p.source.where() + ": error: save PATH belongs on the first line of the scenario, not in an included file";
        if (p.command->name != "include") {
            lines.push_back(std::move(p));
            continue;
        }
        const std::string path = includePath(label, p.source.tokens.back().text);
        std::error_code ec;
        const std::string canonical = fs::weakly_canonical(path, ec).string();
        for (auto& open : chain)
            if (open == canonical) return p.source.where() + ": error: include " + path + " includes itself";
        if (static_cast<int>(chain.size()) > kMaxIncludeDepth)
            return p.source.where() + ": error: includes nested more than " + std::to_string(kMaxIncludeDepth) + " deep";
        std::string included;
        if (!readWhole(path, included)) return p.source.where() + ": error: include " + path + " cannot be read";
        chain.push_back(canonical);
        std::string err = readScript(commands, path, included, chain, lines);
        chain.pop_back();
        if (!err.empty()) return err;
    }
    return "";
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
    if (std::string err = readScript(commands_, label, text, chain, lines); !err.empty()) {
        out_ << err << "\n";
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
    if (std::string err = readScript(ctx.commands(), ctx.file(), text, chain, lines); !err.empty()) {
        // The line number of a one-line text is its own; report it as the caller numbers it.
        const std::string prefix = ctx.file() + ":1: error: ";
        SourceLine where = makeSource(ctx.file(), lineNumber, text);
        ctx.error(where, err.rfind(prefix, 0) == 0 ? err.substr(prefix.size()) : err);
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
