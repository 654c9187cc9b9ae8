/*
 * Ties one preference store to a succession of engines. The constructor opens the store and reads
 * the build list, then startEngine makes an engine on them and runs the setup hooks; relaunch
 * repeats that last step after ending the old engine. Scenes are loaded and frames run on the
 * current engine, so a reference to it does not survive a relaunch. Failures to read the list or
 * to save are kept as text for the caller to ask for.
 */
#include "game_session.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

/// Reads {"scenes": [file, ...]}; files are made absolute against `scenesDir`.
engine::Status readBuildList(const std::string& scenesDir, std::vector<std::string>& out) {
    const std::string path = (fs::path(scenesDir) / "build.json").string();
    std::ifstream in(path);
    if (!in) return engine::fail(path + ": cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return engine::fail(path + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return engine::fail(path + ": expected {\"scenes\": [file, ...]}");
    // Entries are added as they are checked, so a bad one leaves those before it in `out`; the
    // returned status, not the size, tells whether the list is complete.
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const auto& f = doc["scenes"][i];
        if (!f.is_string()) return engine::fail(path + ": /scenes/" + std::to_string(i) + ": expected a file name");
        out.push_back((fs::path(scenesDir) / f.get<std::string>()).string());
    }
    return engine::okStatus();
}

}  // namespace

std::vector<std::function<void(GameSession&)>>& GameSession::hooks() {
    // Made on first use, so a hook can be added at any time, even before main. Hooks run in the
    // order they were added.
    static std::vector<std::function<void(GameSession&)>> h;
    return h;
}

void GameSession::addSetupHook(std::function<void(GameSession&)> hook) { hooks().push_back(std::move(hook)); }

namespace {
// The preference store's reports (a skipped row, a commit to be retried) also go to the console, as
// they concern the player's saved data rather than the game.
void echoStoreReports(engine::Log& log) {
    log.addSink([](const engine::LogLine& l) {
        if (std::string_view(l.channel) == engine::PreferenceStore::kLogChannel) std::cerr << "kickstand: " << l.text << "\n";
    });
}
}  // namespace

GameSession::GameSession(SessionOptions options) : options_(std::move(options)), frameTime_(options_.frameTime) {
    echoStoreReports(prefs_.log());
    if (!options_.savePath.empty() && options_.savePath != ":memory:") {
        if (auto opened = prefs_.open(options_.savePath); !opened) {
            openMessage_ = opened.error();
            std::cerr << "kickstand: saved data: " << openMessage_ << "\n";
        }
    }
    // An unreadable list does not stop the session: loadFile still works, and loadScene returns
    // this error.
    if (auto read = readBuildList(scenesDir(), buildList_); !read) buildListError_ = read.error();
    startEngine();
}

GameSession::~GameSession() { end(); }

std::string GameSession::scenesDir() const { return (fs::path(options_.contentDir) / "scenes").string(); }

void GameSession::startEngine() {
    // The old engine goes first: engines must end in the reverse order of their start.
    engine_.reset();
    // The engine holds a pointer to the store. `prefs_` is declared before `engine_`, so it is
    // destroyed after it.
    engine_ = std::make_unique<engine::Engine>(&prefs_);
    echoStoreReports(engine_->log());
    engine_->setBuildList(buildList_);
    ended_ = false;
    // Run last, as a hook may use the engine through the session.
    for (auto& h : hooks()) h(*this);
}

void GameSession::setBuildList(const std::vector<std::string>& files) {
    buildList_.clear();
    for (auto& f : files) buildList_.push_back(fs::path(f).is_absolute() ? f : (fs::path(scenesDir()) / f).string());
    // A replaced list makes loadScene usable again after the file could not be read.
    buildListError_.clear();
    engine_->setBuildList(buildList_);
}

engine::Status GameSession::loadScene(int index) {
    if (!buildListError_.empty()) return engine::fail(buildListError_);
    if (index < 0 || index >= static_cast<int>(buildList_.size()))
        return engine::fail("scene " + std::to_string(index) + " is not in the build list (it has " +
                            std::to_string(buildList_.size()) + " scenes)");
    return engine_->loadSceneNow(buildList_[static_cast<size_t>(index)], index);
}

engine::Status GameSession::loadFile(const std::string& file, int index) { return engine_->loadSceneNow(file, index); }

int GameSession::runFrames(int count) {
    int run = 0;
    // A quit asked for during a frame ends the loop after that frame, which is still counted and
    // passed to `afterFrame`.
    for (; run < count && !quitRequested(); ++run) {
        engine_->frame(static_cast<float>(frameTime_));
        if (afterFrame) afterFrame(*this);
    }
    return run;
}

int GameSession::framesFor(double seconds) const {
    if (!(seconds > 0)) return 0;  // NaN too
    // Part of a frame counts as a whole one: at 1/60 s, 0.051 s is 3.06 frames and gives 4. The
    // small subtraction keeps a rounding error in the division from turning an exact 180 into 181.
    const double frames = std::ceil(seconds / frameTime_ - 1e-9);
    // Converting a double beyond int's range (or infinity) to int is undefined; cap it instead.
    return frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(frames);
}

void GameSession::relaunch() {
    end();
    startEngine();
}

void GameSession::end() {
    // The destructor calls this too, so an engine that was already ended is not shut down again.
    if (ended_ || !engine_) return;
    ended_ = true;
    const engine::Status saved = engine_->shutdown();
    saveError_ = saved ? std::string() : saved.error();
}
