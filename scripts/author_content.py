#!/usr/bin/env python3
"""Authors the default content pack (content/) from the compact tables below.

This is the studio's exporter, not part of the build: its output is committed and reviewed like
hand-written content, and nothing runs it at build time. After changing a table:

    python3 scripts/author_content.py            # writes content/ (skeleton, clips, assets)
    build/dev/apps/korvo-content/korvo-content format content   # canonical form of the assets
    build/dev/apps/korvo-content/korvo-content bake content     # the per-frame hit-box maps
    build/dev/apps/korvo-content/korvo-content validate content

Units: 1 unit = 25 cm (a boxer stands about 7 units tall); angles in degrees; 60 frames per second.
Poses are described in the fight plane (x towards the opponent, y up) by forward angles: a bone at
forward angle f points along (sin f, cos f), so 0 is straight up, 90 straight ahead, 180 down.
"""

import json
import math
import os
import shutil

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
FPS = 60
RAW_ONE = 1 << 32

# Every boxer turns its head to the opponent: one segment, the head bone by default.
HEAD_LOOK = {"enabled": True, "segments": [{}]}

# ---------------------------------------------------------------------------------------------
# Skeleton. The lead (left) ankle is the root bone, so bending the lead leg lowers the hips while
# the lead foot stays planted; the rear leg hangs from the hips. Bones point along their own +y.

LEAD_ANKLE = (0.6, 0.35)
SHIN = THIGH = 1.8
ABDOMEN, CHEST, UPPER_ARM, FOREARM = 1.0, 1.0, 1.2, 1.1

BONES = [
    # name, parent, position, rest rotation about z, length, radius
    ("calfL", None, [LEAD_ANKLE[0], LEAD_ANKLE[1], -0.45], 0, SHIN, 0.25),
    ("thighL", "calfL", [0, SHIN, 0], 0, THIGH, 0.35),
    ("hips", "thighL", [0, THIGH, 0.45], 0, 0, 0.6),
    ("abdomen", "hips", [0, 0, 0], 0, ABDOMEN, 0.6),
    ("chest", "abdomen", [0, ABDOMEN, 0], 0, CHEST, 0.7),
    ("head", "chest", [0, 1.1, 0], 0, 0.9, 0.45),
    ("upperArmL", "chest", [0, 0.9, -0.75], -90, UPPER_ARM, 0.2),
    ("forearmL", "upperArmL", [0, UPPER_ARM, 0], 0, FOREARM, 0.18),
    ("handL", "forearmL", [0, FOREARM, 0], 0, 0.45, 0.22),
    ("upperArmR", "chest", [0, 0.9, 0.75], -90, UPPER_ARM, 0.2),
    ("forearmR", "upperArmR", [0, UPPER_ARM, 0], 0, FOREARM, 0.18),
    ("handR", "forearmR", [0, FOREARM, 0], 0, 0.45, 0.22),
    ("thighR", "hips", [0, 0, 0.45], 180, THIGH, 0.35),
    ("calfR", "thighR", [0, THIGH, 0], 0, SHIN, 0.25),
    ("footR", "calfR", [0, SHIN, 0], 90, 0.8, 0.15),
    ("footL", "calfL", [0, 0, 0], -90, 0.8, 0.15),
]

BODY_PARTS = {
    "head": "head", "upperTorso": "chest", "lowerTorso": "abdomen", "root": "hips",
    "leftUpperArm": "upperArmL", "rightUpperArm": "upperArmR", "leftForearm": "forearmL",
    "rightForearm": "forearmR", "leftHand": "handL", "rightHand": "handR", "leftThigh": "thighL",
    "rightThigh": "thighR", "leftCalf": "calfL", "rightCalf": "calfR", "leftFoot": "footL",
    "rightFoot": "footR",
}

# Regions: the head and the two torso capsules take punches (the torsos also keep the fighters
# apart); forearms and gloves are tracked for the hurt boxes only. Boxing has no targets below
# the belt, so the legs have no regions.
REGIONS = [
    {"bone": "head", "bodyPart": "head", "radius": 0.5, "offset": 0.45, "collisionType": "hitCollider"},
    {"bone": "chest", "bodyPart": "upperTorso", "shape": "capsule", "radius": 0.55, "offset": 0.5,
     "length": 0.6, "collisionType": "bodyCollider"},
    {"bone": "abdomen", "bodyPart": "lowerTorso", "shape": "capsule", "radius": 0.5, "offset": 0.5,
     "length": 0.4, "collisionType": "bodyCollider", "type": "low"},
    {"bone": "forearmL", "bodyPart": "leftForearm", "radius": 0.25, "offset": 0.55, "collisionType": "noCollider"},
    {"bone": "forearmR", "bodyPart": "rightForearm", "radius": 0.25, "offset": 0.55, "collisionType": "noCollider"},
    {"bone": "handL", "bodyPart": "leftHand", "radius": 0.3, "offset": 0.2, "collisionType": "noCollider"},
    {"bone": "handR", "bodyPart": "rightHand", "radius": 0.3, "offset": 0.2, "collisionType": "noCollider"},
]


def skeleton_json():
    bones = []
    for name, parent, position, rest, length, radius in BONES:
        bone = {"name": name}
        if parent:
            bone["parent"] = parent
        bone["position"] = position
        if rest:
            bone["rotation"] = [0, 0, rest]
        bone["length"] = length
        bone["radius"] = radius
        bones.append(bone)
    return {"name": "boxer", "bones": bones, "bodyParts": BODY_PARTS, "regions": REGIONS}


# ---------------------------------------------------------------------------------------------
# Poses: a few forward angles and positions, turned into bone rotations by planar kinematics.

GUARD_L = {"fu": 155, "ff": 22, "fh": 22}
GUARD_R = {"fu": 160, "ff": 12, "fh": 12}
STANCE = {"hx": 0.0, "hy": 3.6, "pelvis": 0, "abd": 5, "chest": 10, "head": -5, "twist": -10, "rear": -0.9,
          "L": GUARD_L, "R": GUARD_R}


def pose(base=None, **changes):
    p = json.loads(json.dumps(base or STANCE))
    for key, value in changes.items():
        if key in ("L", "R"):
            arm = dict(p[key])
            arm.update(value)
            p[key] = arm
        else:
            p[key] = value
    return p


def arm(fu, ff=None, fh=None, swing=0, bend=0):
    ff = fu if ff is None else ff
    return {"fu": fu, "ff": ff, "fh": ff if fh is None else fh, "swing": swing, "bend": bend}


def norm(angle):
    angle = math.fmod(angle, 360.0)
    if angle > 180:
        angle -= 360
    if angle <= -180:
        angle += 360
    return round(angle, 1) + 0.0


def forward_angle(dx, dy):
    return math.degrees(math.atan2(dx, dy))


def two_links(start, target, l1, l2, upward):
    """Forward angles of a two-bone chain from start towards target with the knee forward."""
    dx, dy = target[0] - start[0], target[1] - start[1]
    d = min(math.hypot(dx, dy), l1 + l2 - 1e-3)
    phi = forward_angle(dx, dy)
    alpha = math.degrees(math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)))))
    f1 = phi + alpha if upward else phi - alpha
    knee = (start[0] + l1 * math.sin(math.radians(f1)), start[1] + l1 * math.cos(math.radians(f1)))
    f2 = forward_angle(target[0] - knee[0], target[1] - knee[1])
    end = (knee[0] + l2 * math.sin(math.radians(f2)), knee[1] + l2 * math.cos(math.radians(f2)))
    return f1, f2, end


def rotations(p):
    """Key rotations [x, y, z] of every bone for a pose (a key turns a bone from its rest pose)."""
    keys = {}
    f_calf, f_thigh, hip = two_links(LEAD_ANKLE, (p["hx"], p["hy"]), SHIN, THIGH, True)
    a_calf, a_thigh = -f_calf, -f_thigh  # absolute angles about z (positive tilts backwards)
    keys["calfL"] = [0, 0, norm(a_calf)]
    keys["thighL"] = [0, 0, norm(a_thigh - a_calf)]
    a_hips = -p["pelvis"]
    keys["hips"] = [0, 0, norm(a_hips - a_thigh)]
    a_abd = -p["abd"]
    keys["abdomen"] = [0, 0, norm(a_abd - a_hips)]
    a_chest = -p["chest"]
    keys["chest"] = [0, p["twist"], norm(a_chest - a_abd)]
    keys["head"] = [0, round(-0.6 * p["twist"], 1) + 0.0, norm(-p["head"] - a_chest)]
    for side in ("L", "R"):
        a = p[side]
        a_upper = -a["fu"]
        keys["upperArm" + side] = [a.get("swing", 0), 0, norm(a_upper - a_chest + 90)]
        keys["forearm" + side] = [a.get("bend", 0), 0, norm(a["fu"] - a["ff"])]
        keys["hand" + side] = [0, 0, norm(a["ff"] - a["fh"])]
    f_thigh_r, f_calf_r, _ = two_links(hip, (p["rear"], LEAD_ANKLE[1]), THIGH, SHIN, False)
    a_thigh_r, a_calf_r = -f_thigh_r, -f_calf_r
    keys["thighR"] = [0, 0, norm(a_thigh_r - a_hips - 180)]
    keys["calfR"] = [0, 0, norm(a_calf_r - a_thigh_r)]
    keys["footR"] = [0, 0, norm(-90 - a_calf_r - 90)]
    keys["footL"] = [0, 0, norm(-a_calf)]
    return keys


def seconds(frame):
    return round(frame / FPS, 6)


def clip(name, frames, keys, wrap="Once"):
    """A clip of `frames` frames (its length is frames / 60 s) keyed at (frame, pose) pairs."""
    length = seconds(frames)
    out = []
    for frame, p in keys:
        out.append({"time": seconds(frame) if frame < frames else length, "rotations": rotations(p)})
    return {"name": name, "length": length, "wrapMode": wrap, "frameRate": FPS, "keys": out}


# ---------------------------------------------------------------------------------------------
# The shared clip library: locomotion, guard, reactions, knock-down and ceremonies.

CROUCH = pose(hx=0.3, hy=2.7, abd=28, chest=36, head=-25, twist=-5)
BLOCK_HIGH = pose(abd=8, chest=14, head=8, twist=0, L=arm(145, -5, -5), R=arm(148, -8, -8))
BLOCK_LOW = pose(abd=14, chest=20, head=4, twist=0, L=arm(165, 60, 60), R=arm(168, 55, 55))
BLOCK_CROUCH = pose(CROUCH, L=arm(140, -10, -10), R=arm(143, -12, -12))
LYING = pose(hx=-2.9, hy=0.55, pelvis=-88, abd=-90, chest=-92, head=-95, twist=0, rear=-0.1,
             L=arm(-80, -70), R=arm(-75, -65))


def basic_clips():
    idle_low = pose(hy=3.5, abd=7, chest=12, L=arm(157, 25, 25), R=arm(162, 14, 14))
    step_fwd = pose(hx=0.15, hy=3.5, rear=-0.7)
    step_back = pose(hx=-0.15, hy=3.5, rear=-1.1)
    hit_high = pose(hx=-0.35, abd=-5, chest=-12, head=-38, twist=10, L=arm(140, 60), R=arm(150, 50))
    hit_low = pose(hx=0.1, hy=3.4, abd=30, chest=40, head=10, twist=0, L=arm(165, 110), R=arm(170, 100))
    hit_crouch = pose(CROUCH, hx=0.0, chest=20, head=-40, L=arm(140, 60), R=arm(150, 50))
    reeling = pose(hx=-0.8, hy=3.3, abd=-25, chest=-35, head=-45, twist=15, rear=-1.4,
                   L=arm(100, 40), R=arm(110, 30))
    sitting = pose(hx=-2.2, hy=0.9, pelvis=-30, abd=20, chest=25, head=0, twist=0, rear=-0.2,
                   L=arm(150, 60), R=arm(150, 60))
    kneeling = pose(hx=-0.6, hy=2.2, abd=30, chest=30, head=-10, twist=0, rear=-1.2, L=arm(160, 40), R=arm(165, 30))
    gloves_out = pose(twist=0, abd=10, chest=16, L=arm(92, 90, 90), R=arm(92, 90, 90))
    arms_up = pose(hy=3.75, abd=-5, chest=-8, head=-12, twist=0, L=arm(12, 2, 2), R=arm(8, -2, -2))
    arms_up_wide = pose(arms_up, L=arm(25, 10, 10), R=arm(20, 5, 5))
    return {
        "idle": clip("idle", 60, [(0, STANCE), (30, idle_low), (60, STANCE)], "Loop"),
        "walk_forward": clip("walk_forward", 36, [(0, STANCE), (18, step_fwd), (36, STANCE)], "Loop"),
        "walk_back": clip("walk_back", 36, [(0, STANCE), (18, step_back), (36, STANCE)], "Loop"),
        "crouch": clip("crouch", 30, [(0, CROUCH), (15, pose(CROUCH, hy=2.6)), (30, CROUCH)], "Loop"),
        "block_high": clip("block_high", 30, [(0, BLOCK_HIGH), (30, BLOCK_HIGH)], "Loop"),
        "block_high_hit": clip("block_high_hit", 15,
                               [(0, BLOCK_HIGH), (4, pose(BLOCK_HIGH, hx=-0.25, chest=4)), (15, BLOCK_HIGH)]),
        "block_low_hit": clip("block_low_hit", 15,
                              [(0, BLOCK_LOW), (4, pose(BLOCK_LOW, hx=-0.2, abd=20)), (15, BLOCK_LOW)]),
        "block_crouch": clip("block_crouch", 30, [(0, BLOCK_CROUCH), (30, BLOCK_CROUCH)], "Loop"),
        "block_crouch_hit": clip("block_crouch_hit", 15,
                                 [(0, BLOCK_CROUCH), (4, pose(BLOCK_CROUCH, hx=0.05, chest=28)), (15, BLOCK_CROUCH)]),
        "hit_high": clip("hit_high", 24, [(0, STANCE), (5, hit_high), (24, STANCE)]),
        "hit_low": clip("hit_low", 24, [(0, STANCE), (6, hit_low), (24, STANCE)]),
        "hit_crouch": clip("hit_crouch", 24, [(0, CROUCH), (5, hit_crouch), (24, CROUCH)]),
        "knockdown": clip("knockdown", 48, [(0, STANCE), (8, reeling), (30, pose(LYING, hy=0.9)), (48, LYING)]),
        "fall_down": clip("fall_down", 36, [(0, reeling), (24, pose(LYING, hy=0.9)), (36, LYING)]),
        "stand_up": clip("stand_up", 60, [(0, LYING), (20, sitting), (40, kneeling), (60, STANCE)]),
        "intro": clip("intro", 90, [(0, STANCE), (25, gloves_out), (40, gloves_out), (70, STANCE), (90, STANCE)]),
        "victory": clip("victory", 120, [(0, STANCE), (30, arms_up), (60, arms_up_wide), (90, arms_up),
                                         (120, arms_up_wide)]),
    }


# The basic moves of the stance: entry -> (clip, wrap mode). Boxers neither jump nor parry.
# The basic moves that end on the canvas: they land with a thud.
FALLS = ("fallDown", "fallingFromAirHit")

BASIC_MOVES = [
    ("idle", "idle", "Loop"), ("moveForward", "walk_forward", "Loop"), ("moveBack", "walk_back", "Loop"),
    ("crouching", "crouch", "Loop"),
    ("blockingCrouchingPose", "block_crouch", "Loop"), ("blockingCrouchingHit", "block_crouch_hit", "Once"),
    ("blockingHighPose", "block_high", "Loop"), ("blockingHighHit", "block_high_hit", "Once"),
    ("blockingLowHit", "block_low_hit", "Once"),
    ("fallDown", "fall_down", "Once"),
    ("getHitCrouching", "hit_crouch", "Once"), ("getHitHigh", "hit_high", "Once"), ("getHitLow", "hit_low", "Once"),
    ("getHitHighKnockdown", "knockdown", "Once"), ("getHitMidKnockdown", "knockdown", "Once"),
    ("standUp", "stand_up", "Once"), ("standUpFromStandingHighHit", "stand_up", "Once"),
    ("standUpFromStandingMidHit", "stand_up", "Once"),
    # A boxer struck again while a knock-down still has them in the air.
    ("getHitAir", "hit_high", "Once"), ("fallingFromAirHit", "fall_down", "Once"),
    ("standUpFromAirHit", "stand_up", "Once"),
]

# ---------------------------------------------------------------------------------------------
# Attacks. Frame data at 60 fps: S start-up frames (frame 0 counts as start-up, as the engine's
# phases do), A active frames (S + 1 .. S + A), R recovery frames; the move lasts S + A + R + 1.
# dmg/chip in life points, stun in frames, push in units per second.

ATTACKS = {
    # name: (hand, crouched, S, A, R, dmg, chip, hit adv, block adv, push, strength, type, gauge gain)
    "jab": ("L", False, 5, 2, 10, 3, 0.5, 3, -1, 6, "Weak", "Mid", 2),
    "cross": ("R", False, 8, 3, 14, 6, 1, 2, -3, 9, "Medium", "Mid", 4),
    "lead_hook": ("L", False, 11, 3, 18, 8, 1.5, 1, -5, 11, "Medium", "Mid", 5),
    "rear_hook": ("R", False, 12, 3, 20, 9, 2, 0, -6, 12, "Heavy", "Mid", 5),
    "uppercut": ("R", True, 14, 3, 22, 11, 2, 4, -9, 8, "Heavy", "Mid", 6),
    "body_blow": ("R", True, 9, 3, 16, 6, 1, 2, -4, 7, "Medium", "Low", 4),
    "crouching_jab": ("L", True, 4, 2, 9, 2, 0.5, 3, -1, 4, "Weak", "Mid", 2),
    "knockout": ("R", False, 20, 4, 28, 16, 3, 0, -12, 14, "Heavy", "HighKnockdown", 0),
    # The special: a rising uppercut from a deep crouch whose shockwave rolls across the ring
    # (see SHOCKWAVE). Its punch strikes nothing itself; advantage is the shockwave's own stun.
    "shockwave": ("R", True, 16, 3, 26, 6, 1, 0, 0, 6, "Medium", "Mid", 0),
}

# The shockwave the special fires: where it starts, how it flies and what it does. It leaves at
# waist height in front of the boxer and rolls straight on at speed units per second, raising
# the opponent's guard from guard units away; it clashes with the opponent's shockwave, and a
# stun is counted in frames. Slow enough to see coming, costly in gauge and slow to recover
# from, so that it keeps the opponent honest rather than deciding the bout.
SHOCKWAVE = {"bodyPart": "lowerTorso", "offset": 1.2, "speed": 12, "duration": 2.0, "radius": 0.8, "guard": 3.0,
             "hitStun": 24, "blockStun": 14, "gauge": 25}

INPUTS = {  # buttons pressed together, and the stance the move starts from
    "jab": (["Button1"], "Stand"), "cross": (["Button2"], "Stand"), "lead_hook": (["Button3"], "Stand"),
    "rear_hook": (["Button4"], "Stand"), "crouching_jab": (["Button1"], "Crouch"),
    "body_blow": (["Button2"], "Crouch"), "uppercut": (["Button4"], "Crouch"),
    "knockout": (["Button3", "Button4"], "Stand"), "shockwave": (["Button3", "Button4"], "Crouch"),
}

NAMES = {"jab": "Jab", "cross": "Cross", "lead_hook": "Lead Hook", "rear_hook": "Rear Hook",
         "uppercut": "Uppercut", "body_blow": "Body Blow", "crouching_jab": "Crouching Jab",
         "shockwave": "Shockwave Uppercut"}

# Each boxer: who they are, how they move, and how their punches differ from the table.
BOXERS = [
    {
        "id": "ada", "name": "Ada Reyes", "gender": "Female", "style": "outboxer", "age": 27, "height": 1.78,
        "description": "Out-boxer. Long jab, quick feet, lands first and is gone before the answer.",
        "life": 95, "weight": 155, "forward": 4.6, "back": 4.2, "reach": 1.0, "startup": -1, "damage": 0.95,
        "power": {"jab": 1.1, "cross": 1.05}, "push": 1.1, "knockout": "Check Right",
        "links": {"jab": ["jab", "cross"], "cross": ["lead_hook"], "lead_hook": ["cross"]},
    },
    {
        "id": "bruno", "name": "Bruno Kane", "gender": "Male", "style": "slugger", "age": 33, "height": 1.85,
        "description": "Slugger. Slow to start, heavy to take: every hook can end the night.",
        "life": 120, "weight": 200, "forward": 3.4, "back": 3.0, "reach": 0.2, "startup": 2, "damage": 1.3,
        "power": {}, "push": 1.3, "knockout": "Haymaker",
        "links": {"jab": ["cross"], "cross": ["lead_hook"], "lead_hook": ["rear_hook"], "body_blow": ["uppercut"]},
    },
    {
        "id": "mika", "name": "Mika Sato", "gender": "Female", "style": "swarmer", "age": 24, "height": 1.66,
        "description": "Swarmer. Ducks inside and works the body in bunches.",
        "life": 100, "weight": 170, "forward": 4.4, "back": 3.4, "reach": 0.0, "startup": -1, "damage": 1.0,
        "power": {"lead_hook": 1.25, "rear_hook": 1.25, "body_blow": 1.3, "uppercut": 1.25}, "push": 0.9,
        "knockout": "Bolo Punch",
        "links": {"jab": ["cross"], "cross": ["lead_hook"], "lead_hook": ["rear_hook"],
                  "body_blow": ["uppercut", "lead_hook"], "crouching_jab": ["body_blow"]},
    },
]


def frame_data(boxer, move):
    hand, crouched, s, a, r, dmg, chip, hit_adv, block_adv, push, strength, hit_type, gauge = ATTACKS[move]
    if move not in ("knockout", "shockwave"):
        s = max(3, s + boxer["startup"])
    power = boxer["damage"] * boxer["power"].get(move, 1.0)
    return {"hand": hand, "crouched": crouched, "S": s, "A": a, "R": r,
            "damage": round(dmg * power, 1), "chip": round(chip * power, 1),
            "hitAdv": hit_adv, "blockAdv": block_adv, "push": round(push * boxer["push"], 1),
            "strength": strength, "type": hit_type, "gauge": gauge}


def extension(move, boxer):
    """The pose at the active frames, and an optional wind-up pose."""
    lean = 6 * boxer["reach"]
    lunge = 0.35 * boxer["reach"]
    if move == "jab":
        hit = pose(hx=0.2 + lunge, abd=8 + lean, chest=14 + lean, twist=-25, L=arm(80, 80, 80))
        return hit, None
    if move == "cross":
        hit = pose(hx=0.3 + lunge, abd=10 + lean, chest=16 + lean, twist=30, rear=-1.0,
                   L=arm(162, 8, 8), R=arm(82, 82, 82))
        return hit, pose(twist=-18)
    if move == "lead_hook":
        hit = pose(hx=0.2 + lunge / 2, abd=10, chest=14 + lean / 2, twist=-22, L=arm(76, swing=-50, bend=95))
        return hit, pose(twist=20, L=arm(120, 40, swing=-30))
    if move == "rear_hook":
        hit = pose(hx=0.25 + lunge / 2, abd=10, chest=14 + lean / 2, twist=30, L=arm(160, 10, 10),
                   R=arm(76, swing=50, bend=-95))
        return hit, pose(twist=-20, R=arm(125, 40, swing=30))
    if move == "uppercut":
        hit = pose(hx=0.35, hy=3.7, abd=4, chest=2, head=-10, twist=28, R=arm(112, 14, 14))
        return hit, pose(CROUCH, twist=-15, R=arm(170, 30, 30))
    if move == "body_blow":
        hit = pose(CROUCH, hx=0.45 + lunge / 2, abd=26, chest=30, twist=25, R=arm(95, 100, 100))
        return hit, pose(CROUCH, twist=-10)
    if move == "crouching_jab":
        hit = pose(CROUCH, hx=0.35 + lunge / 2, abd=25, chest=30, twist=-22, L=arm(86, 86, 86))
        return hit, None
    if move == "knockout":
        hit = pose(hx=0.5 + lunge, abd=16 + lean, chest=26 + lean, head=5, twist=42, rear=-1.1,
                   L=arm(165, 5, 5), R=arm(72, 96, 96))
        return hit, pose(hx=-0.2, abd=0, chest=-4, twist=-32, R=arm(150, 40, 40, swing=20))
    if move == "shockwave":
        # Coiled low with the rear glove almost on the canvas, then up through the opponent's
        # chin line, the whole body rising behind it.
        hit = pose(hx=0.4 + lunge / 2, hy=3.75, abd=-2, chest=-6, head=-14, twist=34, rear=-1.0,
                   L=arm(150, 30, 30), R=arm(100, 4, 4))
        return hit, pose(CROUCH, hy=2.5, abd=36, chest=44, twist=-22, R=arm(178, 120, 120))
    raise KeyError(move)


def attack_clip(boxer, move, data):
    start = CROUCH if data["crouched"] and move != "uppercut" else STANCE
    if move in ("uppercut", "shockwave"):
        start = pose(CROUCH, hy=3.0)
    hit, windup = extension(move, boxer)
    s, a, r = data["S"], data["A"], data["R"]
    total = s + a + r + 1
    keys = [(0, start)]
    if windup is not None and s >= 6:
        keys.append((round(s * 0.55), windup))
    keys += [(s + 1, hit), (s + a, hit), (s + a + round(r * 0.45), blend(hit, start, 0.65)), (total, start)]
    return clip(boxer["style"] + "_" + move, total, keys)


def blend(p, q, t):
    out = {}
    for key, value in p.items():
        if isinstance(value, dict):
            out[key] = {k: value[k] + (q[key].get(k, 0) - value[k]) * t for k in value}
            for k in q[key]:
                out[key].setdefault(k, q[key][k])
        else:
            out[key] = value + (q[key] - value) * t
    return out


# ---------------------------------------------------------------------------------------------
# Assets.


def fixed(value):
    return int(float(repr(float(value))) * RAW_ONE)


def twin(record, key, value):
    record[key] = float(value)
    record["_" + key] = fixed(value)


def vector2(record, key, x, y):
    record[key] = {"x": float(x), "y": float(y)}
    record["_" + key] = {"x": fixed(x), "y": fixed(y), "z": 0}


def vector3(record, key, x, y, z):
    record[key] = {"x": float(x), "y": float(y), "z": float(z)}
    record["_" + key] = {"x": fixed(x), "y": fixed(y), "z": fixed(z)}


FOREARM_HURT_RADIUS = 0.4


def hit_record(data):
    hit = {"activeFramesBegin": data["S"] + 1, "activeFramesEnds": data["S"] + data["A"],
           "hitStrength": data["strength"], "hitType": data["type"], "damageType": "Points"}
    remaining = data["A"] + data["R"]  # frames the attacker still plays once the first active frame hits
    twin(hit, "hitStunOnHit", max(1, remaining + data["hitAdv"]))
    twin(hit, "hitStunOnBlock", max(1, remaining + data["blockAdv"]))
    twin(hit, "damageOnHit", data["damage"])
    twin(hit, "damageOnBlock", data["chip"])
    vector2(hit, "pushForce", data["push"], 0)
    # The glove and the forearm behind it both strike: thrown at point-blank, a straight punch
    # lands with the forearm before the glove has passed the opponent.
    side = "left" if data["hand"] == "L" else "right"
    hit["hurtBoxes"] = []
    for part, radius in ((side + "Hand", 0.35), (side + "Forearm", FOREARM_HURT_RADIUS)):
        hurt = {"bodyPart": part}
        twin(hurt, "radius", radius)
        hit["hurtBoxes"].append(hurt)
    return hit


def shockwave_record(data):
    """The shockwave fired on the first active frame of the special."""
    wave = SHOCKWAVE
    shot = {"castingFrame": data["S"] + 1, "projectileTemplate": "effects/shockwave",
            "impactTemplate": "effects/shockwave_burst", "bodyPart": wave["bodyPart"],
            "castingOffSet": {"x": float(wave["offset"]), "y": 0.0, "z": 0.0},
            "_castingOffSet": {"x": fixed(wave["offset"]), "y": 0, "z": 0},
            "speed": wave["speed"], "fixedZAxis": True, "projectileCollision": True,
            "mirrorOn2PSide": True, "hitStunOnHit": wave["hitStun"], "hitStunOnBlock": wave["blockStun"],
            "groundHit": True, "airHit": True, "damageType": "Points",
            "hitStrength": data["strength"], "hitType": data["type"]}
    twin(shot, "impactDuration", 0.4)
    twin(shot, "duration", wave["duration"])
    twin(shot, "damageOnHit", data["damage"])
    twin(shot, "damageOnBlock", data["chip"])
    vector2(shot, "pushForce", data["push"], 0)
    hurt = {"bodyPart": wave["bodyPart"]}
    twin(hurt, "radius", wave["radius"])
    shot["hurtBox"] = hurt
    area = {"bodyPart": wave["bodyPart"]}
    twin(area, "radius", wave["guard"])
    shot["blockableArea"] = area
    return shot


def speed_class(frames, fast, slow):
    if frames <= fast:
        return "Fast"
    if frames >= slow:
        return "Slow"
    return "Normal"


def move_asset(boxer, move, data):
    move_id = boxer["id"] + "/" + move
    buttons, stance = INPUTS[move]
    name = boxer["knockout"] if move == "knockout" else NAMES[move]
    asset = {
        "$type": "MoveInfo", "$id": move_id,
        "animationClip": "animation/" + boxer["style"] + "/" + move + ".json",
        "moveName": name,
        "description": "%d/%d/%d frames, %s damage" % (data["S"], data["A"], data["R"], data["damage"]),
        "totalFrames": data["S"] + data["A"] + data["R"] + 1,
        "startUpFrames": data["S"], "activeFrames": data["A"], "recoveryFrames": data["R"],
        "defaultInputs": {"buttonExecution": buttons},
        "selfConditions": {"possibleMoveStates": [{"possibleState": stance}]},
        "moveClassification": {
            "attackType": "NormalAttack", "hitType": data["type"],
            "startupSpeed": speed_class(data["S"], 6, 14), "recoverySpeed": speed_class(data["R"], 11, 21),
            "preferableDistance": "Close" if data["crouched"] or "hook" in move else "Mid",
            "gaugeUsage": "Half" if move == "knockout" else "None",
        },
        "simulatedInputs": [(["Down"] if stance == "Crouch" else []) + buttons],
    }
    if move == "shockwave":
        # The shockwave strikes and raises the guard on its own.
        asset["projectiles"] = [shockwave_record(data)]
        asset["moveClassification"].update({"attackType": "Projectile", "preferableDistance": "Far",
                                            "gaugeUsage": "Quarter"})
        twin(asset, "gaugeRequired", SHOCKWAVE["gauge"])
        twin(asset, "gaugeUsage", SHOCKWAVE["gauge"])
    else:
        asset["hits"] = [hit_record(data)]
        # A guard raised while the punch is on its way: a defender holding back blocks it.
        area = {"activeFramesBegin": 1, "activeFramesEnds": data["S"] + data["A"],
                "bodyPart": "leftHand" if data["hand"] == "L" else "rightHand"}
        twin(area, "radius", 2.0)
        asset["blockableArea"] = area
    # The swing is heard as the fist leaves, half-way through the start-up.
    asset["soundEffects"] = [{"castingFrame": data["S"] // 2, "sounds": ["sounds/whoosh"]}]
    twin(asset, "gaugeGainOnHit", data["gauge"])
    twin(asset, "gaugeGainOnBlock", data["gauge"] / 2)
    twin(asset, "opGaugeGainOnHit", 1)
    if move == "knockout":
        twin(asset, "gaugeRequired", 50)
        twin(asset, "gaugeUsage", 50)
    links = boxer["links"].get(move)
    if links:
        asset["frameLinks"] = [{
            "linkType": "HitConfirm",
            "activeFramesBegins": data["S"] + 1,
            "activeFramesEnds": data["S"] + data["A"] + round(data["R"] * 0.6),
            "linkableMoves": [boxer["id"] + "/" + other for other in links],
        }]
    return asset


def ceremony_asset(boxer, name, clip_name, frames):
    return {"$type": "MoveInfo", "$id": boxer["id"] + "/" + name.lower(), "moveName": name,
            "animationClip": "animation/basic/" + clip_name + ".json", "totalFrames": frames + 1,
            "activeFrames": 0, "recoveryFrames": 0}


def character_asset(boxer, attacks):
    basic = {}
    for entry, clip_name, wrap in BASIC_MOVES:
        basic[entry] = {"clip1": "animation/basic/" + clip_name + ".json", "wrapMode": wrap}
        if entry in FALLS:
            basic[entry]["soundEffects"] = ["sounds/thud"]
    basic["jumpEnabled"] = False
    basic["parryEnabled"] = False
    physics = {"canJump": False, "multiJumps": 0}
    twin(physics, "moveForwardSpeed", boxer["forward"])
    twin(physics, "moveBackSpeed", boxer["back"])
    twin(physics, "weight", boxer["weight"])
    character = {
        "$type": "CharacterInfo", "$id": boxer["id"],
        "characterName": boxer["name"], "gender": boxer["gender"], "characterDescription": boxer["description"],
        "height": boxer["height"], "age": boxer["age"],
        "lifePoints": boxer["life"], "maxGaugePoints": 100,
        "profilePictureSmall": "pictures/portraits/%s_small" % boxer["id"],
        "profilePictureBig": "pictures/portraits/%s_big" % boxer["id"],
        "characterTemplate": "fighters/" + boxer["id"],
        "physics": physics, "headLook": HEAD_LOOK, "customControls": {}, "deathSound": "sounds/bell",
        "avatar": "skeletons/boxer.json", "useAnimationMaps": True,
        "moves": [{
            "cinematicIntro": boxer["id"] + "/intro", "cinematicOutro": boxer["id"] + "/victory",
            "basicMoves": basic, "attackMoves": [boxer["id"] + "/" + move for move in attacks],
        }],
        "aiInstructionsSet": instruction_sets(boxer),
    }
    return character


def input_reference(kind, name, button, positive, negative=None, joystick=None, alternative=None,
                    negative_alternative=None):
    """An input on its keys (a second key each way when given) and on the pad's button or stick axis;
    the training room shows it by its icon (scripts/make-pictures.py draws them)."""
    ref = {"inputType": kind, "inputButtonName": name, "engineRelatedButton": button,
           "activeIcon": "pictures/inputs/" + button.lower()}
    if joystick:
        ref["joystickAxisName"] = joystick
    ref["addonPositiveDefaultKey"] = positive
    if alternative:
        ref["addonPositiveAlternativeKey"] = alternative
    if negative:
        ref["addonNegativeDefaultKey"] = negative
    if negative_alternative:
        ref["addonNegativeAlternativeKey"] = negative_alternative
    return ref


def player_inputs(prefix, keys):
    """A player's inputs on these keys, and on the player's own gamepad (its buttons and left stick).

    Beside the four punches, two keys for the right hand: `crouch` is a second key for down, so
    the crouched punches are under one hand, and `power` holds Button3 and Button4 together, the
    two-button power punch every boxer has (Shockwave Uppercut when crouched)."""
    left, right, down, up, b1, b2, b3, b4, start, crouch, power = keys
    refs = [
        input_reference("HorizontalAxis", prefix + " Horizontal", "Forward", right, left, "left stick x"),
        input_reference("VerticalAxis", prefix + " Vertical", "Up", up, down, "left stick y",
                        negative_alternative=crouch),
    ]
    for number, key in enumerate((b1, b2, b3, b4), start=1):
        refs.append(input_reference("Button", "%s Button%d" % (prefix, number), "Button%d" % number, key,
                                    joystick="joystick button %d" % (number - 1),
                                    alternative=power if number >= 3 else None))
    refs.append(input_reference("Button", prefix + " Start", "Start", start, joystick="joystick button 7"))
    return refs


def hit_effects(freeze, shake, sound="sounds/punch"):
    effects = {"hitParticle": "effects/hit_spark", "hitSound": sound}
    twin(effects, "killTime", 0.5)
    twin(effects, "freezingTime", freeze)
    twin(effects, "shakeDensity", shake)
    return effects


def knockdown(knocked_out, push, lift):
    options = {}
    twin(options, "knockedOutTime", knocked_out)
    twin(options, "standUpTime", 1.0)
    vector2(options, "predefinedPushForce", push, lift)
    return options


def difficulty(level, decisions, actions, aggressiveness, compliance, combos):
    settings = {"difficultyLevel": level, "overrideTimeBetweenDecisions": True, "timeBetweenDecisions": decisions,
                "overrideTimeBetweenActions": True, "timeBetweenActions": actions,
                "overrideAggressiveness": True, "aggressiveness": aggressiveness,
                "overrideRuleCompliance": True, "ruleCompliance": compliance,
                "overrideComboEfficiency": True, "comboEfficiency": combos}
    return settings


def distance_band(distance, begins, ends, forward, back, crouch, attack):
    return {"characterDistance": distance, "proximityRangeBegins": begins, "proximityRangeEnds": ends,
            "movingForwardProbability": forward, "movingBackProbability": back, "jumpingProbability": 0.0,
            "crouchProbability": crouch, "attackProbability": attack}


# The scripted opponent's bout (a SimpleAIBehaviour, replayed whenever the boxer is free again):
# step in and double the jab, follow with the cross, cover up, come back with a body blow and a
# hook, cover up again. Each step is (buttons held, frames). Both scripted boxers play it, so the
# timings decide who lands first; these give each boxer half of a round robin.
BOXING_SCRIPT = [
    (["Forward"], 24),
    (["Button1"], 2), ([], 6),
    (["Button1"], 2), ([], 8),
    (["Button2"], 2), ([], 14),
    (["Back"], 16),
    (["Forward"], 8),
    (["Down", "Button2"], 2), ([], 14),
    (["Button3"], 2), ([], 20),
    (["Back"], 16),
]


def script_asset():
    steps = [{"buttons": buttons, "frames": frames} for buttons, frames in BOXING_SCRIPT]
    return {"$type": "SimpleAIBehaviour", "$id": "scripts/boxing", "steps": steps}


# The battle HUD's voice: clips spoken by scripts/make-announcer.py into content/announcer/.
ANNOUNCER_CLIPS = ["round1", "round2", "round3", "otherRounds", "finalRound", "fight", "player1Wins",
                   "player2Wins", "perfect", "firstHit", "counterHit", "parry", "timeOver", "ko"]
ANNOUNCER_COMBOS = [3, 5, 8]


def announcer():
    voice = {"announcerName": "Default"}
    voice.update({clip: "announcer/" + clip for clip in ANNOUNCER_CLIPS})
    voice["combos"] = [{"audio": "announcer/combo%d" % hits, "hits": hits} for hits in ANNOUNCER_COMBOS]
    return voice


SCREENS = ["introScreen", "mainMenuScreen", "optionsScreen", "creditsScreen", "pauseScreen",
           "characterSelectionScreen", "stageSelectionScreen", "loadingBattleScreen", "battleGUI",
           "storyModeContinueScreen", "storyModeGameOverScreen", "storyModeCongratulationsScreen",
           "versusModeScreen", "versusModeAfterBattleScreen", "connectionLostScreen", "hostGameScreen",
           "joinGameScreen", "networkGameScreen", "randomMatchScreen", "searchMatchScreen"]

STAGES = [
    {"id": "ring", "stageName": "Championship Ring", "template": "stages/ring", "music": "music/crowd",
     "friction": 100, "left": -12, "right": 12},
    {"id": "gym", "stageName": "Back Street Gym", "template": "stages/gym", "music": "music/crowd",
     "friction": 90, "left": -10, "right": 10},
]


def stage_asset(stage):
    asset = {"$type": "StageOptions", "$id": stage["id"], "stageName": stage["stageName"],
             "template": stage["template"], "music": stage["music"],
             "screenshot": "pictures/stages/" + stage["id"]}
    twin(asset, "groundFriction", stage["friction"])
    twin(asset, "leftBoundary", stage["left"])
    twin(asset, "rightBoundary", stage["right"])
    return asset


def global_asset():
    rounds = {"totalRounds": 3, "hasTimer": True, "victoryMusic": "music/victory"}
    twin(rounds, "timer", 60)
    twin(rounds, "p1XPosition", -4)
    twin(rounds, "p2XPosition", 4)
    camera = {}
    vector3(camera, "initialDistance", 0, 5, -18)
    vector3(camera, "initialRotation", 8, 0, 0)
    twin(camera, "initialFieldOfView", 40)
    twin(camera, "minZoom", 14)
    twin(camera, "maxZoom", 30)
    twin(camera, "maxDistance", 16)
    rotation = {}
    twin(rotation, "rotationSpeed", 10)
    twin(rotation, "mirrorBlending", 0.1)
    bounce = {}
    twin(bounce, "minimumBounceForce", 30)
    twin(bounce, "maximumBounces", 2)
    twin(bounce, "shakeDensity", 0.6)
    combo = {"damageDeterioration": "Small", "hitStunDeterioration": "Small", "maxCombo": 12}
    twin(combo, "minDamage", 1)
    combo["minHitStun"] = 1.0
    combo["_minHitStun"] = 1
    twin(combo, "minPushForce", 2)
    twin(combo, "juggleWeight", 200)
    block = {"blockType": "HoldBack", "blockHitEffects": hit_effects(0.04, 0.3, "sounds/block")}
    # A knock-down lifts the boxer off their feet so that they fall and lie down; a crumple
    # folds them where they stand.
    knockdowns = {kind: knockdown(2.0, 8, 0 if kind == "crumple" else 10)
                  for kind in ("air", "high", "highLow", "sweep", "crumple", "wallbounce")}
    language = {"languageName": "English", "fight": "Box!", "firstHit": "First Punch!",
                "combo": "%combo% punch combo!", "defaultSelection": True}
    # The random opponent decides anew every frame (a decision lasts one frame), so the
    # probabilities below are per frame: walking forward on most frames closes the distance,
    # back held on some frames raises the guard against a punch on its way, and an attack
    # button's press rate is about its probability.
    ai = {
        "engine": "RandomAI",
        "inputFrequency": 0.0,
        "distanceBehaviour": [
            distance_band("VeryClose", 0, 15, 0.2, 0.3, 0.25, 0.05),
            distance_band("Close", 15, 22, 0.45, 0.2, 0.15, 0.04),
            distance_band("Mid", 22, 30, 0.7, 0.15, 0.0, 0.015),
            distance_band("Far", 30, 100, 0.95, 0.0, 0.0, 0.0),
        ],
        "difficultySettings": [
            difficulty("VeryEasy", 0.6, 0.3, 0.2, 0.4, 0.2),
            difficulty("Easy", 0.45, 0.2, 0.35, 0.55, 0.4),
            difficulty("Normal", 0.3, 0.12, 0.5, 0.7, 0.6),
            difficulty("Hard", 0.2, 0.08, 0.6, 0.85, 0.8),
            difficulty("VeryHard", 0.12, 0.05, 0.6, 0.92, 0.9),
            difficulty("Impossible", 0.03, 0.02, 0.6, 1.0, 1.0),
        ],
    }
    characters = [boxer["id"] for boxer in BOXERS]
    everyone = list(range(len(BOXERS)))
    story = {
        "selectableCharactersInStoryMode": everyone, "selectableCharactersInVersusMode": everyone,
        "defaultStory": {"fightsGroups": [{
            "maxFights": len(BOXERS), "mode": "FightAgainstAllOpponentsInTheGroupInTheDefinedOrder",
            "name": "Title Run",
            "opponents": [{"opponentCharacterIndex": i, "possibleStagesIndexes": [i % len(STAGES)]} for i in everyone],
        }]},
        "useSameStoryForAllCharacters": True,
    }
    gui = {screen: "screens/" + screen[0].upper() + screen[1:] for screen in SCREENS}
    gui["announcer"] = announcer()
    # The screens are laid out for 1920 x 1080 and scaled to the window, width and height alike.
    gui["useCanvasScaler"] = True
    gui["canvasScaler"] = {"scaleMode": 1, "screenMatchMode": 0, "matchWidthOrHeight": 0.5,
                           "referenceResolution": {"x": 1920.0, "y": 1080.0}}
    return {
        "$type": "GlobalInfo", "$id": "global", "version": 1.0, "gameName": "Korvo",
        "gameGUI": gui, "storyMode": story, "languages": [language],
        "cameraOptions": camera, "characterRotationOptions": rotation, "roundOptions": rounds,
        "groundBounceOptions": bounce, "wallBounceOptions": dict(bounce), "counterHitOptions": {},
        "comboOptions": combo, "blockOptions": block, "knockDownOptions": knockdowns,
        "hitOptions": {"weakHit": hit_effects(0.05, 0.4), "mediumHit": hit_effects(0.08, 0.6),
                       "heavyHit": hit_effects(0.12, 0.9)},
        "player1_Inputs": player_inputs("P1", ("a", "d", "s", "w", "j", "k", "u", "i", "return", "l", "o")),
        "player2_Inputs": player_inputs("P2", ("left", "right", "down", "up", "keypad 1", "keypad 2", "keypad 4",
                                               "keypad 5", "backspace", "keypad 3", "keypad 6")),
        "inputOptions": {"confirmButton": "Button1", "cancelButton": "Button2"},
        "stages": [stage["id"] for stage in STAGES], "characters": characters,
        "aiOptions": ai,
        # The training room lists each player's inputs by their icons.
        "trainingModeOptions": {"inputInfo": True},
    }


# ---------------------------------------------------------------------------------------------
# Opponent personalities (AIInfo), one per behaviour and boxer. The distance bands are tuned to
# the ring: the normalised distance is the fighters' distance over the camera's largest one
# (16 units): the boxers stand chest to chest at about 0.24, a jab lands from about 0.3 and the
# fighters start at 0.5. The generated rules
# walk in to the boxer's preferred band and hold it, block what is on its way, and rate each
# punch by how well the distance suits it; the hand-written ones add the boxing sense.

def personality_distances(boxer):
    # A longer reach lands from further out: the bands stretch with it.
    reach = 0.035 * boxer["reach"]
    return {"veryClose": 0.24, "close": 0.25 + reach / 2, "mid": 0.265 + reach, "far": 0.32 + reach,
            "veryFar": 0.5 + reach}

BEHAVIOURS = {
    # behaviour: (preferred band, aggressiveness, rule compliance, move, attack, block accuracy)
    "VeryDefensive": ("Mid", 0.4, 0.9, 3, 6, 6),
    "Defensive": ("Mid", 0.45, 0.9, 4, 6, 6),
    "Balanced": ("Mid", 0.5, 0.9, 4, 6, 6),
    "Aggressive": ("Close", 0.55, 0.9, 5, 6, 6),
    "VeryAggressive": ("Close", 0.6, 0.9, 5, 6, 5),
}


def condition(kind, target="Self", **fields):
    entry = {"conditionType": kind, "targetCharacter": target}
    entry.update(fields)
    return entry


def ai_rule(name, conditions, reactions):
    return {"ruleName": name, "events": [{"conditions": conditions}], "reactions": reactions}


def reaction(kind, desirability, **fields):
    entry = {"reactionType": kind, "desirability": desirability}
    entry.update(fields)
    return entry


LEVELS = ["TheWorstOption", "VeryUndesirable", "Undesirable", "NotBad", "Desirable", "VeryDesirable", "TheBestOption"]
BANDS = ["VeryClose", "Close", "Mid", "Far", "VeryFar"]

# How good a punch is, by the band the boxers stand in (rows) and the band the punch prefers
# (columns): each punch is thrown from where it lands, hardly ever from further out.
ATTACK_LEVELS = {
    "VeryClose": [6, 6, 4, 0, 0],
    "Close": [5, 6, 5, 0, 0],
    "Mid": [1, 3, 6, 1, 0],
    "Far": [0, 0, 0, 3, 1],
    "VeryFar": [0, 0, 0, 1, 0],
}


def attack_rule(band):
    reactions = [reaction("PlayMove", LEVELS[level], moveClassification={"preferableDistance": preferred})
                 for preferred, level in zip(BANDS, ATTACK_LEVELS[band])]
    return ai_rule("Punch from " + band, [condition("Distance", playerDistance=band)], reactions)


def personality_rules(behaviour):
    defensive = behaviour in ("VeryDefensive", "Defensive")
    rules = [attack_rule(band) for band in BANDS]
    rules += [
        # A punch still on its way is blocked rather than traded, the more so the more careful.
        ai_rule("Cover the punch", [condition("Attacking", "Opponent", moveClassification={},
                                              moveFrameData="StartupFrames")],
                [reaction("PlayMove", "TheWorstOption" if defensive else "Undesirable",
                          moveClassification={"preferableDistance": preferred}) for preferred in BANDS[:3]]),
        # The opponent's punch has missed or been blocked: answer before the guard is back.
        ai_rule("Punish recovery", [condition("Attacking", "Opponent", moveClassification={},
                                              moveFrameData="RecoveryFrames")],
                [reaction("PlayMove", "TheBestOption", moveClassification={"preferableDistance": preferred})
                 for preferred in BANDS[:3]]),
        ai_rule("Hurt: step out", [condition("HealthStatus", healthStatus="SeriouslyWounded"),
                                   condition("Distance", playerDistance="VeryClose")],
                [reaction("MoveBack", "VeryDesirable" if defensive else "NotBad")]),
        ai_rule("Finish", [condition("HealthStatus", "Opponent", healthStatus="CriticallyWounded")],
                [reaction("ChangeBehavior", "Desirable", behavior="VeryAggressive")]),
    ]
    return rules


# How each style fights the same behaviour: the bands it works closer in, how much harder it
# presses and how closely it keeps to its best choice. The out-boxer's reach wins the long
# exchanges, so she picks her punches less surely; the swarmer presses the hardest.
STYLES = {"outboxer": (0, -0.25, 0.7, 0.15), "slugger": (0, -0.05, 0.9, 0.084), "swarmer": (1, 0.1, 0.95, 0.034)}


def personality_asset(boxer, behaviour):
    band, aggressiveness, compliance, move, attack, block = BEHAVIOURS[behaviour]
    closer, pressure, compliance, duration = STYLES[boxer["style"]]
    band = BANDS[max(0, BANDS.index(band) - closer)]
    aggressiveness = round(aggressiveness + pressure, 2)
    definitions = {"damage": {}, "distance": personality_distances(boxer), "desirability": {}, "health": {},
                   "speed": {}}
    return {
        "$type": "AIInfo", "$id": "personalities/%s_%s" % (boxer["id"], behaviour[0].lower() + behaviour[1:]),
        "instructionsName": "%s, %s" % (boxer["name"], behaviour),
        "advancedOptions": {"timeBetweenDecisions": 0.1, "aggressiveness": aggressiveness,
                            "ruleCompliance": compliance, "movementDuration": duration},
        "rulesGenerator": {"preferableCombatDistance": band, "autoMove": True, "moveFrequency": move,
                           "restOnLocation": behaviour in ("VeryDefensive", "Defensive"),
                           "autoBlock": True, "standBlockAccuracy": block, "crouchBlockAccuracy": block - 2,
                           "attackFrequency": attack},
        "aiRules": personality_rules(behaviour),
        "aiDefinitions": definitions,
    }


def instruction_sets(boxer):
    # The balanced one first: a bout starts with it unless the difficulty names another.
    order = ["Balanced"] + [behaviour for behaviour in BEHAVIOURS if behaviour != "Balanced"]
    return [{"aiInfo": "personalities/%s_%s" % (boxer["id"], behaviour[0].lower() + behaviour[1:]),
             "behavior": behaviour} for behaviour in order]


# ---------------------------------------------------------------------------------------------


def write(relative, document):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        json.dump(document, out, indent=2, ensure_ascii=False)
        out.write("\n")


def write_clip(relative, document):
    # One key per line keeps the diffs of a changed pose readable.
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    head = {k: v for k, v in document.items() if k != "keys"}
    lines = ["{"] + ["  %s: %s," % (json.dumps(k), json.dumps(v)) for k, v in head.items()] + ['  "keys": [']
    keys = [json.dumps(key, separators=(", ", ": ")) for key in document["keys"]]
    lines += ["    " + key + ("," if i + 1 < len(keys) else "") for i, key in enumerate(keys)]
    lines += ["  ]", "}"]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    for folder in ("animation", "skeletons", "characters", "moves", "stages", "scripts", "personalities"):
        shutil.rmtree(os.path.join(ROOT, folder), ignore_errors=True)
    write("skeletons/boxer.json", skeleton_json())
    for name, document in basic_clips().items():
        write_clip("animation/basic/%s.json" % name, document)
    for boxer in BOXERS:
        attacks = list(ATTACKS)
        for move in attacks:
            data = frame_data(boxer, move)
            write_clip("animation/%s/%s.json" % (boxer["style"], move), attack_clip(boxer, move, data))
            write("moves/%s/%s.json" % (boxer["id"], move), move_asset(boxer, move, data))
        write("moves/%s/intro.json" % boxer["id"], ceremony_asset(boxer, "Intro", "intro", 90))
        write("moves/%s/victory.json" % boxer["id"], ceremony_asset(boxer, "Victory", "victory", 120))
        write("characters/%s.json" % boxer["id"], character_asset(boxer, attacks))
        for behaviour in BEHAVIOURS:
            write("personalities/%s_%s.json" % (boxer["id"], behaviour[0].lower() + behaviour[1:]),
                  personality_asset(boxer, behaviour))
    for stage in STAGES:
        write("stages/%s.json" % stage["id"], stage_asset(stage))
    write("scripts/boxing.json", script_asset())
    write("global.json", global_asset())


if __name__ == "__main__":
    main()
