/*
 * Fills a command table by handing it to the area functions in turn, and keeps one filled table
 * for the whole program.
 */
#include "scenario_command_list.h"

#include "scenario_commands.h"

void registerScenarioCommands(ScenarioCommands& commands) {
    registerSceneScenarioCommands(commands);
    registerInputScenarioCommands(commands);
    registerAppScenarioCommands(commands);
    registerObjectScenarioCommands(commands);
    registerLogScenarioCommands(commands);
    registerFlowScenarioCommands(commands);
    registerAdsScenarioCommands(commands);
    registerPhysicsScenarioCommands(commands);
    registerWindowScenarioCommands(commands);
    registerTrafficScenarioCommands(commands);
}

const ScenarioCommands& standardScenarioCommands() {
    // The lambda runs on the first call, once even with several threads; a name registered twice
    // throws out of that call.
    static const ScenarioCommands commands = [] {
        ScenarioCommands c;
        registerScenarioCommands(c);
        return c;
    }();
    return commands;
}
