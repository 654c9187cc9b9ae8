#!/usr/bin/env python3
"""Writes the bike levels of build indices 6 to 20 (content/scenes/level06.json .. level20.json) whole,
and puts them in the build list (build.json).

Each level is a course laid along a path of straight and curved pieces: a road surface of triangle
meshes with walls on both sides, kickers and humps, gaps over pits or water to jump, pillars and wall
blocks to steer round, narrow unwalled bridges over water, flip ramps off the line, a chain of
checkpoints and a parking bay at the end. The courses get longer, narrower and busier along the list,
the countdowns tighter and the crash limits lower. Falling off the course lands in a fall zone that
puts the bike back at the last checkpoint; water fails the level.

What every bike level shares with level 1 is taken from content/scenes/level01.json when this runs
(the level controller, spawn point, camera rig with its guidance arrow, intro camera, objectives,
reset service, the canvas with its panels and HUD, clips, sky and physics settings), so a change to
level 1's panels shows here after a rerun. The bikes are level 1's, through parts/bikes.json.

Last of the content scripts (it reads what the others wrote into level01.json; the order is in
scripts/scene_edit.py).

    python3 scripts/bike_levels.py
"""
import copy
import math

from scene_edit import obj, read, shape, write

SOURCE = "level01.json"
FIRST, LAST = 6, 20
# What a bike level takes from level 1 as it stands there.
SHARED = ("GameController", "SpawnPoint", "CameraRig", "IntroCamera", "Objectives", "ResetService", "Canvas")

ASPHALT = "Asphalt"
GATE = [1.0, 0.78, 0.1, 1]
STRIPE = [0.95, 0.95, 0.95, 1]
PAINT = [0.93, 0.93, 0.9, 1]
GRASS = [0.36, 0.58, 0.3, 1]
LOW_GRASS = [0.27, 0.45, 0.24, 1]
EARTH = [0.45, 0.36, 0.26, 1]
MATERIALS = {"Asphalt": [0.3, 0.3, 0.32, 1], "Wall": [0.55, 0.5, 0.45, 1], "Ramp": [0.9, 0.55, 0.1, 1],
             "Water": [0.1, 0.35, 0.8, 0.6], "Pillar": [0.85, 0.2, 0.15, 1], "Block": [0.75, 0.72, 0.68, 1],
             "Bridge": [0.55, 0.38, 0.22, 1]}
WALL_HEIGHT = 1.6
FALL_Y = -9.0  # the fall zone's centre, far below the road at y = 0


# ---------------------------------------------------------------- the courses
# A piece: ("road", length) or ("turn", degrees, radius), positive degrees to the right, with options:
#   w         road width (the level's width otherwise)
#   cp        a checkpoint gate at the piece's start
#   gap       no road on this piece: "pit" (a fall) or "water" (fails the level)
#   kicker    (length, rise): a wedge ending at the piece's end (before a gap, to jump it)
#   hump      (up, flat, down, rise): a ramp up, a flat top and a ramp down, centred on the piece
#   pillars   [(s, x), ...]: posts at distance s along the piece, x across (right positive)
#   blocks    [(s, x, width), ...]: wall blocks across part of the road
#   bridge    an unwalled plank road over water (falling off it fails the level)
#   water     (side, length): a pool beside the road, "left" or "right", beyond a gap in the wall
#   flip      "left" or "right": a flip ramp off the line beside this piece, in a bay of its own
# A level with reverse=True ends in a pocket to back into (reverse parking) instead of a bay on the road.
LEVELS = {
    6: dict(title="Warm up: over the kickers and into the bay", timer=100, crashes=4, width=16, sky="DaySky",
            course=[("road", 40), ("road", 40, dict(cp=True, kicker=(6, 1.0))), ("road", 30, dict(pillars=[(12, -4), (12, 4)])),
                    ("road", 50, dict(cp=True, water=("left", 30))), ("road", 40, dict(kicker=(7, 1.4))),
                    ("road", 40, dict(cp=True, flip="right")), ("road", 40)]),
    7: dict(title="First bend: take the right-hander, mind the water", timer=100, crashes=4, width=16,
            course=[("road", 50), ("road", 30, dict(cp=True)), ("turn", 60, 40), ("road", 40, dict(water=("right", 25))),
                    ("road", 40, dict(cp=True, hump=(8, 6, 8, 1.5))), ("turn", -60, 40), ("road", 40, dict(cp=True)),
                    ("road", 40)]),
    8: dict(title="Jump the pit: a fall puts you back at the last gate", timer=100, crashes=4, width=14,
            course=[("road", 60), ("road", 30, dict(cp=True, kicker=(7, 1.4))), ("road", 8, dict(gap="pit")),
                    ("road", 40), ("road", 30, dict(cp=True, pillars=[(10, -3), (20, 3)])), ("turn", 90, 35),
                    ("road", 50, dict(cp=True, flip="left")), ("road", 40)]),
    9: dict(title="Slalom: steer round the posts", timer=95, crashes=3, width=14,
            course=[("road", 40), ("road", 70, dict(cp=True, pillars=[(10, -3), (25, 3), (40, -3), (55, 3)])),
                    ("turn", -45, 40), ("road", 40, dict(cp=True, water=("left", 25))), ("turn", 45, 40),
                    ("road", 40, dict(cp=True, kicker=(7, 1.4))), ("road", 10, dict(gap="water")), ("road", 50)]),
    10: dict(title="Over the water: the bridge has no walls", timer=95, crashes=3, width=14,
             course=[("road", 50), ("road", 30, dict(cp=True)), ("road", 60, dict(w=7, bridge=True)),
                     ("road", 40, dict(cp=True, hump=(8, 4, 8, 1.8))), ("turn", 90, 30), ("road", 40, dict(cp=True)),
                     ("turn", -90, 30), ("road", 50)]),
    11: dict(title="Blocks on the road: find the way through", timer=95, crashes=3, width=14, sky="DaySky",
             course=[("road", 40), ("road", 60, dict(cp=True, blocks=[(15, -3.5, 7), (40, 3.5, 7)])),
                     ("turn", 60, 30), ("road", 40, dict(cp=True, kicker=(7, 1.4))), ("road", 9, dict(gap="pit")),
                     ("road", 40, dict(flip="right")), ("turn", -60, 30), ("road", 30, dict(cp=True)), ("road", 40)]),
    12: dict(title="Twin jumps over the canal", timer=90, crashes=3, width=13,
             course=[("road", 50), ("road", 30, dict(cp=True, kicker=(7, 1.4))), ("road", 9, dict(gap="water")),
                     ("road", 40, dict(kicker=(7, 1.4))), ("road", 9, dict(gap="water")),
                     ("road", 40, dict(cp=True)), ("turn", -90, 30), ("road", 40, dict(cp=True, pillars=[(15, -2.5), (28, 2.5)])),
                     ("road", 40)]),
    13: dict(title="The hairpin: slow down before the turn", timer=90, crashes=3, width=13,
             course=[("road", 60), ("road", 30, dict(cp=True)), ("turn", 120, 25), ("road", 40, dict(cp=True, water=("left", 25))),
                     ("turn", -120, 25), ("road", 30, dict(cp=True, hump=(8, 5, 8, 2.0))), ("road", 40)]),
    14: dict(title="Long bridge, short temper", timer=90, crashes=2, width=12,
             course=[("road", 40), ("road", 30, dict(cp=True)), ("road", 80, dict(w=6, bridge=True)), ("road", 30, dict(cp=True)),
                     ("turn", 75, 30), ("road", 40, dict(kicker=(7, 1.4))), ("road", 9, dict(gap="pit")),
                     ("road", 40, dict(cp=True, flip="left")), ("turn", -75, 30), ("road", 40)]),
    15: dict(title="Chicane and pit", timer=85, crashes=2, width=12,
             course=[("road", 40), ("road", 70, dict(cp=True, blocks=[(15, 3, 6), (35, -3, 6), (55, 3, 6)])),
                     ("turn", -70, 30), ("road", 40, dict(cp=True, kicker=(7, 1.4))), ("road", 10, dict(gap="pit")),
                     ("road", 40), ("turn", 70, 30), ("road", 40, dict(cp=True, pillars=[(12, -2), (26, 2)])), ("road", 40)]),
    16: dict(title="Water all round", timer=85, crashes=2, width=12,
             course=[("road", 50), ("road", 40, dict(cp=True, water=("right", 30))), ("turn", -90, 30),
                     ("road", 60, dict(w=6, bridge=True)), ("road", 30, dict(cp=True, kicker=(7, 1.4))),
                     ("road", 10, dict(gap="water")), ("road", 40), ("turn", 90, 30), ("road", 30, dict(cp=True)),
                     ("road", 40)]),
    17: dict(title="Switchbacks", timer=85, crashes=2, width=11,
             course=[("road", 40), ("road", 30, dict(cp=True)), ("turn", 100, 25), ("road", 30, dict(hump=(7, 4, 7, 1.8))),
                     ("turn", -100, 25), ("road", 30, dict(cp=True, pillars=[(10, 2), (22, -2)])), ("turn", 100, 25),
                     ("road", 30, dict(cp=True, water=("left", 20))), ("turn", -100, 25), ("road", 40)]),
    18: dict(title="Pits in a row", timer=80, crashes=2, width=11,
             course=[("road", 50), ("road", 30, dict(cp=True, kicker=(7, 1.4))), ("road", 9, dict(gap="pit")),
                     ("road", 35, dict(kicker=(7, 1.4))), ("road", 9, dict(gap="pit")), ("road", 35, dict(cp=True)),
                     ("turn", 80, 28), ("road", 50, dict(w=6, bridge=True)), ("road", 30, dict(cp=True, flip="right")),
                     ("turn", -80, 28), ("road", 40)]),
    19: dict(title="Narrow and fast", timer=80, crashes=1, width=10,
             course=[("road", 40), ("road", 60, dict(cp=True, blocks=[(15, -2.5, 5), (38, 2.5, 5)])),
                     ("turn", -60, 30), ("road", 60, dict(cp=True, w=5.5, bridge=True)), ("turn", 60, 30),
                     ("road", 35, dict(cp=True, kicker=(7, 1.4))), ("road", 10, dict(gap="water")),
                     ("road", 40, dict(pillars=[(14, 2), (26, -2)])), ("road", 40)]),
    20: dict(title="The final run: everything at once, then back into the bay", timer=110, crashes=1, width=10,
             course=[("road", 40), ("road", 40, dict(cp=True, kicker=(7, 1.4))), ("road", 9, dict(gap="pit")),
                     ("road", 35, dict(pillars=[(12, -2), (24, 2)])), ("turn", 90, 28),
                     ("road", 60, dict(cp=True, w=5.5, bridge=True)), ("turn", -90, 28),
                     ("road", 60, dict(cp=True, blocks=[(15, 2.5, 5), (38, -2.5, 5)])), ("turn", 60, 28),
                     ("road", 35, dict(cp=True, kicker=(7, 1.4))), ("road", 10, dict(gap="water")),
                     ("road", 40, dict(flip="left")), ("turn", -60, 28), ("road", 30, dict(cp=True)),
                     ("road", 50, dict(w=18))], reverse=True),
}


# ---------------------------------------------------------------- geometry along the path

def fwd(h):
    r = math.radians(h)
    return (math.sin(r), math.cos(r))


def right(h):
    r = math.radians(h)
    return (math.cos(r), -math.sin(r))


def r3(v):
    return [round(c, 3) for c in v]


def lay_out(course, width):
    """Walks the course: every piece with its kind, options, width and centre-line samples
    [(x, z, heading), ...] from its start to its end."""
    x, z, h = 0.0, 0.0, 0.0
    pieces = []
    for item in course:
        kind, opts = item[0], (item[-1] if isinstance(item[-1], dict) else {})
        w = opts.get("w", width)
        samples = [(x, z, h)]
        if kind == "road":
            length = item[1]
            f = fwd(h)
            x, z = x + f[0] * length, z + f[1] * length
            samples.append((x, z, h))
        else:
            angle, radius = item[1], item[2]
            sign = 1 if angle > 0 else -1
            r0 = right(h)
            cx, cz = x + sign * radius * r0[0], z + sign * radius * r0[1]
            steps = max(4, int(abs(angle) / 7.5))
            for i in range(1, steps + 1):
                hh = h + angle * i / steps
                ri = right(hh)
                samples.append((cx - sign * radius * ri[0], cz - sign * radius * ri[1], hh))
            x, z, h = samples[-1]
            length = abs(math.radians(angle)) * radius
        pieces.append(dict(kind=kind, opts=opts, w=w, samples=samples, length=length))
    return pieces


def at(piece, s, across=0.0):
    """World (x, z) and heading at distance s along a straight piece, `across` metres to its right."""
    x, z, h = piece["samples"][0]
    f, r = fwd(h), right(h)
    return (x + f[0] * s + r[0] * across, z + f[1] * s + r[1] * across, h)


def mesh(name, verts, tris, material):
    return {"name": name, "components": [{"class": "MeshCollider", "material": material,
                                          "vertices": [r3(v) for v in verts], "triangles": tris}]}


def road_surface(name, piece, material):
    """The road of a piece as a strip of triangles between its left and right edges (wheel rays read
    a triangle's height exactly)."""
    half = piece["w"] / 2
    verts, tris = [], []
    for i, (x, z, h) in enumerate(piece["samples"]):
        r = right(h)
        verts += [(x - r[0] * half, 0, z - r[1] * half), (x + r[0] * half, 0, z + r[1] * half)]
        if i:
            l0, r0, l1, r1 = 2 * i - 2, 2 * i - 1, 2 * i, 2 * i + 1
            tris += [l0, r1, r0, l0, l1, r1]
    return mesh(name, verts, tris, material)


def box(name, x, y, z, size, heading, material=None, trigger=False, extra=(), layer=None, children=()):
    collider = {"class": "BoxCollider", "size": r3(size), "isTrigger": trigger}
    if material:
        collider["material"] = material
    o = obj(name, r3((x, y, z)), [collider] + list(extra), children, rotation=(0, round(heading, 3), 0) if heading else None,
            layer=layer)
    return o


def walls(prefix, piece, skip=None):
    """Walls along both edges, one box per edge segment; `skip` = (side, s0, s1) leaves a gap."""
    out = []
    half = piece["w"] / 2 + 0.5
    samples = piece["samples"]
    for side, sign in (("L", -1), ("R", 1)):
        for i in range(1, len(samples)):
            (x0, z0, h0), (x1, z1, h1) = samples[i - 1], samples[i]
            hm = (h0 + h1) / 2
            r0, r1 = right(h0), right(h1)
            ax, az = x0 + sign * half * r0[0], z0 + sign * half * r0[1]
            bx, bz = x1 + sign * half * r1[0], z1 + sign * half * r1[1]
            length = math.hypot(bx - ax, bz - az)
            pieces = [(0.0, length)]
            if skip and skip[0] == side:
                pieces = [(0.0, skip[1]), (skip[2], length)]
            for j, (s0, s1) in enumerate(pieces):
                if s1 - s0 < 0.5:
                    continue
                t0, t1 = s0 / length, s1 / length
                mx, mz = ax + (bx - ax) * (t0 + t1) / 2, az + (bz - az) * (t0 + t1) / 2
                # Curve segments overlap a little so that no seam opens on the outside of a bend.
                extra = 0.6 if piece["kind"] == "turn" else 0
                out.append(box("%s%s%d%s" % (prefix, side, i, "ab"[j] if len(pieces) > 1 else ""), mx, WALL_HEIGHT / 2 - 0.1, mz,
                               (1, WALL_HEIGHT, s1 - s0 + extra), hm, "Wall"))
    return out


def wedge(name, x, z, heading, width, length, rise, material="Ramp"):
    """A kicker: the slope rises `rise` over `length` along the heading, open at the far end."""
    w = width / 2
    o = obj(name, r3((x, 0, z)), [{"class": "MeshCollider", "material": material,
            "vertices": [[-w, 0, 0], [w, 0, 0], [w, rise, length], [-w, rise, length], [-w, 0, length], [w, 0, length]],
            "triangles": [0, 2, 1, 0, 3, 2, 3, 5, 2, 3, 4, 5, 0, 4, 3, 1, 2, 5]}], rotation=(0, round(heading, 3), 0) if heading else None)
    return o


def hump(name, x, z, heading, width, up, flat, down, rise):
    """A ramp up, a flat top and a ramp down: one closed mesh along the heading."""
    w = width / 2
    profile = [(0, 0), (up, rise), (up + flat, rise), (up + flat + down, 0)]
    verts, tris = [], []
    for i, (zz, yy) in enumerate(profile):
        verts += [[-w, yy, zz], [w, yy, zz]]
        if i:
            l0, r0, l1, r1 = 2 * i - 2, 2 * i - 1, 2 * i, 2 * i + 1
            tris += [l0, r1, r0, l0, l1, r1]
    return obj(name, r3((x, 0, z)), [{"class": "MeshCollider", "material": "Ramp", "vertices": verts,
                                     "triangles": tris}], rotation=(0, round(heading, 3), 0) if heading else None)


def flip_ramp_mesh(width, length, rise, steps=8):
    """A curved ramp (a quarter pipe) that ends steep, for flips."""
    w = width / 2
    verts, tris = [], []
    end = math.pi / 2.6  # about 70 degrees at the lip
    for i in range(steps + 1):
        a = end * i / steps
        verts.append([-w, round(rise * (1 - math.cos(a)) / (1 - math.cos(end)), 3), round(length * math.sin(a) / math.sin(end), 3)])
        verts.append([w, verts[-1][1], verts[-1][2]])
    for i in range(steps):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        tris += [a, c, b, b, c, d]
    return verts, tris


# ---------------------------------------------------------------- objectives

def checkpoint(name, x, z, heading, width):
    # A gate over the road; the trigger volume itself is not drawn.
    half = width / 2 - 0.3
    return obj(name, r3((x, 0, z)), [
        {"class": "BoxCollider", "size": [round(width, 3), 8, 2], "center": [0, 3, 0], "isTrigger": True},
        {"class": "enterCheckpoint", "arrowScript": "/CameraRig/GuidanceArrow", "checkpoints": "/Chain",
         "savedPositionText": "/Canvas/GameplayPanel/SavedPosition"}], [
        obj("Arch", (0, 4, 0), [shape("box", [round(half * 2 + 0.6, 3), 0.6, 0.4], GATE),
                                shape("box", [round(half, 3), 0.36, 0.44], STRIPE)]),
        obj("LeftPost", (round(-half, 3), 2, 0), [shape("cylinder", [0.36, 4, 0.36], GATE),
                                                   shape("box", [0.9, 0.06, 0.9], STRIPE, [0, -1.97, 0])]),
        obj("RightPost", (round(half, 3), 2, 0), [shape("cylinder", [0.36, 4, 0.36], GATE),
                                                   shape("box", [0.9, 0.06, 0.9], STRIPE, [0, -1.97, 0])])],
        rotation=(0, round(heading, 3), 0) if heading else None)


def parking_bay(width, length):
    # A blue bay with white edges and a big P painted on the road.
    y = 0.012
    parts = [shape("box", [width, 0.02, length], [0.12, 0.35, 0.85, 1], [0, y, 0])]
    for x in (-width / 2 + 0.2, width / 2 - 0.2):
        parts.append(shape("box", [0.4, 0.024, length], STRIPE, [round(x, 3), y, 0]))
    for zz in (-length / 2 + 0.2, length / 2 - 0.2):
        parts.append(shape("box", [width, 0.024, 0.4], STRIPE, [0, y, round(zz, 3)]))
    parts += [shape("box", [0.8, 0.026, 6], STRIPE, [-1.2, y, 0]),
              shape("box", [2.6, 0.026, 0.8], STRIPE, [-0.3, y, 2.6]),
              shape("box", [2.6, 0.026, 0.8], STRIPE, [-0.3, y, 0.2]),
              shape("box", [0.8, 0.026, 3.2], STRIPE, [1.0, y, 1.4])]
    return parts


# The pocket of a reverse-parking finale: width and depth, and where it lies across the last piece.
POCKET = (6.0, 8.0)


def pocket_across(piece):
    return piece["w"] / 2 - 1 - POCKET[0] / 2


def destination(x, z, heading, width, length, reverse=False):
    finish = {"class": "FinalDestination", "desiredTag": "Player", "gameManagerScript": "/GameController",
              "parkingSign": "/Canvas/GameplayPanel/ParkingSign"}
    if reverse:
        finish["reverseParking"] = True
    return obj("Destination", r3((x, 0, z)), [
        {"class": "BoxCollider", "size": [round(width, 3), 3, round(length, 3)], "center": [0, 1.5, 0], "isTrigger": True},
        finish,
        {"class": "AudioSource", "clip": "winJingle"}],
        [obj("Bay", components=parking_bay(round(width, 3), round(length, 3)))],
        rotation=(0, round(heading, 3), 0) if heading else None)


# ---------------------------------------------------------------- one level

def build_course(pieces):
    """The track (colliders), the hazards, the checkpoints and the seen-only scenery of a course."""
    track, hazards, gates, scenery = [], [], [], []
    for n, p in enumerate(pieces, 1):
        o, w = p["opts"], p["w"]
        tag = "P%d" % n
        gap = o.get("gap")
        if not gap:
            material = "Bridge" if o.get("bridge") else ASPHALT
            track.append(road_surface(tag + "Road", p, material))
            if not o.get("bridge"):
                skip = None
                if "water" in o:
                    side, length = o["water"]
                    start = (p["length"] - length) / 2
                    skip = ("L" if side == "left" else "R", start, start + length)
                track += walls(tag + "Wall", p, skip)
        if p["kind"] == "road":
            x0, z0, h = p["samples"][0]
            mid = at(p, p["length"] / 2)
            if gap == "water":
                hazards.append(box(tag + "Water", mid[0], -1.2, mid[1], (w + 24, 1.6, p["length"] + 0.2), h, "Water",
                                   trigger=True, layer="Water",
                                   extra=[{"class": "waterDestroy", "s": "/GameController:GameControllerScript"}]))
            if gap:
                # The pit's sides, seen only: earth down to the low ground.
                for side in (-1, 1):
                    e = at(p, p["length"] / 2, side * (w / 2 + 12))
                    scenery.append(shape_at(e, h, [24, 0.3, p["length"]], GRASS, -0.16))
                scenery.append(shape_at(at(p, 0.15), h, [w, 6, 0.3], EARTH, -3.1))
                scenery.append(shape_at(at(p, p["length"] - 0.15), h, [w, 6, 0.3], EARTH, -3.1))
            if o.get("bridge"):
                hazards.append(box(tag + "Water", mid[0], -1.6, mid[1], (w + 60, 1.6, p["length"] + 4), h, "Water",
                                   trigger=True, layer="Water",
                                   extra=[{"class": "waterDestroy", "s": "/GameController:GameControllerScript"}]))
                # Posts under the planks, seen only.
                for s in range(5, int(p["length"]), 10):
                    for side in (-1, 1):
                        scenery.append(shape_at(at(p, s, side * (w / 2 - 0.3)), h, [0.4, 2.6, 0.4], [0.35, 0.24, 0.14, 1], -1.3))
            if "kicker" in o:
                length, rise = o["kicker"]
                k = at(p, p["length"] - length)
                track.append(wedge(tag + "Kicker", k[0], k[1], h, min(6.0, w - 2), length, rise))
            if "hump" in o:
                up, flat, down, rise = o["hump"]
                k = at(p, (p["length"] - up - flat - down) / 2)
                track.append(hump(tag + "Hump", k[0], k[1], h, w, up, flat, down, rise))
            for i, (s, across) in enumerate(o.get("pillars", []), 1):
                q = at(p, s, across)
                hazards.append(obj("%sPillar%d" % (tag, i), r3((q[0], 1.5, q[1])), [
                    {"class": "CylinderCollider", "radius": 0.6, "height": 3, "material": "Pillar"},
                    {"class": "ObstacleCollision"}]))
            for i, (s, across, width) in enumerate(o.get("blocks", []), 1):
                q = at(p, s, across)
                track.append(box("%sBlock%d" % (tag, i), q[0], 0.9, q[1], (width, 1.8, 1.2), h, "Block"))
            if "water" in o:
                side, length = o["water"]
                sign = -1 if side == "left" else 1
                q = at(p, p["length"] / 2, sign * (w / 2 + 6.5))
                hazards.append(box(tag + "Pool", q[0], -0.5, q[1], (13, 1.0, length), h, "Water", trigger=True,
                                   layer="Water", extra=[{"class": "waterDestroy", "s": "/GameController:GameControllerScript"}]))
                # The bank round the pool, so that the pool is reached only through the wall's gap.
                q = at(p, p["length"] / 2, sign * (w / 2 + 13.5))
                track.append(box(tag + "PoolBank", q[0], 0.4, q[1], (1, 1.2, length + 2), h, "Wall"))
                for end in (-1, 1):
                    q = at(p, p["length"] / 2 + end * (length / 2 + 0.5), sign * (w / 2 + 6.5))
                    track.append(box(tag + "PoolEnd%d" % ((end + 3) // 2), q[0], 0.4, q[1], (14, 1.2, 1), h, "Wall"))
                q = at(p, p["length"] / 2, sign * (w / 2 + 6.5))
                track.append(mesh(tag + "PoolFloor", *floor(q, h, 13, length, -1.05), "Wall"))
            if "flip" in o:
                sign = -1 if o["flip"] == "left" else 1
                q = at(p, p["length"] / 2 - 6, sign * (w / 2 + 6))
                verts, tris = flip_ramp_mesh(5, 4.5, 3.2)
                track.append(obj(tag + "FlipRamp", r3((q[0], 0, q[1])), [{"class": "MeshCollider", "material": "Ramp",
                                 "vertices": verts, "triangles": tris}], rotation=(0, round(h, 3), 0) if h else None))
                # The apron meets the road's edge, so the way in has no slot to drop a wheel in.
                q2 = at(p, p["length"] / 2, sign * (w / 2 + 5.5))
                track.append(mesh(tag + "FlipApron", *floor(q2, h, 11, p["length"] - 4, 0), ASPHALT))
                # The bay is reached through a gap in the wall; its own walls keep the rider in.
                track[:] = [t for t in track if not (t["name"].startswith(tag + "Wall" + ("L" if sign < 0 else "R")))]
                for s0, s1 in ((0, 2), (p["length"] - 2, p["length"])):
                    q3 = at(p, (s0 + s1) / 2, sign * (w / 2 + 0.5))
                    track.append(box("%sWall%s%d" % (tag, "L" if sign < 0 else "R", int(s0)), q3[0], WALL_HEIGHT / 2 - 0.1, q3[1],
                                     (1, WALL_HEIGHT, s1 - s0), h, "Wall"))
                q4 = at(p, p["length"] / 2, sign * (w / 2 + 11.5))
                track.append(box(tag + "FlipWall", q4[0], WALL_HEIGHT / 2 - 0.1, q4[1], (1, WALL_HEIGHT, p["length"] - 4), h, "Wall"))
                for end, s in ((1, 2.5), (2, p["length"] - 2.5)):
                    q5 = at(p, s, sign * (w / 2 + 6))
                    track.append(box(tag + "FlipEnd%d" % end, q5[0], WALL_HEIGHT / 2 - 0.1, q5[1], (11, WALL_HEIGHT, 1), h, "Wall"))
        if o.get("cp"):
            x0, z0, h = p["samples"][0]
            f = fwd(h)
            gates.append(checkpoint("Checkpoint%d" % (len(gates) + 1), x0 + f[0] * 2, z0 + f[1] * 2, h, w))
        if not gap:
            # Grass verges along the road and lane paint on it.
            for side in (-1, 1):
                for i in range(1, len(p["samples"])):
                    (x0, z0, h0), (x1, z1, h1) = p["samples"][i - 1], p["samples"][i]
                    hm = (h0 + h1) / 2
                    length = math.hypot(x1 - x0, z1 - z0) + (0.8 if p["kind"] == "turn" else 0)
                    r = right(hm)
                    off = side * (w / 2 + 15)
                    c = ((x0 + x1) / 2 + r[0] * off, (z0 + z1) / 2 + r[1] * off, hm)
                    if not o.get("bridge") and not ("water" in o and (side < 0) == (o["water"][0] == "left")) \
                            and not ("flip" in o and (side < 0) == (o["flip"] == "left")):
                        scenery.append(shape_at(c, hm, [28, 0.3, length], GRASS, -0.16))
            if p["kind"] == "road" and not o.get("bridge"):
                for s in range(2, int(p["length"]) - 2, 10):
                    scenery.append(shape_at(at(p, s + 2), p["samples"][0][2], [0.25, 0.02, 4], PAINT, 0.01))
    return track, hazards, gates, scenery


def floor(centre, heading, width, length, y):
    """A flat rectangle of two triangles centred on `centre`, along the heading."""
    f, r = fwd(heading), right(heading)
    x, z = centre[0], centre[1]
    w, l = width / 2, length / 2
    corners = [(-w, -l), (w, -l), (w, l), (-w, l)]
    verts = [(x + r[0] * a + f[0] * b, y, z + r[1] * a + f[1] * b) for a, b in corners]
    return verts, [0, 2, 1, 0, 3, 2]


def shape_at(point, heading, size, color, y):
    """A seen-only box at a world point, turned to the heading (one VisualShape on an object of its own)."""
    return {"x": point[0], "z": point[1], "h": heading, "size": size, "color": color, "y": y}


def scenery_objects(items):
    """Seen-only boxes, those along the same heading sharing an object turned to it (the file stays small)."""
    groups = {}
    for it in items:
        groups.setdefault(round(it["h"], 3), []).append(it)
    out = []
    for n, (h, group) in enumerate(sorted(groups.items()), 1):
        f, r = fwd(h), right(h)
        # Each centre in the object's own space: across along its right, along its forward.
        comps = [shape("box", r3(it["size"]), it["color"],
                       r3((it["x"] * r[0] + it["z"] * r[1], it["y"], it["x"] * f[0] + it["z"] * f[1]))) for it in group]
        out.append(obj("Look%d" % n, (0, 0, 0), comps, rotation=(0, h, 0) if h else None))
    return out


def steps_between(pieces):
    """Short walls across the road's edge where it narrows or widens, so the edge stays closed."""
    out = []
    for n in range(1, len(pieces)):
        a, b = pieces[n - 1], pieces[n]
        if a["w"] == b["w"] or a["opts"].get("gap") or b["opts"].get("gap"):
            continue
        x, z, h = b["samples"][0]
        r = right(h)
        lo, hi = min(a["w"], b["w"]) / 2 + 0.5, max(a["w"], b["w"]) / 2 + 1.0
        for side, sign in (("L", -1), ("R", 1)):
            mid = sign * (lo + hi) / 2
            out.append(box("P%dStep%s" % (n + 1, side), x + r[0] * mid, WALL_HEIGHT / 2 - 0.1, z + r[1] * mid,
                           (hi - lo, WALL_HEIGHT, 1), h, "Wall"))
    return out


def level(n, plan, source):
    pieces = lay_out(plan["course"], plan["width"])
    track, hazards, gates, scenery = build_course(pieces)
    end = pieces[-1]
    ex, ez, eh = end["samples"][-1]
    f = fwd(eh)
    if plan.get("reverse"):
        # A bay to back into: a pocket against the end wall on the right, open towards the road behind,
        # walled off from the lane beside it. Only an entry facing out of it counts.
        px, pz, _ = at(end, end["length"] - POCKET[1] / 2, pocket_across(end))
        dest = destination(px, pz, eh, POCKET[0] - 0.4, POCKET[1] - 0.4, reverse=True)
        q = at(end, end["length"] - POCKET[1] / 2, pocket_across(end) - POCKET[0] / 2 - 0.5)
        track.append(box("PocketWall", q[0], WALL_HEIGHT / 2 - 0.1, q[1], (1, WALL_HEIGHT, POCKET[1]), eh, "Wall"))
    else:
        bay_len = 14 if n < 14 else 10
        bay_w = min(end["w"] - 2, 12)
        dest = destination(ex - f[0] * (bay_len / 2 + 4), ez - f[1] * (bay_len / 2 + 4), eh, bay_w, bay_len)
    track.append(box("WallEnd", ex + f[0] * 0.5, WALL_HEIGHT / 2 - 0.1, ez + f[1] * 0.5, (end["w"] + 2, WALL_HEIGHT, 1), eh, "Wall"))
    track.append(box("WallStart", 0, WALL_HEIGHT / 2 - 0.1, -6.5, (pieces[0]["w"] + 2, WALL_HEIGHT, 1), 0, "Wall"))
    track += steps_between(pieces)
    track.insert(0, mesh("StartApron", *floor((0, -3), 0, pieces[0]["w"], 6, 0), ASPHALT))

    out = {"scene": "level%02d" % n,
           "comment": "written by scripts/bike_levels.py; the shared blocks come from level01.json",
           "clips": copy.deepcopy(source["clips"]), "skybox": source.get("skybox"),
           "include": list(source.get("include", [])), "materials": copy.deepcopy(source.get("materials", {}))}
    out["materials"].update({k: {"color": c} for k, c in MATERIALS.items() if k not in out["materials"]})
    out["objects"] = []
    for o in source["objects"]:
        if o["name"] not in SHARED:
            continue
        o = copy.deepcopy(o)
        if o["name"] == "GameController":
            gc = o["components"][0]
            gc["gameTimer"] = plan["timer"]
            gc["crashesThreshold"] = plan["crashes"]
        if o["name"] == "Objectives":
            for c in o.get("children", []):
                if c["name"] == "ObjectiveArrow":
                    c["position"] = r3((ex, 0, ez))
        if o["name"] == "Canvas":
            for panel in o.get("children", []):
                if panel["name"] == "ObjectivePanel":
                    for c in panel.get("children", []):
                        if c["name"] == "Title":
                            for comp in c["components"]:
                                if comp["class"] == "Text":
                                    comp["text"] = "Level %d. %s" % (n, plan["title"])
        out["objects"].append(o)
        if o["name"] == "SpawnPoint":
            out["objects"].append(obj("Track", children=track))
            out["objects"].append(obj("Hazards", children=hazards + [
                box("FallZone", 0, FALL_Y, 0, (3000, 2, 3000), 0, trigger=True, extra=[{"class": "carResetScript"}])]))
    out["objects"].append(obj("Scenery", children=scenery_objects(scenery) + [
        obj("LowGround", (0, 0, 0), [shape("box", [3000, 0.2, 3000], LOW_GRASS, [0, FALL_Y + 1.05, 0])])]))
    out["objects"].append(obj("Chain", (0, 0, 0), [{"class": "Checkpoints", "arrowScript": "/CameraRig/GuidanceArrow",
                                                    "parkingSpot": ["/Chain/Destination"]}], gates + [dest]))
    out["physics"] = copy.deepcopy(source["physics"])
    return out


def main():
    source = read(SOURCE)
    for n, plan in LEVELS.items():
        write("level%02d.json" % n, level(n, plan, source))
    build = read("build.json")
    scenes = build["scenes"]
    for n in range(FIRST, LAST + 1):
        scenes[n] = "level%02d.json" % n
    write("build.json", build)


if __name__ == "__main__":
    main()
