#pragma once
// Marks that the game has been opened at least once ("FIRST_TIME_OPEN"). Its analytics operations
// record nothing and send nothing.

#include <string>

#include "core/singleton.h"

class Game_Analytics_Script : public Singleton<Game_Analytics_Script> {
public:
    void Start() override;

    void LogEventFB(std::string _event);
    void LogEventFB(std::string _eventClass, std::string _event);
    void LevelLoading();
    void RewardedAdsCalled(std::string arg);
    void IntAdsCalled(std::string arg);
    void IntAdsCalled();
};
