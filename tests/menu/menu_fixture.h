#pragma once
// The shipped menu scene in a fresh engine, for tests of the menu controller and the shop classes.

#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "menu/main_menu_script.h"
#include "platform/components/audio/audio_source.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace menutest {

/// Absolute path of a shipped scene file.
inline std::string contentScene(const std::string& file) { return std::string(KICKSTAND_CONTENT_DIR) + "/scenes/" + file; }

class MenuTest : public testsupport::EngineTest {
protected:
    MenuTest() {
        std::vector<std::string> list{contentScene("menu.json")};
        for (int i = 1; i <= keys::kLevelCount; ++i) list.push_back(contentScene(i % 2 ? "level01.json" : "level02.json"));
        eng.setBuildList(list);
    }

    /// Loads the menu scene and runs its first frame (the controller's set-up).
    void openMenu() {
        ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(contentScene("menu.json"), 0)));
        menu = eng.findObjectOfType<MainMenuScript>(true);
        ASSERT_NE(menu, nullptr);
        frames(1);
    }

    bool active(const std::string& path) { return obj(path).activeSelf(); }
    int pref(const std::string& key) { return eng.prefs().getInt(key); }

    MainMenuScript* menu = nullptr;
};

}  // namespace menutest
