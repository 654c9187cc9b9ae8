/*
 * Walks the line once from left to right with a single index, and at the start of each token
 * chooses between a comment, a quoted string and a bare token. Quoted strings have their escapes
 * resolved, while bare tokens are copied as written, with bracket depth deciding whether a space
 * ends them. The first mistake ends the scan with a message and no tokens.
 */
#include "scenario_tokenizer.h"

#include <cctype>

namespace {

// The cast is needed because std::isspace is undefined for negative values, which bytes of
// non-ASCII text can be where char is signed.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

engine::Result<std::vector<ScenarioToken>> tokenizeScenarioLine(const std::string& line) {
    std::vector<ScenarioToken> out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        ScenarioToken tok;
        if (line[i] == '"') {
            tok.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    tok.text += c;
                    continue;
                }
                // A backslash as the last character leaves `closed` false, so it is reported as an
                // unterminated string.
                if (i >= n) break;
                char e = line[i++];
                switch (e) {
                    case '"': tok.text += '"'; break;
                    case '\\': tok.text += '\\'; break;
                    case 'n': tok.text += '\n'; break;
                    case 't': tok.text += '\t'; break;
                    default: return engine::fail(std::string("unknown escape \\") + e + " in a quoted string");
                }
            }
            if (!closed) return engine::fail("unterminated string (a quoted string needs its closing \")");
            // `"a"b` is refused, but `"a"#note` is accepted and the comment begins on the next
            // pass.
            if (i < n && !isSpace(line[i]) && line[i] != '#')
                return engine::fail("a quoted string must be followed by a space");
            out.push_back(std::move(tok));
            continue;
        }
        // A bare token; brackets (and JSON strings inside them) may hold spaces.
        int depth = 0;
        bool inString = false;
        while (i < n) {
            char c = line[i];
            if (inString) {
                tok.text += c;
                ++i;
                // The escape stays as written for whoever parses the JSON later; taking both
                // characters together keeps `\"` from ending the string.
                if (c == '\\' && i < n) {
                    tok.text += line[i++];
                } else if (c == '"') {
                    inString = false;
                }
                continue;
            }
            if (depth == 0 && isSpace(c)) break;
            // Brackets inside a JSON string are not counted. Outside brackets a quote is an
            // ordinary character, so `a"b` is one token.
            if (c == '"' && depth > 0) inString = true;
            if (c == '[' || c == '{') ++depth;
            if (c == ']' || c == '}') {
                if (depth == 0) return engine::fail("unbalanced \"" + std::string(1, c) + "\" in \"" + tok.text + c + "\"");
                --depth;
            }
            tok.text += c;
            ++i;
        }
        if (inString || depth > 0) return engine::fail("unbalanced brackets in \"" + tok.text + "\"");
        out.push_back(std::move(tok));
    }
    return out;
}
