#include "platform/engine/json_document.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

/// Line and column of a byte offset, for syntax errors.
std::string lineColumn(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

/// Builds the document from the parser's events, refusing what breaks a bound. The parser itself keeps
/// no recursion of its own, so bounding the depth here also bounds every later walk of the tree.
class BoundedBuilder final : public nlohmann::json_sax<Json> {
public:
    BoundedBuilder(std::string_view text, const JsonLimits& limits) : text_(text), limits_(limits) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t&) override { return fail(pointer(), "binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        Frame& top = stack_.back();
        // A second value under the same key would silently replace the first.
        if (top.value->contains(k)) {
            top.key = k;
            return fail(pointer(), "duplicate key \"" + k + "\" (a key may appear once in an object)");
        }
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
        if (ex.id == 406)  // a number too large for a double
            return fail(pointer(), "number " + token + " is out of range (larger than a double can hold)");
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 23: syntax error ..."
        auto pos = what.find(": ");
        status_ = engine::fail(lineColumn(text_, position == 0 ? 0 : position - 1) + ": not valid JSON (" +
                               (pos == std::string::npos ? what : what.substr(pos + 2)) + ")");
        return false;
    }

    Json& result() { return root_; }
    /// Fails with the first problem met.
    const Status& status() const { return status_; }

private:
    struct Frame {
        Json* value;
        std::string key;  // objects: the key being read
    };

    /// Where the next value goes.
    Json* slot() {
        if (stack_.empty()) return &root_;
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            top.value->push_back(nullptr);
            return &top.value->back();
        }
        return &(*top.value)[top.key];
    }

    template <class V>
    bool put(V&& v) {
        *slot() = Json(std::forward<V>(v));
        return true;
    }

    bool open(Json empty) {
        if (stack_.size() >= limits_.maxDepth)
            return fail(pointer(), "nested too deep (at most " + std::to_string(limits_.maxDepth) +
                                       " levels of lists and objects)");
        Json* where = slot();
        *where = std::move(empty);
        stack_.push_back({where, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    /// The JSON pointer of the value being read.
    std::string pointer() const {
        std::string p;
        for (size_t i = 0; i < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            if (f.value->is_object()) {
                p += "/" + f.key;
            } else {
                // An open child is the list's last item; a value not yet added would be the next one.
                const size_t n = f.value->size();
                p += "/" + std::to_string(i + 1 < stack_.size() && n > 0 ? n - 1 : n);
            }
        }
        return p.empty() ? "/" : p;
    }

    bool fail(const std::string& where, const std::string& problem) {
        status_ = engine::fail(where + ": " + problem);
        return false;
    }

    std::string_view text_;
    const JsonLimits& limits_;
    Json root_;
    std::vector<Frame> stack_;
    Status status_;
};

}  // namespace

Result<Json> parseJsonDocument(std::string_view text, const std::string& label, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return fail(label + ": too large (" + std::to_string(text.size()) + " bytes; at most " +
               std::to_string(limits.maxBytes) + ")");
    BoundedBuilder builder(text, limits);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, /*strict=*/true);
    } catch (const Json::exception& e) {
        // The parser reports through the builder; anything it still throws is named, not let through.
        return fail(label + ": not valid JSON (" + e.what() + ")");
    }
    if (!ok || !builder.status())
        return fail(label + ": " + (builder.status() ? std::string("not valid JSON") : builder.status().error()));
    return std::move(builder.result());
}

Result<Json> readJsonDocument(const std::string& path, const JsonLimits& limits) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::directory) return fail(path + ": cannot be read: it is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status))
        return fail(path + ": cannot be read: it is not a regular file (a device, a pipe or a socket)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path + ": cannot be read");
    // Read one byte past the bound, so a file that grew since it was looked at is still caught.
    std::string text;
    std::vector<char> chunk(64 * 1024);
    while (text.size() <= limits.maxBytes && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        text.append(chunk.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return fail(path + ": cannot be read");
    if (text.size() > limits.maxBytes) {
        const auto size = fs::file_size(path, ec);
        return fail(path + ": too large (" + (ec ? "more than " + std::to_string(limits.maxBytes) : std::to_string(size)) +
               " bytes; a file may hold at most " + std::to_string(limits.maxBytes) + ")");
    }
    return parseJsonDocument(text, path, limits);
}

}  // namespace engine
