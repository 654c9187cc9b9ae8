#pragma once
// Declarations of the engine's types, for headers that only name them (a reference, a pointer, a
// handle, a shared material); the .cpp that uses one includes its own header. Ref<T> is whole here:
// a handle to a declared class is a complete member.

#include <cstdint>
#include <memory>

#include "platform/engine/ref.h"
#include "platform/services/services_fwd.h"

namespace engine {

class AsyncOperation;
class Collider;
class Component;
class Engine;
class GameObject;
class InvokeScheduler;
class Material;
class MaterialStore;
class Registry;
class ResourceStore;
class Routine;
class RoutineScheduler;
class Transform;
struct ClassInfo;
struct Collision;
struct Color;
struct OpInfo;
struct Quaternion;
struct Vector2;
struct Vector3;

using MaterialRef = std::shared_ptr<Material>;
using RoutineId = uint64_t;

}  // namespace engine
