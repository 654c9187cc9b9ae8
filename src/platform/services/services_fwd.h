#pragma once
// Declarations of the services below the engine, for headers that only name them (a reference, a
// pointer, a handle); the .cpp that uses one includes its own header.

#include <memory>

namespace engine {

class Application;
class AudioClip;
class AudioSystem;
class Gui;
class Input;
class Log;
class PreferenceStore;
class Screen;
class Time;

enum class KeyCode;
enum class LogLevel;
enum class NetworkReachability;

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
