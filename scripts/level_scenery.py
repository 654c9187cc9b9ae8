#!/usr/bin/env python3
"""Writes the seen-only scenery of level 1 (content/scenes/level01.json): grass around the track, lane
lines painted on its asphalt and a start line. The track's own colliders (ground, walls, kickers, flip
ramp, water) are drawn from their shapes; this adds only what has no collider. Running it again
replaces the `Scenery` object and keeps everything else.

Third of the content scripts, after level01_objectives.py (the order is in scripts/scene_edit.py).

    python3 scripts/level_scenery.py
"""
from scene_edit import read, write

LEVEL = "level01.json"

GRASS = [0.36, 0.58, 0.3, 1]
PAINT = [0.93, 0.93, 0.9, 1]
Y = 0.01  # paint sits just above the asphalt mesh at y = 0


def shape(size, color, center):
    return {"class": "VisualShape", "shape": "box", "size": size, "center": center, "color": color}


def scenery():
    # Grass stays below the track's ground so the two never fight over the same depth.
    parts = [shape([200, 0.2, 420], GRASS, [0, -0.14, 100])]
    # Edge lines along both walls and a dashed centre line down the main run.
    for x in (-18.5, 18.5):
        parts.append(shape([0.3, 0.02, 256], PAINT, [x, Y, 100]))
    for z in range(-24, 214, 10):
        parts.append(shape([0.25, 0.02, 4], PAINT, [0, Y, z + 2]))
    # Chequered start line just ahead of the spawn point.
    for i in range(16):
        parts.append(shape([2.5, 0.021, 0.8], PAINT if i % 2 == 0 else [0.1, 0.1, 0.1, 1],
                           [-18.75 + i * 2.5, Y, 3]))
    return {"name": "Scenery", "comment": "seen only: grass, lane lines and the start line (scripts/level_scenery.py)",
            "components": parts}


def main():
    level = read(LEVEL)
    objects = level["objects"]
    at = next((i for i, o in enumerate(objects) if o["name"] == "Scenery"), len(objects))
    objects[at:at + 1] = [scenery()]
    write(LEVEL, level)


if __name__ == "__main__":
    main()
