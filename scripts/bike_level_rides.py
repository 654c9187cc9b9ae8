#!/usr/bin/env python3
"""Writes the ride files of the bike levels 6 to 20 (content/scenes/levelNN.json, scripts/bike_levels.py):
content/rides/levelNN.ride, a keyboard-like input script that rides the level from its spawn through
every checkpoint into the parking bay and holds the bike there until the level is cleared.

The rides are found by riding: a headless `kickstand play --interactive` session loads the level and a
simple rider (steering after a point ahead on the level's racing line, throttle and brake after the
speed the line wants there) chooses the inputs for each fifth of a second from where the bike is. The
inputs it chose are the ride; `kickstand run --scene N --ride FILE` replays them step for step (the
world is deterministic), and the ctest content/bike_level_rides checks that every ride still clears
its level. Rerun this after changing a level or the bike's handling:

    python3 scripts/bike_level_rides.py [--kickstand build/dev/app/kickstand] [LEVEL ...]
"""
import math
import os
import re
import subprocess
import sys
import tempfile

import bike_levels

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
RIDES = os.path.join(ROOT, "content", "rides")
CHUNK = 0.2            # seconds of one choice of inputs
START = 3              # `kickstand run` runs its --seconds (3 by default) before the ride
WHEELBASE = 1.44
MAX_STEER, STEER_AT_TOP, TOP_SPEED = 28.0, 5.0, 36.0   # the bikes' handling (scripts/level01_track.py)
BRAKE_DECEL = 3.5      # m/s² the rider plans to brake with
BIKE = "Bike0(Clone)"


# ---------------------------------------------------------------- the racing line

def clear_offset(half, obstacles):
    """Where to pass across a road of half width `half` with obstacles occupying [(a, b), ...]: the
    point nearest the centre that keeps 2 m from every obstacle and from the walls."""
    best = None
    edges = sorted(obstacles)
    free, lo = [], -half
    for a, b in edges:
        free.append((lo, a))
        lo = max(lo, b)
    free.append((lo, half))
    for a, b in free:
        a2, b2 = a + 2.0, b - 2.0
        if a2 > b2:
            if b - a < 1.6:
                continue
            x = (a + b) / 2
        else:
            x = min(max(0.0, a2), b2)
        if best is None or abs(x) < abs(best):
            best = x
    return best if best is not None else 0.0


def racing_line(n):
    """Points every metre along level n's course: (x, z, target speed), then the bay's centre."""
    plan = bike_levels.LEVELS[n]
    pieces = bike_levels.lay_out(plan["course"], plan["width"])
    raw = []   # (x, z, heading, speed, wanted offset or None)
    for i, p in enumerate(pieces):
        o = p["opts"]
        nxt = pieces[i + 1]["opts"] if i + 1 < len(pieces) else {}
        if p["kind"] == "turn":
            radius = p["length"] / abs(math.radians(p["samples"][-1][2] - p["samples"][0][2]))
            speed = min(15.0, math.sqrt(3.2 * radius))
        elif o.get("gap") or nxt.get("gap") or "kicker" in o:
            speed = 19.0
        elif o.get("bridge"):
            speed = 11.0
        elif "hump" in o:
            speed = 11.0
        elif o.get("pillars") or o.get("blocks"):
            speed = 10.0
        else:
            speed = 18.0
        obstacles = [(s, x - 0.6, x + 0.6) for s, x in o.get("pillars", [])] + \
                    [(s, x - w / 2, x + w / 2) for s, x, w in o.get("blocks", [])]
        samples = p["samples"]
        for k in range(1, len(samples)):
            (x0, z0, h0), (x1, z1, h1) = samples[k - 1], samples[k]
            seg = math.hypot(x1 - x0, z1 - z0)
            steps = max(1, int(round(seg)))
            for j in range(steps):
                t = j / steps
                x, z, h = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, h0 + (h1 - h0) * t
                want = None
                if p["kind"] == "road":
                    s = (k - 1) * seg + seg * t
                    near = [(a, b) for s0, a, b in obstacles if abs(s - s0) < 4]
                    if near:
                        want = clear_offset(p["w"] / 2, near)
                raw.append([x, z, h, speed, want])
    ex, ez, eh = pieces[-1]["samples"][-1]
    raw.append([ex, ez, eh, 0.0, None])
    # Smooth the offsets (0 where nothing is in the way) over 9 m either side.
    offs = [r[4] if r[4] is not None else 0.0 for r in raw]
    fixed = [r[4] is not None for r in raw]
    smooth = []
    for i in range(len(raw)):
        window = [offs[j] for j in range(max(0, i - 9), min(len(raw), i + 10))]
        v = sum(window) / len(window)
        if fixed[i] and abs(offs[i]) > abs(v):
            v = offs[i]
        smooth.append(v)
    line = []
    for (x, z, h, speed, _), off in zip(raw, smooth):
        r = bike_levels.right(h)
        line.append((x + r[0] * off, z + r[1] * off, speed))
    if plan.get("reverse"):
        return reverse_line(pieces, line[:-int(pieces[-1]["length"]) - 1])
    # The bay: stop at its centre (bike_levels.level places it bay_len / 2 + 4 before the end wall).
    bay_len = 14 if n < 14 else 10
    f = bike_levels.fwd(eh)
    stop = (ex - f[0] * (bay_len / 2 + 4), ez - f[1] * (bay_len / 2 + 4))
    cut = min(range(len(line)), key=lambda i: math.hypot(line[i][0] - stop[0], line[i][1] - stop[1]))
    line = line[:cut + 1] + [(stop[0] + f[0] * d, stop[1] + f[1] * d, 0.0) for d in range(1, 12)]
    # Plan the braking: no point wants more speed than the next ones allow.
    speeds = [p[2] for p in line]
    speeds[cut] = 0.0
    for i in range(cut, len(speeds)):
        speeds[i] = 0.0
    for i in range(len(speeds) - 2, -1, -1):
        speeds[i] = min(speeds[i], math.sqrt(speeds[i + 1] ** 2 + 2 * BRAKE_DECEL * 1.0))
    return [(p[0], p[1], v) for p, v in zip(line, speeds)], cut, stop, None


U_RADIUS = 5.0


def reverse_line(pieces, ahead):
    """The line of a reverse-parking finale: up the lane beside the pocket, a right-hand U-turn short of
    it, back out facing the road to line up with the pocket, and stop; the rider then backs in."""
    end = pieces[-1]
    length = end["length"]
    across = bike_levels.pocket_across(end)
    lane = across - 2 * U_RADIUS
    turn_at = length - bike_levels.POCKET[1] - 8
    pts = list(ahead)
    # Ease over to the lane on the last piece, then the U-turn and the way back.
    local = []
    for s in range(0, int(turn_at) + 1):
        local.append((s, lane * min(1.0, s / 18.0), 9.0 if s < turn_at - 12 else 4.0))
    for i in range(1, 19):
        a = math.pi * i / 18
        local.append((turn_at + U_RADIUS * math.sin(a), across - U_RADIUS - U_RADIUS * math.cos(a), 4.0))
    back_to = turn_at - 9
    for s in range(int(turn_at) - 1, int(back_to) - 1, -1):
        local.append((s, across, 3.0))
    start = len(pts)
    for s, x, v in local:
        q = bike_levels.at(end, s, x)
        pts.append((q[0], q[1], v))
    cut = len(pts) - 1
    speeds = [p[2] for p in pts]
    speeds[cut] = 0.0
    for i in range(len(speeds) - 2, -1, -1):
        speeds[i] = min(speeds[i], math.sqrt(speeds[i + 1] ** 2 + 2 * BRAKE_DECEL * 1.0))
    # Beyond the stop the line goes on the same way, so the rider keeps looking along it.
    stop = bike_levels.at(end, back_to, across)
    beyond = [bike_levels.at(end, back_to - d, across) for d in range(1, 12)]
    line = [(p[0], p[1], v) for p, v in zip(pts, speeds)] + [(b[0], b[1], 0.0) for b in beyond]
    pocket = bike_levels.at(end, length - bike_levels.POCKET[1] / 2, across)
    return line, cut, (stop[0], stop[1]), (pocket[0], pocket[1], pocket[2])


# ---------------------------------------------------------------- the session

class Session:
    def __init__(self, kickstand, n):
        self.tmp = tempfile.mkdtemp(prefix="kickstand-rides-")
        self.proc = subprocess.Popen([kickstand, "play", "--headless", "--interactive", "--save", ":memory:"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, cwd=self.tmp, bufsize=1)
        self.send("relaunch", "load %d" % n, "seconds %d" % START)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def expect_line(self, pattern):
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise RuntimeError("kickstand ended")
            m = re.search(pattern, out)
            if m:
                return m

    def state(self):
        self.send("expect position %s 99999 99999 99999 0.0001" % BIKE,
                  "expect rotation %s 1 2 3 0" % BIKE,
                  "expect field %s BikeController.forwardVelocity 99999 0.0001" % BIKE)
        num = r"(-?[0-9.e+-]+)"
        p = self.expect_line(r"expected position .* actual \[%s,%s,%s\]" % (num, num, num))
        r = self.expect_line(r"expected rotation .* actual \[%s,%s,%s\]" % (num, num, num))
        v = self.expect_line(r"forwardVelocity .* actual %s" % num)
        return [float(p.group(i)) for i in (1, 2, 3)], float(r.group(2)), float(v.group(1))

    def check(self, line):
        """Runs a check; True when it passed (nothing printed before the sync line)."""
        self.send(line, 'expect log "@@sync@@"')
        failed = False
        while True:
            out = self.proc.stdout.readline()
            if not out:
                raise RuntimeError("kickstand ended")
            if "@@sync@@" in out:
                return not failed
            if "expected" in out:
                failed = True

    def close(self):
        try:
            self.send("quit")
            self.proc.communicate(timeout=10)
        except Exception:
            self.proc.kill()


def wrap(a):
    return (a + 180.0) % 360.0 - 180.0


def drive(kickstand, n):
    line, cut, stop, pocket = racing_line(n)
    s = Session(kickstand, n)
    rows, at, last = [], 0, None
    stopped_for = 0
    try:
        for _ in range(int(400 / CHUNK)):
            pos, yaw, v = s.state()
            x, z = pos[0], pos[2]
            if last and math.hypot(x - last[0], z - last[1]) > 8:
                print("level %d: the bike was put back at %.1f s (%.1f, %.1f)" % (n, START + len(rows) * CHUNK, x, z))
            last = (x, z)
            # The nearest line point, searched forward from the last one.
            best = min(range(at, min(len(line), at + 60)), key=lambda i: math.hypot(line[i][0] - x, line[i][1] - z))
            at = best
            look = max(7.0, 0.75 * abs(v))
            j = min(len(line) - 1, best + int(look))
            tx, tz = line[j][0], line[j][1]
            alpha = math.radians(wrap(math.degrees(math.atan2(tx - x, tz - z)) - yaw))
            ld = max(1.0, math.hypot(tx - x, tz - z))
            delta = math.degrees(math.atan(2 * WHEELBASE * math.sin(alpha) / ld))
            share = min(1.0, abs(v) / TOP_SPEED)
            steer = max(-1.0, min(1.0, delta / (MAX_STEER + (STEER_AT_TOP - MAX_STEER) * share)))
            to_stop = math.hypot(stop[0] - x, stop[1] - z)
            target = line[best][2]
            if best >= cut - 2 or (best > cut - 30 and to_stop < 1.5):
                target = 0.0
            err = target - v
            thr = brk = 0.0
            if target == 0.0 and v < 1.2:
                thr = brk = 0.0
            elif err > -0.3:
                thr = max(0.0, min(1.0, 0.25 + 0.35 * err))
            elif err < -1.0:
                brk = max(0.15, min(1.0, -err / 4.0))
            row = "%g %g %g %g" % (round(thr, 2), round(brk, 2), round(steer, 2), CHUNK)
            rows.append(row)
            s.send("ride " + row)
            if best >= cut - 2 and abs(v) < 0.3:
                stopped_for += 1
                if stopped_for >= 3:
                    break
        if pocket:
            back_in(s, rows, pocket)
        # Hold still in the bay until the level is cleared (1.7 s in the bay, then the clear).
        for _ in range(3):
            rows.append("0 0 0 1")
            s.send("ride 0 0 0 1")
        ok = s.check("expect pref LevelsClearedAmature %d" % (n + 1))
        pos, yaw, v = s.state()
        return rows, ok, pos
    finally:
        s.close()


def back_in(s, rows, pocket):
    """Reverse straight back into the pocket (the brake held at a standstill drives the bike backwards;
    the throttle while rolling backwards brakes) and stop at its middle."""
    px, pz, heading = pocket
    f = bike_levels.fwd(heading)
    for _ in range(int(30 / CHUNK)):
        pos, yaw, v = s.state()
        left = (px - pos[0]) * f[0] + (pz - pos[2]) * f[1]   # metres still to go, backwards
        if left > 0.8 + 0.6 * abs(v):
            row = "0 0.7 0 %g" % CHUNK
        elif v < -0.3:
            row = "0.6 0 0 %g" % CHUNK
        else:
            return
        rows.append(row)
        s.send("ride " + row)


HEADER = """# Level {n} ridden from its spawn into the parking bay and held there until it is cleared:
#   kickstand run --scene {n} --ride content/rides/level{n:02d}.ride
# Found by riding the level (scripts/bike_level_rides.py writes it again after a change of the level).
# A line THROTTLE BRAKE STEER SECONDS holds those inputs for SECONDS of game time.
"""

FOOTER = """# Cleared: the level-clear panel is up and the progress counter moved on.
expect field GameController GameControllerScript.currentState 4
expect pref LevelsClearedAmature {next}
expect static BikeRider.crashCount 0
"""


def main(argv):
    kickstand = os.path.join(ROOT, "build", "dev", "app", "kickstand")
    levels = []
    it = iter(argv)
    for a in it:
        if a == "--kickstand":
            kickstand = next(it)
        else:
            levels.append(int(a))
    levels = levels or sorted(bike_levels.LEVELS)
    bad = 0
    for n in levels:
        rows, ok, pos = drive(kickstand, n)
        print("level %d: %d rows, %.1f s, %s at (%.1f, %.1f)" % (n, len(rows), START + sum(float(r.split()[3]) for r in rows),
                                                              "cleared" if ok else "NOT cleared", pos[0], pos[2]))
        if not ok:
            bad += 1
            continue
        os.makedirs(RIDES, exist_ok=True)
        with open(os.path.join(RIDES, "level%02d.ride" % n), "w") as f:
            f.write(HEADER.format(n=n))
            f.write("\n".join(rows) + "\n")
            f.write(FOOTER.format(next=n + 1))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
