// Every launch lets pointer events (the window's mouse and touches, a scenario's `click X Y`) press the
// buttons under them, laid out at the screen's size.

#include "ui_pointer_setup.h"

#include <memory>

#include "game_session.h"
#include "platform/components/ui/ui_pointer.h"

void registerUiPointerSessionHook() {
    GameSession::addSetupHook([](GameSession& session) {
        engine::Engine* e = &session.engine();
        auto pointer = std::make_shared<engine::UiPointer>();
        e->frameHooks.push_back([e, pointer] { pointer->update(*e); });
    });
}
