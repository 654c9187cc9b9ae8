#pragma once
// Declarations of the component classes scenes put on objects, for headers that only name them (a
// handle, a pointer); the .cpp that uses one includes its own header.

#include "platform/engine/engine_fwd.h"

namespace engine {

class AudioSource;
class BikeCamera;
class BikeDynamics;
class BoxCollider;
class Button;
class Camera;
class CapsuleCollider;
class CarChaseCamera;
class CarController;
class CarFixedCameraSystem;
class CarLightController;
class CarOrbitCamera;
class ConvexHullCollider;
class CrossPromoController;
class CylinderCollider;
class Image;
class LocalNotifications;
class AdsSdk;
class MeshCollider;
class NavMeshAgent;
class PhysicsCollider;
class RectTransform;
class Rigidbody;
class SphereCollider;
class Text;
class Tweener;
class VisualShape;
class WheelCollider;
struct ButtonBinding;

namespace tween {
class Animation;
class Animator;
class TweenAnimation;
class TweenPath;
}  // namespace tween

}  // namespace engine

// The vehicle kits' own classes.
class BikeController;
class BikeRider;
class BikeTouchInput;
class CarCameraConfig;
class CarDashboard;
class CarSteeringWheel;
class CarTouchControl;

namespace ads {
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedInterstitialAd;
}  // namespace ads
