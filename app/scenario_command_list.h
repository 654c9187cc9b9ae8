#pragma once
// The scenario language: every area's commands, registered explicitly from one list.
//
// An area (app/scenario_<area>.cpp) exports one function that adds its rows; a new area adds its
// function here and one line to the list in scenario_command_list.cpp.

class ScenarioCommands;

void registerSceneScenarioCommands(ScenarioCommands& commands);     // scenes and time
void registerInputScenarioCommands(ScenarioCommands& commands);     // buttons, operations, keys, events
void registerAppScenarioCommands(ScenarioCommands& commands);       // saved data, application, sound
void registerObjectScenarioCommands(ScenarioCommands& commands);    // objects, fields, transforms, materials
void registerLogScenarioCommands(ScenarioCommands& commands);       // the log and its errors
void registerFlowScenarioCommands(ScenarioCommands& commands);      // include, until, show, quit, save
void registerAdsScenarioCommands(ScenarioCommands& commands);       // the simulated ad network
void registerPhysicsScenarioCommands(ScenarioCommands& commands);   // the physics world, riding
void registerWindowScenarioCommands(ScenarioCommands& commands);    // pointer clicks, screen size, screenshots
void registerTrafficScenarioCommands(ScenarioCommands& commands);   // navigation agents and traffic

/// Adds every area's commands to `commands`.
void registerScenarioCommands(ScenarioCommands& commands);

/// The game's scenario language (built on first use, then shared).
const ScenarioCommands& standardScenarioCommands();
