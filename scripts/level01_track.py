#!/usr/bin/env python3
"""Gives level 1 (content/scenes/level01.json) its track and its bikes their physics parts.

The track: ground, side walls and an end wall, two kickers on the main line, a flip ramp beside it and
a water pool off to the left. Each bike template of the part level 1 includes (parts/bikes.json) gets
a rigid body, a frame box, two wheel colliders, the rider's body and head colliders and the handling
numbers (BikeDynamics). Running it again replaces what it wrote before and keeps everything else.

First of the content scripts; their order is in scripts/scene_edit.py.

    python3 scripts/level01_track.py
"""
from scene_edit import read, write

LEVEL = "level01.json"
BIKES = "parts/bikes.json"

HANDLING = {"maxMotorTorque": 420, "topSpeed": 36, "maxBrakeTorque": 520, "reverseTorque": 90,
            "maxReverseSpeed": 3, "engineBrakeTorque": 25, "maxSteerAngle": 28, "steerAngleAtTopSpeed": 5,
            "maxLean": 45, "leanStiffness": 60, "leanDamping": 14, "airControl": 0.35,
            "airPitchAcceleration": 7, "wheelieAcceleration": 4, "airPitchDamping": 1.5, "airLevelling": 3,
            "fallAngle": 70, "crashImpact": 12, "idleRpm": 1000, "redlineRpm": 7000, "gearSpan": 25, "topGear": 5}
OURS = {"Rigidbody", "BoxCollider", "BikeDynamics", "CapsuleCollider", "SphereCollider"}


def wheel(name, z):
    return {"name": name, "position": [0, 0.35, z], "components": [
        {"class": "WheelCollider", "radius": 0.33, "suspensionDistance": 0.2, "mass": 12, "bottomOutDamping": 0.5,
         "suspensionSpring": {"spring": 22000, "damper": 1200, "targetPosition": 0.5},
         "forwardFriction": {"extremumSlip": 1.0, "extremumValue": 1.2, "asymptoteSlip": 2.0,
                             "asymptoteValue": 1.0, "stiffness": 1},
         "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1.2, "asymptoteSlip": 0.5,
                              "asymptoteValue": 0.8, "stiffness": 1}}]}


def give_physics(bike):
    name = bike["name"]
    comps = [c for c in bike["components"] if c["class"] not in OURS]
    body = [
        {"class": "Rigidbody", "mass": 180, "centerOfMass": [0, 0.5, 0], "angularDrag": 0.8, "drag": 0.02,
         "continuousCollision": True, "sleepThreshold": 0},
        {"class": "BoxCollider", "size": [0.35, 0.5, 1.5], "center": [0, 0.7, 0], "friction": 0.5,
         "material": "BikeFrame"},
        dict({"class": "BikeDynamics", "frontWheel": "@%s/FrontWheel" % name, "rearWheel": "@%s/RearWheel" % name},
             **HANDLING),
    ]
    bike["components"] = comps[:1] + body + comps[1:]
    kids = [k for k in bike["children"] if k["name"] not in ("FrontWheel", "RearWheel")]
    bike["children"] = kids + [wheel("FrontWheel", 0.72), wheel("RearWheel", -0.72)]
    for kid in bike["children"]:
        if kid["name"] != "Player":
            continue
        kid["components"] = [c for c in kid["components"] if c["class"] not in OURS] + [
            {"class": "CapsuleCollider", "radius": 0.2, "height": 0.8, "center": [0, 0.25, 0], "material": "Rider"}]
        kid["children"] = [k for k in kid["children"] if k["name"] != "Head"] + [
            {"name": "Head", "position": [0, 0.85, 0], "components": [
                {"class": "SphereCollider", "radius": 0.14, "material": "Rider"}]}]


def box(name, position, size, material, rotation=None, trigger=False, extra=(), layer=None):
    o = {"name": name, "position": position, "components": [
        {"class": "BoxCollider", "size": size, "isTrigger": trigger, "material": material}] + list(extra)}
    if rotation:
        o["rotation"] = rotation
    if layer:
        o["layer"] = layer
    return o


def ground(name, position, width, length, material):
    """Flat ground as two triangles: wheel rays read a triangle's height exactly (a ray against a
    large box is off by centimetres, which a suspension feels as a rough road)."""
    w, l = width / 2, length / 2
    return {"name": name, "position": position, "components": [{"class": "MeshCollider", "material": material,
            "vertices": [[-w, 0, -l], [w, 0, -l], [w, 0, l], [-w, 0, l]], "triangles": [0, 2, 1, 0, 3, 2]}]}


def kicker(name, position, width, length, rise):
    """A wedge: the slope rises `rise` over `length` along +z, open (vertical) at the far end."""
    w = width / 2
    return {"name": name, "position": position, "components": [{"class": "MeshCollider", "material": "Ramp",
            "vertices": [[-w, 0, 0], [w, 0, 0], [w, rise, length], [-w, rise, length], [-w, 0, length], [w, 0, length]],
            "triangles": [0, 2, 1, 0, 3, 2, 3, 5, 2, 3, 4, 5, 0, 4, 3, 1, 2, 5]}]}


def flip_ramp(name, position, width, length, rise, steps=8):
    """A curved ramp (a quarter pipe) that ends steep, for flips."""
    import math
    w = width / 2
    verts, tris = [], []
    for i in range(steps + 1):
        a = (math.pi / 2.6) * i / steps  # ends at about 70 degrees
        z = length * math.sin(a) / math.sin(math.pi / 2.6)
        y = rise * (1 - math.cos(a)) / (1 - math.cos(math.pi / 2.6))
        verts += [[-w, y, z], [w, y, z]]
    for i in range(steps):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        tris += [a, c, b, b, c, d]
    return {"name": name, "position": position, "components": [
        {"class": "MeshCollider", "material": "Ramp", "vertices": verts, "triangles": tris}]}


def track():
    return {"name": "Track", "comment": "written by scripts/level01_track.py", "children": [
        ground("Ground", [0, 0, 100], 40, 260, "Asphalt"),
        box("WallLeft", [-20.5, 1, 100], [1, 3, 260], "Wall"),
        box("WallRight", [20.5, 1, 100], [1, 3, 260], "Wall"),
        box("WallEnd", [0, 1, 230.5], [42, 3, 1], "Wall"),
        kicker("Kicker1", [0, 0, 40], 5, 5, 0.8),
        kicker("Kicker2", [0, 0, 90], 5, 7, 1.5),
        flip_ramp("FlipRamp", [11, 0, 130], 5, 4.5, 3.2),
        box("Water", [-11, 0.1, 160], [8, 0.4, 10], "Water", trigger=True, layer="Water",
            extra=[{"class": "waterDestroy", "s": "/GameController:GameControllerScript"}]),
        {"name": "TrackEnd", "comment": "where the ride of the track ends", "position": [0, 0, 215], "components": []},
    ], "components": []}


def main():
    bikes = read(BIKES)
    for t in bikes["templates"]:
        if t["name"].startswith("Bike"):
            give_physics(t)
    write(BIKES, bikes)
    level = read(LEVEL)
    level["objects"] = [o for o in level["objects"] if o["name"] != "Track"]
    at = next(i for i, o in enumerate(level["objects"]) if o["name"] == "SpawnPoint")
    level["objects"].insert(at + 1, track())
    mats = level.setdefault("materials", {})
    mats.update({"Asphalt": {"color": [0.3, 0.3, 0.32, 1]}, "Wall": {"color": [0.55, 0.5, 0.45, 1]},
                 "Ramp": {"color": [0.9, 0.55, 0.1, 1]}, "Water": {"color": [0.1, 0.35, 0.8, 0.6]},
                 "BikeFrame": {"color": [0.8, 0.1, 0.1, 1]}, "Rider": {"color": [0.2, 0.2, 0.7, 1]}})
    level["physics"] = {"fixedDeltaTime": 0.02, "collisionMatrix": {"Water": ["Default"]}}
    write(LEVEL, level)


if __name__ == "__main__":
    main()
