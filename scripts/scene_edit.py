"""What the content scripts share: where the scene files are, reading and writing them (and the shared
parts under content/scenes/parts/) the way every script writes them, and the small object builders.

The scripts, in the order that rebuilds the committed scene files (each keeps what it does not write):

    python3 scripts/level01_track.py        # level 1's track; the ridden bikes' physics (parts/bikes.json)
    python3 scripts/level01_objectives.py   # level 1's checkpoints, destination and guidance arrow
    python3 scripts/level_scenery.py        # level 1's grass and paint
    python3 scripts/rider_visuals.py        # the riders on the bikes of parts/ and in the menu
    python3 scripts/showcase_levels.py      # parking01 and stunt01 (then showcase_visuals.py)
    python3 scripts/car_levels.py           # car01 and car02 whole, their traffic (parts/traffic.json)
    python3 scripts/bike_levels.py          # the bike levels 6 to 20 whole, from level 1's shared blocks

KICKSTAND_SCENES=DIR makes them read and write the scenes in DIR instead of content/scenes (the test
that the scripts reproduce the committed files runs them on a copy).
"""
import json
import os

# The content scripts in the order that rebuilds the committed files (as listed above).
SCRIPTS = ["level01_track.py", "level01_objectives.py", "level_scenery.py", "rider_visuals.py",
           "showcase_levels.py", "car_levels.py", "bike_levels.py"]

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.environ.get("KICKSTAND_SCENES") or os.path.normpath(os.path.join(HERE, "..", "content", "scenes"))
PARTS = os.path.join(SCENES, "parts")


def path(name):
    """A scene file ("level01.json") or a part ("parts/bikes.json") by its name under the scenes folder."""
    return os.path.join(SCENES, name)


def read(name):
    with open(path(name)) as f:
        return json.load(f)


def write(name, data):
    with open(path(name), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_part(name, comment, templates):
    """Writes a part file ("parts/bikes.json") holding `templates`."""
    os.makedirs(os.path.dirname(path(name)), exist_ok=True)
    write(name, {"comment": comment, "templates": templates})


def including(scene, parts, before):
    """`scene` with its "include" list set to `parts`, placed before the key `before` (key order is kept
    so that the file reads the same every time)."""
    out = {}
    for key, value in scene.items():
        if key == before:
            out["include"] = list(parts)
        if key != "include":
            out[key] = value
    if "include" not in out:
        out["include"] = list(parts)
    return out


def obj(name, position=(0, 0, 0), components=(), children=(), rotation=None, active=True, tag=None, scale=None,
        layer=None):
    o = {"name": name, "position": list(position)}
    if layer:
        o["layer"] = layer
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def shape(kind, size, color, center=None):
    """A seen-only shape (VisualShape)."""
    s = {"class": "VisualShape", "shape": kind, "size": size, "color": color}
    if center:
        s["center"] = center
    return s


def by_name(items):
    return {i["name"]: i for i in items}
