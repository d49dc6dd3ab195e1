#!/usr/bin/env python3
"""Writes the claw game's level scenes 2 to 30 (assets/levels/level_NN.json)
from the table below: each level a theme, speeds and a list of beats (toys,
patterns of toys, obstacles) laid out along the track in order. Level 1 is
authored by hand. Run it after changing the table; the files it writes are
ordinary authored scenes, so a designer may also touch one up by hand (and
then take that level out of the table).

    scripts/lay_out_levels.py [assets-folder]
"""

import json
import random
import sys
from pathlib import Path

# Themes: the track's colours, the ground, the scenery and the music.
THEMES = {
    "candy": {"track": "", "ground": "#B5E8F5", "deco": ["candy_tree", "lollipop", "gift_box"],
              "music": "Candy"},
    "mint": {"track": "_mint", "ground": "#E6F5A8", "deco": ["candy_tree", "candy_tree", "lollipop"],
             "music": "Garden"},
    "grape": {"track": "_grape", "ground": "#F5D6E8", "deco": ["gift_box", "lollipop", "gift_box"],
              "music": "Night"},
}

GIANTS = ["bear", "duck", "frog", "robot", "bunny"]
TOYS = ["duck", "bunny", "frog", "robot", "bear"]

# Each level: (name, what it brings, theme, runner speed, down speed, gap
# between beats, beats). Beats:
#   "t"            a toy, on the other side from the one before
#   "t0"           a toy in the middle
#   "row"          three toys one behind the other, 5 apart, in one lane
#   "cluster"      three toys close together
#   "pole", "barrier", "bomb"   a still obstacle between the toys
#   "nearpole", "nearbomb"      a toy with an obstacle right beside it
#   "slide:S"      a barrier sliding across the track at S units a second
#   "spin:D"       an arm turning at D degrees a second
#   "swing:P"      a pendulum swinging every P seconds
#   "gate:C/O"     a gate closed C seconds, open O seconds, a toy behind it
#   "lane:G1/G2"   narrowing walls, the gap going from G1 to G2, toys inside
LEVELS = [
    None,  # level 1: by hand
    ("Mind the poles", "Two spiked poles: do not dive onto them.", "candy", 4.3, 15, 7,
     "t t pole t t t pole t t"),
    ("Barriers", "Wide barriers right behind toys: let go in time.", "candy", 4.5, 15, 7,
     "t t barrier t t pole t barrier t t"),
    ("Bombs", "Low bombs: only a dive right onto one ends the run.", "mint", 4.7, 15.5, 7,
     "t bomb t bomb barrier t bomb t pole bomb t"),
    ("In a row", "Toys one behind the other: the sway brings the claw back to them.", "mint", 4.8, 15.5, 7,
     "t row pole t t bomb row t barrier t"),
    ("Close by", "Toys right beside an obstacle: dive straight down.", "mint", 5.0, 16, 7,
     "t nearpole t bomb t nearbomb t barrier t nearpole t t"),
    ("Sliding barrier", "A barrier slides across the track, slowly.", "candy", 5.0, 16, 8,
     "t t slide:2 t t pole t slide:2 t t"),
    ("Busy traffic", "Faster sliders, more of them.", "candy", 5.2, 16, 7,
     "t slide:3 t bomb t slide:3 t row slide:3.5 t t"),
    ("Clusters", "Little heaps of toys between the sliders.", "candy", 5.2, 16, 7,
     "t cluster slide:3 t pole cluster t slide:3 t t"),
    ("Spinning arm", "An arm turns at the toys' height: wait for it to pass.", "grape", 5.2, 16, 8,
     "t t spin:60 t t t spin:60 t t"),
    ("Round and round", "Faster arms, one each way.", "grape", 5.4, 16.5, 7,
     "t spin:80 t t spin:-80 t pole t spin:90 t t"),
    ("Arms and poles", "Arms between still obstacles.", "grape", 5.5, 16.5, 7,
     "t barrier t spin:80 t t spin:-90 t bomb t t"),
    ("The gate", "A gate opens and closes: dive while it is down.", "mint", 5.4, 16.5, 8,
     "t t gate:1.6/1.8 t t pole t gate:1.6/1.8 t t"),
    ("Gates and rows", "Rows of toys behind the gates.", "mint", 5.7, 17, 7,
     "t gate:1.4/1.4 row t nearbomb gate:1.3/1.3 row t t"),
    ("Rhythm", "Gates in quicker rhythm.", "mint", 5.6, 16.5, 7,
     "t gate:1.4/1.4 t bomb gate:1.2/1.4 t t slide:3 t gate:1.2/1.2 t t"),
    ("Pendulum", "A weight swings across the track.", "grape", 5.6, 17, 8,
     "t t swing:2.6 t t bomb swing:2.6 t swing:2.6 t"),
    ("Swing time", "Quicker pendulums.", "grape", 5.8, 17, 7,
     "t swing:2.2 t t swing:2.0 t pole t swing:2.2 t t t"),
    ("Swings and arms", "Pendulums and arms together.", "grape", 6.0, 17, 7,
     "t swing:2.4 t spin:80 t cluster t spin:-80 t t"),
    ("Narrow lane", "Walls close in: dive only while the claw is in the gap.", "candy", 5.8, 17, 8,
     "t t lane:8/7 t t pole t lane:8/6.5 t t"),
    ("Tighter", "The gap narrows further.", "candy", 6.0, 17, 7,
     "t lane:7.5/6.5 t t lane:7/6 t t slide:3 t t"),
    ("Lanes and gates", "A lane that ends at a gate.", "candy", 6.1, 17.5, 7,
     "t lane:7.5/6 gate:1.3/1.4 t t spin:90 t lane:7/5.5 t t"),
    ("Mixed bag", "Every kind met so far.", "mint", 6.2, 17.5, 7,
     "t slide:3.5 t spin:80 t gate:1.4/1.4 t swing:2.4 t t lane:7.5/6.5 t t"),
    ("Fast sliders", "Sliders at speed, toys in rows.", "mint", 6.3, 17.5, 6,
     "t slide:4.5 t slide:5 row slide:5 t nearbomb slide:5 t slide:5.5 t"),
    ("Fast arms", "Arms turning quickly.", "grape", 6.4, 17.5, 6,
     "t spin:110 t spin:-110 nearbomb spin:120 barrier spin:120 cluster spin:-110 t"),
    ("Tick tock", "Pendulums in a row.", "grape", 6.5, 18, 6,
     "t swing:2.0 swing:1.8 nearpole swing:1.8 t pole swing:2.0 swing:1.7 nearbomb t"),
    ("Gatekeeper", "Quick gates one after another.", "mint", 6.6, 18, 6,
     "t gate:1.1/1.1 gate:1.0/1.1 t bomb gate:1.0/1.0 nearpole gate:1.0/1.0 row gate:0.9/1.0 t"),
    ("The squeeze", "A long lane with obstacles after it.", "candy", 6.7, 18, 6,
     "t lane:6.5/5 t slide:4.5 t nearpole spin:110 t swing:1.8 t nearbomb spin:-120 t"),
    ("Storm", "Everything, faster.", "grape", 6.8, 18, 6,
     "t swing:1.9 spin:120 nearbomb gate:1.0/1.0 slide:4.5 t lane:6.5/5 swing:1.8 nearpole spin:-120 t"),
    ("Almost there", "Little room between the hazards.", "mint", 7.0, 18.5, 5,
     "t slide:5 spin:-120 cluster gate:1.0/1.0 nearpole swing:1.8 nearbomb slide:5 lane:6.5/5 spin:120 swing:1.7 t"),
    ("Grand prize", "The longest run, an obstacle between every toy.", "grape", 7.2, 18.5, 5,
     "t swing:1.8 slide:5 spin:130 nearbomb gate:0.9/1.0 row swing:1.7 lane:6/5 spin:-130 nearpole slide:5.5 swing:1.6 nearbomb t"),
]


def fmt(v):
    if isinstance(v, float):
        return ("%.2f" % v).rstrip("0").rstrip(".")
    return str(v)


def vec(v):
    return "[" + ", ".join(fmt(float(x)) for x in v) + "]"


class Layout:
    """Places the beats of a level along z and keeps the scene's lines."""

    def __init__(self, rng, gap):
        self.rng = rng
        self.gap = gap
        self.z = 24.0
        self.side = 1
        self.toys = []       # (kind, x, z)
        self.obstacles = []  # scene lines
        self.counts = {}

    def toy(self, x, z):
        self.toys.append((TOYS[len(self.toys) % len(TOYS)], x, z))

    def next_x(self):
        self.side = -self.side
        return self.side * self.rng.choice([1.5, 2.5, 3.5, 4.5])

    def count(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    def obstacle(self, line):
        self.obstacles.append(line)

    def beat(self, word):
        rng, z = self.rng, self.z
        kind, _, arg = word.partition(":")
        if kind == "t":
            self.toy(self.next_x(), z)
            self.z += self.gap + 4
        elif kind == "t0":
            self.toy(0.0, z)
            self.z += self.gap + 4
        elif kind == "row":
            x = self.next_x()
            for i in range(3):
                self.toy(x, z + 5 * i)
            self.z += 10 + self.gap + 4
        elif kind == "cluster":
            x = self.next_x()
            x = max(-3.5, min(3.5, x))
            self.toy(x - 1.2, z)
            self.toy(x + 1.2, z)
            self.toy(x, z + 2.5)
            self.z += 2.5 + self.gap + 4
        elif kind in ("pole", "bomb", "nearpole", "nearbomb"):
            # A toy with the obstacle beside it: a dive off by a little, or
            # one that hangs on at the bottom, touches it.
            near = kind.startswith("near")
            name = "spike_pole" if kind.endswith("pole") else "bomb"
            aside = {"spike_pole": 2.7, "bomb": 3.0}[name] - (0.3 if near else 0.0)
            x = max(-3.0, min(3.0, self.next_x()))
            self.toy(x, z)
            ox = x - aside if x > 0 else x + aside
            self.obstacle('{"template": "templates/obstacles/%s.json", "transform": {"position": %s}}'
                          % (name, vec([ox, 0, z + (2.0 if name == "bomb" else 0.0)])))
            self.count(name.replace("spike_", ""))
            self.z += self.gap + 4
        elif kind == "barrier":
            # Right behind a toy in its lane: a claw that stays down after a
            # miss is carried into it.
            x = self.next_x()
            self.toy(x, z)
            self.obstacle('{"template": "templates/obstacles/barrier.json", "transform": {"position": %s}}'
                          % vec([max(-3.0, min(3.0, x)), 0, z + 3.2]))
            self.count("barrier")
            self.z += self.gap + 5
        elif kind == "slide":
            # A toy just behind the sliding barrier: dive when it has passed.
            speed = float(arg)
            self.obstacle('{"template": "templates/obstacles/sliding_barrier.json", "transform": {"position": %s},\n'
                          '     "overrides": [{"component": "PathMover", "fields": {"speed": %s, "phase": %s}}]}'
                          % (vec([0, 0, z]), fmt(speed), fmt(round(rng.uniform(0, 3), 1))))
            self.toy(rng.choice([-2.5, -1.5, 1.5, 2.5]), z + 1.4)
            self.count("sliding barrier")
            self.z += 1.4 + self.gap + 4
        elif kind == "spin":
            # A toy inside the arm's circle, beside the hub.
            dps = float(arg)
            self.z += 4.5
            self.obstacle('{"template": "templates/obstacles/spinning_arm.json", "transform": {"position": %s},\n'
                          '     "overrides": [{"component": "Spinner", "fields": {"degreesPerSecond": %s, "phase": %s}}]}'
                          % (vec([0, 0, self.z]), fmt(dps), fmt(round(rng.uniform(0, 2), 1))))
            self.toy(self.next_x() and (3.0 if self.side > 0 else -3.0), self.z)
            self.count("spinning arm")
            self.z += 4.5 + self.gap + 2
        elif kind == "swing":
            # A toy under the pendulum's swing.
            period = float(arg)
            self.obstacle('{"template": "templates/obstacles/pendulum.json", "transform": {"position": %s},\n'
                          '     "overrides": [{"object": "swing", "component": "Pendulum", "fields": {"period": %s, "phase": %s}}]}'
                          % (vec([0, 0, z]), fmt(period), fmt(round(rng.uniform(0, period), 1))))
            self.toy(rng.choice([-3.0, -1.5, 0.0, 1.5, 3.0]), z + 0.6)
            self.count("pendulum")
            self.z += 0.6 + self.gap + 4
        elif kind == "gate":
            # A toy right behind the door: it can be grabbed only while the
            # door is down.
            closed, opened = (float(v) for v in arg.split("/"))
            self.obstacle('{"template": "templates/obstacles/rhythm_gate.json", "transform": {"position": %s},\n'
                          '     "overrides": [{"object": "door", "component": "RhythmGate", "fields": '
                          '{"closedSeconds": %s, "openSeconds": %s, "phase": %s}}]}'
                          % (vec([0, 0, z]), fmt(closed), fmt(opened), fmt(round(rng.uniform(0, closed + opened), 1))))
            self.count("gate")
            self.toy(rng.choice([-2.5, 0.0, 2.5]), z + 1.0)
            self.z += 1.0 + self.gap + 4
        elif kind == "lane":
            g1, g2 = (float(v) for v in arg.split("/"))
            for i, g in enumerate((g1, (g1 + g2) / 2, g2)):
                wz = z + 5 + 10 * i
                for sx in (-1, 1):
                    self.obstacle('{"template": "templates/obstacles/lane_wall.json", "transform": {"position": %s}}'
                                  % vec([sx * (g / 2 + 0.5), 0, wz]))
                self.toy(0.0, wz)
            self.count("narrowing lane")
            self.z += 30 + self.gap
        else:
            raise SystemExit("unknown beat %r" % word)


def track_pieces(theme, length):
    suffix = THEMES[theme]["track"]
    lines = ['{"template": "templates/track/track_start%s.json"}' % suffix]
    for z in range(20, length, 20):
        lines.append('{"template": "templates/track/track_straight%s.json", "transform": {"position": [0, 0, %d]}}'
                     % (suffix, z))
    return lines


def scenery(rng, theme, length, gate):
    deco = THEMES[theme]["deco"]
    lines = []
    z = 10.0
    while z < gate + 14:
        for side in (-1, 1):
            kind = rng.choice(deco)
            x = side * rng.uniform(18, 26)
            lines.append('{"template": "templates/deco/%s.json", "transform": {"position": %s, "euler": {"y": %d}}}'
                         % (kind, vec([round(x), -1.2, round(z + rng.uniform(-3, 3))]), rng.randrange(360)))
        z += 13
    for i, x in enumerate((-30, -19, -9, 9, 19, 30)):
        kind = deco[i % len(deco)]
        lines.append('{"template": "templates/deco/%s.json", "transform": {"position": %s, "euler": {"y": %d}, '
                     '"scale": [1.6, 1.6, 1.6]}}' % (kind, vec([x, -1.2, gate + (34 if i % 2 == 0 else 41)]), 61 * i))
    return lines


def write_level(number, plan, out, how=None, seed=None, path=None):
    """Writes level `number` from `plan` into the folder `out` (or to `path`);
    `how` replaces the comment line saying how the level was made, `seed`
    the random seed of its layout (from the number by default)."""
    name, blurb, theme, speed, down, gap, beats = plan
    rng = random.Random(number * 7919 if seed is None else seed)
    layout = Layout(rng, gap)
    for word in beats.split():
        layout.beat(word)
    gate = int(((layout.z + 8 + 19) // 20) * 20) - 4
    length = gate + 4
    seconds = (gate - 7.4) / speed
    up = round(down * 0.75 * 2) / 2
    obstacles = ", ".join("%d %s%s" % (n, k, "s" if n > 1 else "") for k, n in sorted(layout.counts.items()))
    header = [
        "// Level %d: %s" % (number, name),
        "// Track %d long, runner speed %s, gripper up %s / down %s; the runner" % (length, fmt(speed), fmt(up), fmt(down)),
        "// starts at z = 6 and stops at the finish gate (z = %d) after about %d seconds." % (gate, round(seconds)),
        "// %d toys; obstacles: %s. %s" % (len(layout.toys), obstacles or "none", blurb),
        how or "// Laid out by scripts/lay_out_levels.py (theme \"%s\"); edit the table there." % theme,
    ]
    giant = GIANTS[number % len(GIANTS)]
    # Harder levels ask for a smaller share of their toys for each star.
    stars = [0, 0.5, 0.85] if number <= 10 else [0, 0.45, 0.75] if number <= 20 else [0, 0.4, 0.65]
    objects = []
    objects.append('''// The level flow: waits for the first tap, plays, then the finish sequence.
    {"name": "LevelFlow", "components": [
      {"$type": "LevelStateMachine", "_allStates": [{"$ref": "entry"}, {"$ref": "gameplay"}, {"$ref": "finish"}],
       "_initialState": {"$ref": "entry"}},
      {"$type": "EntryState", "$id": "entry"},
      {"$type": "GameplayState", "$id": "gameplay"},
      {"$type": "FinishState", "$id": "finish", "toyBasket": {"$ref": "toyPile"},
       "finishTarget": {"$ref": "finishJump"}, "giantToy": {"$ref": "giant"},
       "cameraSwitcher": {"$ref": "cameras"}, "confetti": {"$ref": "confetti"}},
      // The score: the stars for the share of the level's toys in the cart.
      {"$type": "LevelScore", "cart": {"$ref": "cart"}, "starShares": %s}]}''' % vec(stars))
    objects.append('''// The toys' jump from the cart to the giant toy at the finish (a vector).
    {"name": "FinishJump", "id": "finishJump", "transform": {"position": [8, 2.6, 14]}}''')
    objects.append('''// Cameras: the run camera follows the runner through the ghost; the finish
    // camera frames the giant toy.
    {"name": "CameraGhost", "id": "ghost", "transform": {"position": [0, 0, 6]},
     "components": [{"$type": "GhostMovement", "playerTransform": {"$ref": "runner"}}],
     "children": [{"name": "LookAhead", "id": "lookAhead", "transform": {"position": [-1, 2, 16]}}]}''')
    objects.append('''{"name": "RunCamera", "id": "runCamera", "components": [
      {"$type": "VirtualCamera", "priority": 1, "follow": {"$ref": "ghost"}, "followOffset": [-1, 28, -16],
       "lookAt": {"$ref": "lookAhead"}, "fieldOfView": 64}]}''')
    objects.append('{"name": "FinishFocus", "id": "finishFocus", "transform": {"position": [-3, 6, %d]}}' % (gate + 13))
    objects.append('''{"name": "FinishCamera", "id": "finishCamera", "transform": {"position": [-5, 33, %d]}, "components": [
      {"$type": "VirtualCamera", "priority": 0, "lookAt": {"$ref": "finishFocus"}, "fieldOfView": 60}]}''' % (gate - 17))
    objects.append('''{"name": "Cameras", "id": "cameras", "components": [
      {"$type": "CameraSwitcher", "vcam1": {"$ref": "runCamera"}, "vcam2": {"$ref": "finishCamera"}}]}''')
    objects.append('''// The player: the runner with its gripper, and the cart beside the track.
    {"template": "templates/rig/runner_rig.json", "id": "runner", "transform": {"position": [0, 7.5, 6]},
     "overrides": [
      {"component": "PlayerStraightMovement", "fields": {"movementSpeed": %s}},
      {"object": "gripper", "component": "PlayerController", "fields": {"upSpeed": %s, "downSpeed": %s}},
      {"object": "gripper", "component": "ToyCollector", "fields": {"basketTarget": {"$ref": "toyPile"}}}]}'''
                   % (fmt(speed), fmt(up), fmt(down)))
    objects.append('''{"template": "templates/basket.json", "id": "cart", "transform": {"position": [-9.66, 0, 6]},
     "overrides": [{"component": "BasketMovement", "fields": {"playerTransform": {"$ref": "runner"}}}],
     "children": [{"name": "ToyPile", "id": "toyPile", "transform": {"position": [0.9, 1.2, 0]}}]}''')
    objects.append('''// The theme's music.
    {"name": "Music", "components": [{"$type": "LevelMusic", "theme": "%s"}]}''' % THEMES[theme]["music"])
    objects.append('''// The track.
    {"name": "Ground", "transform": {"position": [0, -1.2, %d], "scale": [16, 1, %d]},
     "components": [{"$type": "MeshRenderer", "mesh": "Plane", "color": "%s", "glossiness": 0.1, "castShadows": false}]}'''
                   % (40 + length // 2, 14 + length // 10, THEMES[theme]["ground"]))
    objects += track_pieces(theme, length)
    deco = scenery(rng, theme, length, gate)
    deco[0] = "// Scenery beside the track and behind the stage.\n    " + deco[0]
    objects += deco
    toys = ['{"template": "templates/toys/%s.json", "transform": {"position": %s, "euler": {"y": %d}}}'
            % (kind, vec([x, 1.2, z]), rng.choice([-20, -10, 0, 10, 20])) for kind, x, z in layout.toys]
    toys[0] = "// The toys to grab (x within the sway, -5 to 5, lying on the track).\n    " + toys[0]
    objects += toys
    if layout.obstacles:
        obs = list(layout.obstacles)
        obs[0] = "// Obstacles: diving onto them ends the run.\n    " + obs[0]
        objects += obs
    objects.append('''// The finish, and the stage with the giant toy that the collected toys jump onto.
    {"template": "templates/finish_gate.json", "transform": {"position": [0, 0, %d]}}''' % gate)
    objects.append('{"template": "templates/track/finish_stage.json", "transform": {"position": [0, 0, %d]}}' % (gate + 16))
    objects.append('{"template": "templates/giant/giant_%s.json", "id": "giant", "transform": {"position": [0, 0.72, %d]}}'
                   % (giant, gate + 16))
    objects.append('''{"name": "Confetti", "id": "confetti", "transform": {"position": [0, 2, %d]}, "components": [
      {"$type": "ParticleSystem", "shape": "Confetti", "playOnAwake": false, "duration": 1.6,
       "burstCount": 220, "rate": 90, "lifetimeMin": 3, "lifetimeMax": 4.5, "speedMin": 14, "speedMax": 24,
       "sizeMin": 0.6, "sizeMax": 1.0, "spreadAngle": 45, "shapeRadius": 3, "gravity": [0, -7, 0],
       "drag": 1.2, "spinMax": 420,
       "colors": ["#FF4D6D", "#FFC53D", "#4ADE80", "#38BDF8", "#A78BFA", "#FFFFFF"]}]}''' % (gate + 11))
    text = "\n".join(header) + "\n{\n  \"objects\": [\n    " + ",\n    ".join(objects) + "\n  ]\n}\n"
    (path or out / ("level_%02d.json" % number)).write_text(text)
    return length, speed, len(layout.toys), seconds


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    out = assets / "levels"
    for number, plan in enumerate(LEVELS, start=1):
        if plan is None:
            continue
        length, speed, toys, seconds = write_level(number, plan, out)
        print("level %2d: %-20s track %3d, speed %.1f, %2d toys, %2.0f s" % (number, plan[0], length, speed, toys, seconds))
    names = ["levels/level_%02d.json" % n for n in range(1, len(LEVELS) + 1)]
    for listing, key, keep in (("modules/level_database.json", '"levels": [', []),
                               ("build_list.json", '"scenes": [', ["scenes/splash.json", "scenes/game.json"])):
        path = assets / listing
        text = path.read_text()
        start = text.index(key)
        end = text.index("]", start)
        entries = ",\n    ".join('"%s"' % n for n in keep + names)
        path.write_text(text[:start] + key + "\n    " + entries + "\n  " + text[end:])


if __name__ == "__main__":
    main()
