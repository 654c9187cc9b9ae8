#pragma once
// The car kit's vehicle controller: reads the driver's input (keyboard, analogue axes, the five touch
// controls, a tilt device or the on-screen steering wheel), drives the car through a CarDrive every
// physics step and publishes speed, gear and engine speed. A collision calls what the scene bound to
// `onCollision` (the camera shake) and, when hard enough, plays the crash sound.
//
// With a Rigidbody on the car and its four WheelColliders set, the car rides the physics world: the
// input becomes steer angles and motor and brake torques. Without them the kinematic drive moves it.
//
// Touch controls, in the kit's order: 0 throttle, 1 brake, 2 left, 3 right, 4 handbrake.
// Keyboard: W/Up throttle, S/Down brake and reverse, A/D and Left/Right steer, Space handbrake.

#include <memory>
#include <vector>

#include "platform/services/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/force_receiver.h"
#include "platform/components/kits/car_drive.h"
#include "platform/components/ui/button.h"

namespace engine {
class AudioSource;
class Rigidbody;
class WheelCollider;
}
class CarTouchControl;
class CarSteeringWheel;
class CarDashboard;

namespace engine {

class CarController : public Component, public ForceReceiver {
public:
    static constexpr int kTouchControlCount = 5;
    /// Indexes of the touch controls, in kit order.
    static constexpr int kThrottle = 0, kBrake = 1, kLeft = 2, kRight = 3, kHandbrake = 4;

    // ---- engine and input modes ----
    /// Whether the engine runs; a vehicle starts with its engine off (the player starts it).
    bool engineRunning = false;
    std::vector<Ref<CarTouchControl>> touchControls;  ///< the five touch controls, kit order (above)
    bool touchMode = false;            ///< read the touch controls (the level switches it on)
    bool useAccelerometer = false;     ///< steer by tilting the device ("Horizontal" axis)
    bool steeringWheelControl = false; ///< steer by the on-screen wheel
    Ref<CarSteeringWheel> steeringWheel;

    // ---- handling, from the vehicle template ----
    CarHandling handling;
    float mass = 1200.0f;  ///< kg, for pushes from outside (nitro) on the kinematic drive

    // ---- on wheel colliders ----
    std::vector<Ref<WheelCollider>> wheelColliders;  ///< front left, front right, rear left, rear right
    float motorTorque = 1500.0f;        ///< N·m at full throttle, shared by the rear wheels
    float brakeTorque = 3000.0f;        ///< N·m per wheel at full brake
    float handbrakeTorque = 5000.0f;    ///< N·m on each rear wheel
    float rollingBrakeTorque = 60.0f;   ///< N·m per wheel with neither throttle nor brake
    float maxSteerAngle = 30.0f;        ///< degrees of the front wheels at full lock

    // ---- readings ----
    float speed = 0;            ///< km/h, never negative
    int currentGear = 0;        ///< -1 reverse, 0 standing, 1.. forward
    float engineRpm = 0;        ///< 0 with the engine off
    float forwardVelocity = 0;  ///< m/s along the car's forward axis
    CarDriveInput lastInput;    ///< what the driver asked for in the last step
    Ref<CarDashboard> dashboard;  ///< gets RPM, KMH and Gear every step; optional

    // ---- collisions ----
    std::vector<ButtonBinding> onCollision;  ///< called on every collision at least this hard:
    float shakeThreshold = 0;                ///< m/s of impact speed (0: every collision)
    float crashSoundThreshold = 4.0f;        ///< m/s of impact speed for the crash sound
    AudioClipRef crashSound;
    Ref<AudioSource> crashSource;  ///< plays crashSound; the car's first AudioSource when empty
    float bounce = 0.25f;          ///< share of the speed kept, backwards, after hitting something solid

    /// Starts (true) or stops (false) the engine: the one call the level makes.
    void setEngineRunning(bool running);
    /// Hands over the touch controls in kit order; extra entries are ignored, missing ones stay empty.
    void setTouchControls(const std::vector<CarTouchControl*>& controls);
    void setTouchMode(bool on) { touchMode = on; }
    /// Replaces the drive (the kinematic one by default). Shared, read-only: drives keep no state.
    void setDrive(std::shared_ptr<const CarDrive> drive);
    const CarDrive& drive() const;
    /// Stops the car where it stands.
    void Halt();

    void addForce(const Vector3& force) override;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    CarDriveInput readInput() const;
    /// The car's body when it rides four wheel colliders, else nullptr (the kinematic drive).
    Rigidbody* wheeledBody() const;
    void stepOnWheels(Rigidbody& body, const CarDriveInput& input);
    float touch(int index) const;
    std::shared_ptr<const CarDrive> drive_;
    Vector3 pendingForce_{};  // summed pushes for the next step
};

}  // namespace engine
