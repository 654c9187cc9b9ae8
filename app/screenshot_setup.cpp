// Every launch writes the screenshots the game asks for (the developer's C key in the menu) as PNG
// files. A launch that keeps its saved data in memory only (scenario runs, tests, `run` without --save)
// puts them in the temporary folder, so a script pressing C never writes into the player's pictures.

#include "screenshot_setup.h"

#include <filesystem>
#include <system_error>

#include "game_session.h"
#include "platform/components/screenshot/png_screenshot.h"

namespace {

std::string screenshotDirectory(const GameSession& session) {
    const std::string& save = session.options().savePath;
    if (!save.empty() && save != ":memory:") return engine::defaultScreenshotDirectory();
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ((ec ? std::filesystem::path(".") : temp) / "kickstand-screenshots").string();
}

}  // namespace

void registerScreenshotSessionHook() {
    GameSession::addSetupHook([](GameSession& session) {
        engine::installPngScreenshots(session.engine(), screenshotDirectory(session));
    });
}
