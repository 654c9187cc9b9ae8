// The reminder notification: one package call with fixed arguments on the first frame of its scene.

#include "ads/custom_notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/components/notify/local_notifications.h"
#include "platform/services/preference_store.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Loads the same fixture scene twice against a save file on disk, running frames after each load,
// and reads back both the engine's log and the schedule file that belongs to that store. The log
// counts how often scheduling ran, while the file shows what is left scheduled.
TEST(CustomNotifications, SchedulesReminderOneWithTheSceneValuesOnEachStartOfItsScene) {
    std::string dir = (fs::temp_directory_path() / "kickstand-reminder-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    {
        engine::PreferenceStore store;
        ASSERT_TRUE(store.open((fs::path(dir) / "save.db").string()).ok());
        // The engine is given a pointer to the store, so the store is declared first and outlives
        // it. The inner block ends both before the folder is deleted.
        engine::Engine eng(&store);
        const std::string file = notify::LocalNotifications::fileFor(store);
        ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(testsupport::fixturePath("ads/notifications.json"), 0)));
        EXPECT_TRUE(notify::LocalNotifications::read(file).empty());  // not when created: on the first frame
        for (int i = 0; i < 3; ++i) eng.frame(1.0f / 60.0f);
        const notify::RepeatingNotification expected{1,    7200, 86400, "Your bike is waiting",
                                                     "New ramps are ready. Come back and ride!",
                                                     {255, 68, 68, 255}, true, false, true, "notify_icon_big"};
        EXPECT_EQ(notify::LocalNotifications::read(file), std::vector<notify::RepeatingNotification>{expected});
        // Three frames ran but one line was logged: later frames do not schedule again.
        EXPECT_EQ(eng.log().count("Notification 1 scheduled"), 1);

        ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(testsupport::fixturePath("ads/notifications.json"), 0)));
        eng.frame(1.0f / 60.0f);
        EXPECT_EQ(eng.log().count("Notification 1 scheduled"), 2);
        // Two schedulings leave one entry, because the second replaces the first under the same
        // number, 1.
        EXPECT_EQ(notify::LocalNotifications::read(file).size(), 1u);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
