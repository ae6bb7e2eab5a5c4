"""The people of the game, modelled, rigged and animated by script and written as binary glTF 2.0:
the kid and his mother of the opening cut-scene, and the five characters a player chooses from.

    blender -b --factory-startup -P tools/models/person.py [-- OUTPUT_DIR/person.glb]

writes person_NAME.glb beside the path given (content/assets/models by default), one for each
of PEOPLE. Each is one body sculpted from metaballs (a head with a nose and a jaw, a neck, chest,
belly and pelvis, arms, hands, legs and feet; a skirt or long hair where the person has them),
coloured per vertex (skin, hair, clothes, shoes), with two small eyes, on one armature of 17
joints with automatic (bone heat) weights.

Three actions, exported as the glTF animations the game's animator plays by state name:
"Idle" (breathing, a slow shift of weight), "Walking 0" (a plain walk) and "Sitting" (on the
floor, knees up, arms round them: the kid waiting to be freed). Every pose is a function of
time, so the same script always writes the same files.

Blender's axes: a person stands on the origin facing -Y, their left is +X, Z is up; the glTF
exporter turns that into +Y up with them facing +Z. Built at an adult's 1.75 m, then scaled to
the person's height (a child keeps a larger head).
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector, noise

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from model_kit import (apply_modifiers, bake_clips, ball, capsule, ellipsoid, export, limb,  # noqa: E402
                       link, material, paint, select_only, triangles)

# Limbs of many short, thinner capsules: smoother than the ghost girl's, which may look wrong.
SMOOTH = (6, 0.8)  # steps between two points, thinning
DEFAULT_OUT = os.path.join(HERE, "..", "..", "content", "assets", "models", "person.glb")
FPS = 30
CLIPS = {"Idle": 2.0, "Walking 0": 1.0, "Sitting": 2.0}  # seconds, all loop

SKIN_LIGHT = (0.86, 0.72, 0.62)
# The five characters are all 1.8 m: the character screen scales each to their own height.
# name: height (m), head scale, skin, hair, top, bottom, shoes, and what they wear:
#   coat   how far down the top reaches (z of the 1.75 m figure; 0.9 a jacket, 0.62 a long coat)
#   skirt  a dress to the knees instead of trousers   long_hair  hair to the shoulders
PEOPLE = {
    "kid": dict(height=1.2, head=1.22, skin=SKIN_LIGHT, hair=(0.25, 0.16, 0.1),
                top=(0.3, 0.35, 0.5), bottom=(0.2, 0.2, 0.24), shoes=(0.12, 0.1, 0.1)),
    "mother": dict(height=1.7, head=1.0, skin=SKIN_LIGHT, hair=(0.2, 0.12, 0.08),
                   top=(0.42, 0.2, 0.24), bottom=(0.42, 0.2, 0.24), shoes=(0.1, 0.08, 0.08),
                   skirt=True, long_hair=True, slim=0.88),
    "daniel": dict(height=1.8, head=1.0, skin=(0.80, 0.66, 0.55), hair=(0.18, 0.14, 0.1),
                   top=(0.20, 0.24, 0.32), bottom=(0.12, 0.12, 0.14), shoes=(0.08, 0.07, 0.06)),
    "mira": dict(height=1.8, head=1.0, skin=SKIN_LIGHT, hair=(0.1, 0.07, 0.06),
                 top=(0.45, 0.10, 0.12), bottom=(0.18, 0.16, 0.20), shoes=(0.1, 0.08, 0.08),
                 long_hair=True, slim=0.9),
    "amos": dict(height=1.8, head=1.0, skin=(0.70, 0.56, 0.46), hair=(0.55, 0.55, 0.56),
                 top=(0.06, 0.06, 0.07), bottom=(0.06, 0.06, 0.07), shoes=(0.05, 0.05, 0.05),
                 coat=0.45),
    "hale": dict(height=1.8, head=1.0, skin=(0.76, 0.62, 0.52), hair=(0.3, 0.26, 0.22),
                 top=(0.36, 0.30, 0.22), bottom=(0.20, 0.18, 0.16), shoes=(0.1, 0.07, 0.05),
                 coat=0.62),
    "caretaker": dict(height=1.8, head=1.0, skin=(0.62, 0.64, 0.66), hair=(0.2, 0.2, 0.2),
                      top=(0.14, 0.18, 0.14), bottom=(0.10, 0.10, 0.10), shoes=(0.06, 0.06, 0.06),
                      slim=0.85),
}

ADULT = 1.75
HEAD_CENTRE = Vector((0, 0.0, 1.625))
NECK_TOP = 1.52
# Where the joints are on the 1.75 m figure (metres). Mirrored for the right side.
JOINTS = {
    "hips": ((0, 0.0, 0.95), (0, 0.0, 1.05)),
    "spine": ((0, 0.0, 1.05), (0, 0.0, 1.22)),
    "chest": ((0, 0.0, 1.22), (0, 0.0, 1.42)),
    "neck": ((0, 0.0, 1.42), (0, 0.0, NECK_TOP)),
    "head": ((0, 0.0, NECK_TOP), (0, 0.0, 1.75)),
    "upper_arm.L": ((0.19, 0.0, 1.40), (0.23, 0.01, 1.12)),
    "forearm.L": ((0.23, 0.01, 1.12), (0.26, -0.02, 0.88)),
    "hand.L": ((0.26, -0.02, 0.88), (0.265, -0.025, 0.77)),
    "thigh.L": ((0.095, 0.0, 0.93), (0.10, 0.0, 0.50)),
    "shin.L": ((0.10, 0.0, 0.50), (0.10, 0.01, 0.09)),
    "foot.L": ((0.10, 0.01, 0.09), (0.10, -0.12, 0.02)),
}
PARENTS = {"hips": None, "spine": "hips", "chest": "spine", "neck": "chest", "head": "neck",
           "upper_arm.L": "chest", "forearm.L": "upper_arm.L", "hand.L": "forearm.L",
           "thigh.L": "hips", "shin.L": "thigh.L", "foot.L": "shin.L"}
CONNECTED = {"spine", "chest", "neck", "head", "forearm.L", "hand.L", "shin.L", "foot.L"}


def bones_at(scale):
    """Every joint, both sides, at a figure scaled by `scale` (a child's head kept larger)."""
    out = {}
    for name, (head, tail) in JOINTS.items():
        for side in ((1, name),) + (((-1, name.replace(".L", ".R")),) if ".L" in name else ()):
            k, n = side
            out[n] = (Vector((head[0] * k, head[1], head[2])) * scale,
                      Vector((tail[0] * k, tail[1], tail[2])) * scale)
    return out


def parent_of(name):
    p = PARENTS[name.replace(".R", ".L")]
    return p.replace(".L", ".R") if p and ".R" in name else p


# --- the body --------------------------------------------------------------------------------

def make_body(p):
    mb = bpy.data.metaballs.new("Body")
    mb.resolution = 0.009
    mb.render_resolution = 0.009
    mb.threshold = 0.6
    obj = link(bpy.data.objects.new("Body", mb))
    hs = p["head"]
    slim = p.get("slim", 1.0)

    def head_at(v):  # a child's head is larger about its centre, and sits on the same neck
        v = Vector(v)
        return Vector((0, 0, NECK_TOP)) + (v - Vector((0, 0, NECK_TOP))) * hs

    # Head: skull, jaw and chin, a nose, ears; the neck.
    ellipsoid(mb, head_at(HEAD_CENTRE), Vector((0.082, 0.098, 0.112)) * hs)
    ellipsoid(mb, head_at((0, -0.025, 1.565)), Vector((0.062, 0.066, 0.058)) * hs)
    ball(mb, head_at((0, -0.1, 1.612)), 0.017 * hs)
    for s in (1, -1):
        ellipsoid(mb, head_at((0.083 * s, 0.005, 1.62)), Vector((0.012, 0.022, 0.03)) * hs)
    limb(mb, [(0, 0.0, 1.40), (0, 0.0, 1.56)], [0.052, 0.047], *SMOOTH)
    # Torso: chest, belly, pelvis; shoulders.
    ellipsoid(mb, (0, 0.0, 1.31), (0.18 * slim, 0.112, 0.135))
    ellipsoid(mb, (0, 0.0, 1.15), (0.155 * slim, 0.102, 0.115))
    ellipsoid(mb, (0, 0.0, 0.99), (0.152 * slim, 0.105, 0.095))
    for s in (1, -1):
        capsule(mb, (0.03 * s, 0.0, 1.4), (0.185 * s, 0.0, 1.39), 0.062 * slim)
        limb(mb, [(0.195 * s, 0.0, 1.38), (0.23 * s, 0.01, 1.12), (0.26 * s, -0.02, 0.88)],
             [0.064 * slim, 0.05 * slim, 0.038], *SMOOTH)
        ellipsoid(mb, (0.265 * s, -0.025, 0.82), (0.022, 0.04, 0.058))
        capsule(mb, (0.258 * s, -0.05, 0.85), (0.252 * s, -0.065, 0.8), 0.011)  # thumb
        limb(mb, [(0.095 * s, 0.0, 0.95), (0.1 * s, 0.0, 0.5), (0.1 * s, 0.01, 0.09)],
             [0.1 * slim, 0.068, 0.048], *SMOOTH)
        ellipsoid(mb, (0.1 * s, -0.035, 0.04), (0.046, 0.118, 0.04))
    if p.get("skirt"):
        # A dress to the knees over the legs, a little flared.
        ellipsoid(mb, (0, 0.0, 0.84), (0.17, 0.12, 0.14))
        ellipsoid(mb, (0, 0.0, 0.64), (0.2, 0.14, 0.12))
    if p.get("long_hair"):
        ellipsoid(mb, head_at((0, 0.045, 1.55)), Vector((0.095, 0.07, 0.15)) * hs)
    # Short hair: a cap over the crown and the back of the head.
    ellipsoid(mb, head_at((0, 0.014, 1.655)), Vector((0.086, 0.1, 0.098)) * hs, stiffness=1.6)
    if p.get("coat", 0.9) < 0.7:
        # A long coat's skirts hang from the waist to below the knees.
        ellipsoid(mb, (0, 0.005, 0.76), (0.17, 0.115, 0.26), stiffness=1.4)

    select_only(obj)
    bpy.ops.object.convert(target="MESH")
    body = bpy.context.view_layer.objects.active
    body.name = "Body"
    dec = body.modifiers.new("Decimate", "DECIMATE")
    dec.ratio = min(1.0, 5500 / max(1, triangles(body)))
    apply_modifiers(body)
    for poly in body.data.polygons:
        poly.use_smooth = True
    body.data.materials.append(material("Person", (1, 1, 1), roughness=0.7))
    paint(body, lambda v: colour_of(p, v))
    return body


def colour_of(p, v):
    """What a point of the 1.75 m figure shows (skin, hair, clothes or shoes), as the linear
    colour glTF's vertex colours hold: the palette is written as the game's other colours are,
    in sRGB."""
    return tuple(c ** 2.2 for c in srgb_of(p, v))


def srgb_of(p, v):
    hs = p["head"]
    skin, hair = Vector(p["skin"]), Vector(p["hair"])
    top, bottom, shoes = Vector(p["top"]), Vector(p["bottom"]), Vector(p["shoes"])
    n = noise.noise(v * 25) * 0.025
    # On the head, in the head's own (unscaled) frame.
    h = Vector((0, 0, NECK_TOP)) + (v - Vector((0, 0, NECK_TOP))) / hs
    if v.z > NECK_TOP - 0.09 * hs and (abs(v.x) < 0.075 * hs or v.z > NECK_TOP):
        face = h.y < -0.02 and h.z < 1.70 - 0.06 * max(0.0, h.y + 0.06) and abs(h.x) < 0.08
        crown = h.z > 1.685 or (h.y > 0.02 and h.z > 1.56)
        long_hair = p.get("long_hair") and h.y > -0.01 and h.z > 1.42
        c = hair if (crown or long_hair) and not face else skin
        if long_hair and not face and h.z < 1.5 and abs(h.x) < 0.11:
            c = hair
        return tuple(max(0, x + n) for x in c)
    arm = abs(v.x) > 0.195 and v.z < 1.34
    if arm:
        c = skin if v.z < 0.875 else top * 0.92  # hands; sleeves
    elif v.z > p.get("coat", 0.9):
        c = top
        if v.z > 1.43 and abs(v.x) < 0.045 and v.y < 0:  # the collar's opening
            c = skin
    elif p.get("skirt"):
        c = top * 0.95 if v.z > 0.55 else skin * 0.85  # the dress, then bare legs
    else:
        c = bottom
    if v.z < 0.085:
        c = shoes
    return tuple(max(0, x + n) for x in c)


def make_eyes(p):
    bm = bmesh.new()
    hs = p["head"]
    for s in (1, -1):
        at = Vector((0, 0, NECK_TOP)) + (Vector((0.032 * s, -0.088, 1.635)) -
                                         Vector((0, 0, NECK_TOP))) * hs
        bmesh.ops.create_uvsphere(bm, u_segments=8, v_segments=6, radius=0.011 * hs,
                                  matrix=Matrix.Translation(at))
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED")
    mesh = bpy.data.meshes.new("Eyes")
    bm.to_mesh(mesh)
    bm.free()
    eyes = link(bpy.data.objects.new("Eyes", mesh))
    eyes.data.materials.append(material("Eyes", (0.04, 0.035, 0.03), roughness=0.15))
    paint(eyes, lambda v: (1, 1, 1))
    return eyes


# --- the rig and the actions ------------------------------------------------------------------

def make_armature(scale):
    arm_data = bpy.data.armatures.new("Rig")
    rig = link(bpy.data.objects.new("Rig", arm_data))
    select_only(rig)
    bpy.ops.object.mode_set(mode="EDIT")
    bones = bones_at(scale)
    for name, (head, tail) in bones.items():
        b = arm_data.edit_bones.new(name)
        b.head, b.tail = head, tail
        b.roll = 0
    for name in bones:
        parent = parent_of(name)
        if parent:
            b = arm_data.edit_bones[name]
            b.parent = arm_data.edit_bones[parent]
            b.use_connect = name.replace(".R", ".L") in CONNECTED
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def pose_idle(t):
    w = 2 * math.pi / CLIPS["Idle"]
    s = math.sin(w * t)
    p = {
        "hips": ((0, 1.2 * s, 0), (0.006 * s, 0, 0)),
        "spine": (1, -0.6 * s, 0),
        "chest": (1 + 1.5 * math.sin(w * t), 0, 0),  # breathing
        "neck": (2, 0, 0),
        "head": (-2 + 1.0 * math.sin(w * t - 0.7), 0, 2 * math.sin(w * t * 0.5)),
    }
    for side, k in (("L", 1), ("R", -1)):
        p[f"upper_arm.{side}"] = (-2 + 1.5 * math.sin(w * t - 1), 0, 3 * k)
        p[f"forearm.{side}"] = (-10, 0, 0)
        p[f"hand.{side}"] = (-5, 0, 0)
        bend = 2 + 1.5 * k * s
        p[f"thigh.{side}"] = (-bend, 0, 0)
        p[f"shin.{side}"] = (bend * 1.6, 0, 0)
        p[f"foot.{side}"] = (-bend * 0.6, 0, 0)
    return p


def pose_walk(t):
    a = 2 * math.pi * t / CLIPS["Walking 0"]
    p = {
        "hips": ((0, 2 * math.sin(a), 4 * math.sin(a)), (0, 0, -0.02 * math.cos(2 * a) - 0.008)),
        "spine": (3, 0, -3 * math.sin(a)),
        "chest": (1, 0, -3 * math.sin(a)),
        "neck": (0, 0, 2 * math.sin(a)),
        "head": (-2, 0, 2 * math.sin(a)),
    }
    for side, offset in (("L", 0.0), ("R", math.pi)):
        b = a + offset
        thigh = -24 * math.sin(b)
        knee = 5 + 38 * max(0.0, math.cos(b)) ** 1.4
        p[f"thigh.{side}"] = (thigh, 0, 0)
        p[f"shin.{side}"] = (knee, 0, 0)
        p[f"foot.{side}"] = (-(thigh + knee) * 0.8, 0, 0)
        # The arm swings against its leg.
        swing = 18 * math.sin(b)
        k = 1 if side == "L" else -1
        p[f"upper_arm.{side}"] = (swing, 0, 3 * k)
        p[f"forearm.{side}"] = (-12 - 0.4 * abs(swing), 0, 0)
        p[f"hand.{side}"] = (-6, 0, 0)
    return p


def pose_sitting(t, hips_drop):
    w = 2 * math.pi / CLIPS["Sitting"]
    s = math.sin(w * t)
    p = {
        "hips": ((-10, 0, 0), (0, 0.1, -hips_drop)),
        "spine": (12 + 1.5 * s, 0, 0),
        "chest": (8 + 1.5 * s, 0, 0),
        "neck": (-8, 0, 0),
        "head": (-10 + 2 * math.sin(w * t - 0.5), 0, 4 * math.sin(w * t * 0.5)),
    }
    for side, k in (("L", 1), ("R", -1)):
        # Knees drawn up, feet flat on the floor, arms round the knees.
        p[f"thigh.{side}"] = (-112, 0, 6 * k)
        p[f"shin.{side}"] = (110, 0, 0)
        p[f"foot.{side}"] = (-8, 0, 0)
        p[f"upper_arm.{side}"] = (-40, 0, -6 * k)
        p[f"forearm.{side}"] = (-70, 0, 0)
        p[f"hand.{side}"] = (-10, 0, 0)
    return p


def key_actions(rig, scale):
    # Sitting on the floor: the pelvis comes down to a hand's breadth off it.
    drop = (0.95 - 0.16) * scale
    poses = {"Idle": pose_idle, "Walking 0": pose_walk,
             "Sitting": lambda t: pose_sitting(t, drop)}
    bake_clips(rig, CLIPS, lambda name, t: poses[name](t), FPS)


# --- one person ------------------------------------------------------------------------------

def build(p=None):
    """One person (preview.py builds the one named by $PERSON, the kid by default)."""
    if p is None:
        p = PEOPLE[os.environ.get("PERSON", "kid")]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    # A child's larger head makes them taller than the scale alone: the body shrinks to fit.
    scale = p["height"] / (ADULT + (1.75 - NECK_TOP) * (p["head"] - 1))
    body = make_body(p)
    eyes = make_eyes(p)
    for obj in (body, eyes):
        obj.data.transform(Matrix.Scale(scale, 4))
    rig = make_armature(scale)
    select_only(body, rig, active=rig)
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")
    groups = {b.name: eyes.vertex_groups.new(name=b.name) for b in rig.data.bones}
    groups["head"].add([v.index for v in eyes.data.vertices], 1.0, "REPLACE")
    select_only(body, eyes, active=body)
    bpy.ops.object.join()
    person = bpy.context.view_layer.objects.active
    person.name = "Person"
    key_actions(rig, scale)
    return person, rig


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = argv[0] if argv else DEFAULT_OUT
    folder = os.path.dirname(os.path.abspath(out))
    only = argv[1:]
    for name, p in PEOPLE.items():
        if only and name not in only:
            continue
        person, rig = build(p)
        tris = triangles(person)
        print(f"person: {name}: {tris} triangles, {len(rig.data.bones)} joints")
        if tris > 15000:
            raise SystemExit(f"person: {name}: {tris} triangles is over the 15k budget")
        print("person: wrote", export(os.path.join(folder, f"person_{name}.glb")))


if __name__ == "__main__":
    main()
