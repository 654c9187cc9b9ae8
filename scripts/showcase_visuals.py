#!/usr/bin/env python3
"""Gives the showcase levels (content/scenes/parking01.json and stunt01.json) their look, in place:
the bikes and riders of level 1's bikes (parts/bikes.json) on the showcase bikes (only what is seen:
their physics stays as it is; parts/showcase_bikes.json), colours for the ground, fences, walls,
ramps, obstacles and water, gates on the checkpoints, a marked parking bay, a crossing truck, a turn
sign and level 1's canvas layout. Running it again gives the same files; scripts/showcase_levels.py
runs it after writing the levels (the order of the content scripts is in scripts/scene_edit.py).

    python3 scripts/showcase_visuals.py
"""
import copy

from scene_edit import by_name, read, shape as look, write

MATERIALS = {
    "Asphalt": [0.3, 0.3, 0.32, 1], "Wall": [0.55, 0.5, 0.45, 1], "Ramp": [0.9, 0.55, 0.1, 1],
    "Water": [0.1, 0.35, 0.8, 0.6], "Barrel": [0.85, 0.3, 0.1, 1], "Crate": [0.6, 0.42, 0.22, 1],
    "Gate": [0.95, 0.8, 0.15, 1], "Barrier": [0.9, 0.15, 0.12, 1], "BikeFrame": [0.8, 0.1, 0.1, 1],
}
GATE = [1.0, 0.78, 0.1, 1]
WHITE = [0.95, 0.95, 0.93, 1]
DARK = [0.1, 0.1, 0.11, 1]
GLASS = [0.14, 0.2, 0.3, 1]
# Collider object name -> material.
PAINT = {"Ground": "Asphalt", "Water": "Water", "RoadLeft": "Wall", "RoadRight": "Wall", "ApronStepLeft": "Wall",
         "ApronStepRight": "Wall", "ApronLeft": "Wall", "ApronRight": "Wall", "ApronEnd": "Wall", "FenceLeft": "Wall",
         "FenceRight": "Wall", "BayLeft": "Wall", "BayRight": "Wall", "BayBack": "Wall", "Barrel1": "Barrel",
         "Barrel2": "Barrel", "Crate": "Crate", "Ramp": "Ramp", "RightWing": "Gate", "LeftWing": "Gate",
         "Barrier": "Barrier"}


def dress_bikes(bikes, source):
    """Copies what is seen of level 1's bikes and riders onto the bike templates of the same name."""
    seen = by_name(source["templates"])
    for t in bikes.get("templates", []):
        src = seen.get(t["name"])
        if not src:
            continue
        kids = by_name(src["children"])
        t["children"] = [c for c in t["children"] if c["name"] != "Frame"]
        t["children"].insert(0, copy.deepcopy(kids["Frame"]))
        mine = by_name(t["children"])
        for part in ("Wheels", "Player"):
            theirs = by_name(kids[part].get("children", []))
            for c in mine[part].get("children", []):
                if c["name"] in theirs:
                    s = theirs[c["name"]]
                    c["position"] = s.get("position", c.get("position", [0, 0, 0]))
                    c["components"] = [x for x in c.get("components", []) if x["class"] != "VisualShape"] + [
                        copy.deepcopy(x) for x in s.get("components", []) if x["class"] == "VisualShape"]
                    c["children"] = copy.deepcopy(s.get("children", []))


def gate(checkpoint):
    # A plain Collider (showcase_levels.py --plain-colliders) has no size: the gate takes the default.
    half = max((c.get("size", [8])[0] for c in checkpoint["components"] if c["class"] == "BoxCollider"), default=8) / 2
    parts = {"Arch": [look("box", [half * 2 + 0.6, 0.5, 0.35], GATE), look("box", [half, 0.3, 0.4], WHITE)],
             "LeftPost": [look("cylinder", [0.32, 4, 0.32], GATE)],
             "RightPost": [look("cylinder", [0.32, 4, 0.32], GATE)]}
    for c in checkpoint.get("children", []):
        if c["name"] in parts:
            c["components"] = parts[c["name"]]
            if c["name"] != "Arch":
                c["position"] = [-half if c["name"] == "LeftPost" else half, 2, 0]


def bay(destination):
    size = next((c["size"] for c in destination["components"] if c["class"] == "BoxCollider"), [6, 3, 6])
    w, l = size[0], size[2]
    parts = [look("box", [w, 0.02, l], [0.12, 0.35, 0.85, 1], [0, 0.011, 0])]
    for x in (-w / 2 + 0.15, w / 2 - 0.15):
        parts.append(look("box", [0.3, 0.024, l], WHITE, [x, 0.012, 0]))
    parts.append(look("box", [w, 0.024, 0.3], WHITE, [0, 0.012, -l / 2 + 0.15]))
    destination["children"] = [c for c in destination.get("children", []) if c["name"] != "Bay"] + [
        {"name": "Bay", "components": parts}]


def dress_world(level):
    level["materials"] = {**level.get("materials", {}),
                          **{n: {"color": c} for n, c in MATERIALS.items() if n not in level.get("materials", {})}}

    def walk(o):
        name = o["name"]
        for c in o.get("components", []):
            if c["class"] == "BoxCollider" and name in PAINT:
                c["material"] = PAINT[name]
        if name.startswith("Checkpoint"):
            gate(o)
        elif name == "Destination":
            bay(o)
        elif name == "CrossingTruck":
            o["components"] = [c for c in o["components"] if c["class"] != "VisualShape"] + [
                look("box", [2.8, 2.2, 5.6], WHITE, [0, 0.4, -1.1]), look("box", [2.9, 2.0, 2.2], [0.2, 0.45, 0.85, 1], [0, 0.2, 2.9]),
                look("box", [2.94, 0.7, 1.0], GLASS, [0, 0.7, 3.3]), look("box", [2.4, 0.4, 8], DARK, [0, -1.1, 0])] + [
                look("wheel", [0.4, 1.0, 1.0], DARK, [x, -1.0, z]) for x in (-1.2, 1.2) for z in (-2.6, 2.6)]
        elif name == "TurnSign":
            o["components"] = [look("cylinder", [0.12, 2.4, 0.12], [0.6, 0.6, 0.62, 1], [0, -0.8, 0]),
                               look("box", [1.4, 1.0, 0.08], [0.1, 0.35, 0.85, 1], [0, 0.6, 0]),
                               look("box", [0.8, 0.2, 0.1], WHITE, [0, 0.6, -0.01])]
        for ch in o.get("children", []):
            walk(ch)

    for o in level["objects"]:
        walk(o)
    level["objects"] = [o for o in level["objects"] if o["name"] != "Grass"] + [
        {"name": "Grass", "components": [look("box", [600, 0.2, 900], [0.36, 0.58, 0.3, 1], [0, -1.15, 200])]}]


def lay_out_canvas(level, source):
    """Gives the level's canvas level 1's rectangles, labels and font sizes, object by object (same
    path); objects level 1 does not have get a place of their own."""
    def index(o, path, out):
        out[path] = o
        for ch in o.get("children", []):
            index(ch, path + "/" + ch["name"], out)
        return out

    theirs = index(next(o for o in source["objects"] if o["name"] == "Canvas"), "Canvas", {})
    own = {"Canvas/GameplayPanel/Hint": {"class": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                          "pivot": [0.5, 0.5], "anchoredPosition": [0, 250], "sizeDelta": [1400, 120]}}

    def walk(o, path):
        o["layer"] = 5
        s = theirs.get(path)
        comps = o.setdefault("components", [])
        rect = next((c for c in (s or {}).get("components", []) if c["class"] == "RectTransform"), own.get(path))
        if rect and not any(c["class"] == "RectTransform" for c in comps):
            comps.insert(0, copy.deepcopy(rect))
        if s:
            sizes = {c["class"]: c for c in s.get("components", [])}
            for c in comps:
                if c["class"] == "Text" and "fontSize" in sizes.get("Text", {}):
                    c["fontSize"] = sizes["Text"]["fontSize"]
            names = {ch["name"] for ch in o.get("children", [])}
            for ch in s.get("children", []):
                if ch["name"] == "Label" and "Label" not in names:
                    o.setdefault("children", []).append(copy.deepcopy(ch))
        elif path.endswith("/Hint"):
            for c in comps:
                if c["class"] == "Text":
                    c["fontSize"] = 60
        for ch in o.get("children", []):
            walk(ch, path + "/" + ch["name"])

    walk(next(o for o in level["objects"] if o["name"] == "Canvas"), "Canvas")


def main():
    bikes = read("parts/showcase_bikes.json")
    dress_bikes(bikes, read("parts/bikes.json"))
    write("parts/showcase_bikes.json", bikes)
    source = read("level01.json")
    for name in ("parking01.json", "stunt01.json"):
        level = read(name)
        dress_world(level)
        lay_out_canvas(level, source)
        write(name, level)


if __name__ == "__main__":
    main()
