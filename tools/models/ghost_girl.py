"""The ghost girl, modelled, rigged and animated by script and written as binary glTF 2.0.

    blender -b --factory-startup -P tools/models/ghost_girl.py [-- OUTPUT.glb]

A thin girl in a long white dress with a dirty, torn hem, long black hair hanging straight over
her face, bare arms and feet, pale skin. The body is sculpted from metaballs, the dress is a
profile curve turned on a Screw modifier and creased by hand, the hair is bevelled curves. One
armature drives it all (33 joints): the body takes automatic (bone heat) weights, the dress and
the hair take weights graded along them so that they hang from the body and lag behind it.

Four actions, exported as the glTF animations the game's animator plays by state name:
idle (a sway with the head tilted), walk (a touch too slow), run (sudden, leaning, arms
trailing) and attack (a lunge with the arms up). Every pose is a function of time, so the same
script always writes the same file.

Blender's axes: she stands on the origin facing -Y, her left is +X, Z is up; the glTF exporter
turns that into +Y up with her facing +Z.
"""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector, noise

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_kit import (apply_modifiers, bake_clips, ball, capsule, ellipsoid, export, lerp,  # noqa: E402
                       limb, link, material, paint, select_only, smoothstep, triangles)

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "..", "content", "assets", "models", "ghost_girl.glb")
FPS = 30
CLIPS = {"idle": 4.0, "walk": 1.3, "run": 0.6, "attack": 0.8}  # seconds; attack does not loop

# Where her joints are (metres). Mirrored for the right side.
HEAD_CENTRE = Vector((0, 0.005, 1.44))
JOINTS = {
    "hips": ((0, 0.0, 0.80), (0, 0.005, 0.92)),
    "spine": ((0, 0.005, 0.92), (0, 0.01, 1.07)),
    "chest": ((0, 0.01, 1.07), (0, 0.015, 1.25)),
    "neck": ((0, 0.015, 1.25), (0, 0.01, 1.335)),
    "head": ((0, 0.01, 1.335), (0, 0.0, 1.56)),
    "shoulder.L": ((0.02, 0.01, 1.225), (0.148, 0.012, 1.222)),
    "upper_arm.L": ((0.152, 0.012, 1.218), (0.178, 0.022, 0.975)),
    "forearm.L": ((0.178, 0.022, 0.975), (0.19, 0.0, 0.745)),
    "hand.L": ((0.19, 0.0, 0.745), (0.195, -0.005, 0.66)),
    "thigh.L": ((0.075, 0.0, 0.79), (0.08, -0.005, 0.45)),
    "shin.L": ((0.08, -0.005, 0.45), (0.08, 0.012, 0.078)),
    "foot.L": ((0.08, 0.012, 0.078), (0.08, -0.1, 0.018)),
    "hair_front_1": ((0, -0.1, 1.46), (0, -0.115, 1.3)),
    "hair_front_2": ((0, -0.115, 1.3), (0, -0.11, 1.07)),
    "hair_back_1": ((0, 0.1, 1.46), (0, 0.115, 1.26)),
    "hair_back_2": ((0, 0.115, 1.26), (0, 0.11, 0.97)),
    "hair.L": ((0.085, 0.0, 1.44), (0.1, 0.0, 1.05)),
    "skirt_front_1": ((0, -0.08, 0.82), (0, -0.14, 0.46)),
    "skirt_front_2": ((0, -0.14, 0.46), (0, -0.2, 0.08)),
    "skirt_back_1": ((0, 0.085, 0.82), (0, 0.14, 0.46)),
    "skirt_back_2": ((0, 0.14, 0.46), (0, 0.2, 0.08)),
    "skirt.L_1": ((0.1, 0.0, 0.82), (0.15, 0.0, 0.46)),
    "skirt.L_2": ((0.15, 0.0, 0.46), (0.215, 0.0, 0.08)),
}
PARENTS = {
    "hips": None,
    "spine": "hips",
    "chest": "spine",
    "neck": "chest",
    "head": "neck",
    "shoulder.L": "chest",
    "upper_arm.L": "shoulder.L",
    "forearm.L": "upper_arm.L",
    "hand.L": "forearm.L",
    "thigh.L": "hips",
    "shin.L": "thigh.L",
    "foot.L": "shin.L",
    "hair_front_1": "head",
    "hair_front_2": "hair_front_1",
    "hair_back_1": "head",
    "hair_back_2": "hair_back_1",
    "hair.L": "head",
    "skirt_front_1": "hips",
    "skirt_front_2": "skirt_front_1",
    "skirt_back_1": "hips",
    "skirt_back_2": "skirt_back_1",
    "skirt.L_1": "hips",
    "skirt.L_2": "skirt.L_1",
}
CONNECTED = {"spine", "chest", "forearm.L", "hand.L", "shin.L", "foot.L", "hair_front_2",
             "hair_back_2", "skirt_front_2", "skirt_back_2", "skirt.L_2"}


def mirrored(name):
    return name.replace(".L", ".R") if ".L" in name else None


def all_bones():
    bones = dict(JOINTS)
    for name, (head, tail) in JOINTS.items():
        if m := mirrored(name):
            bones[m] = ((-head[0], head[1], head[2]), (-tail[0], tail[1], tail[2]))
    return bones


def parent_of(name):
    if ".R" in name:
        p = PARENTS[name.replace(".R", ".L")]
        return p.replace(".L", ".R") if p else None
    return PARENTS[name]


# --- the body: metaballs ---------------------------------------------------------------------

def make_body():
    mb = bpy.data.metaballs.new("Body")
    mb.resolution = 0.0055
    mb.render_resolution = 0.0055
    mb.threshold = 0.6
    obj = link(bpy.data.objects.new("Body", mb))

    # Head: skull, a narrow jaw and chin, a small nose; the neck is thin.
    ellipsoid(mb, HEAD_CENTRE, (0.068, 0.082, 0.094))
    ellipsoid(mb, (0, -0.022, 1.385), (0.05, 0.05, 0.045))
    ball(mb, (0, -0.07, 1.43), 0.012)
    limb(mb, [(0, 0.015, 1.23), (0, 0.012, 1.37)], [0.031, 0.027])
    # Torso: a flat, narrow chest, a small waist, narrow hips; collarbones.
    ellipsoid(mb, (0, 0.012, 1.14), (0.09, 0.058, 0.09))
    ellipsoid(mb, (0, 0.012, 0.98), (0.074, 0.052, 0.08))
    ellipsoid(mb, (0, 0.012, 0.84), (0.095, 0.062, 0.075))
    for s in (1, -1):
        capsule(mb, (0.02 * s, 0.0, 1.215), (0.14 * s, 0.012, 1.215), 0.026)
        # Arms, a little too long, hanging; bony elbows and wrists.
        limb(mb, [(0.152 * s, 0.012, 1.215), (0.178 * s, 0.022, 0.975), (0.19 * s, 0.0, 0.745)],
             [0.03, 0.021, 0.016])
        # A long thin hand, palm to the thigh, and its fingers.
        ellipsoid(mb, (0.193 * s, -0.003, 0.705), (0.011, 0.03, 0.04))
        for k, y in enumerate((-0.022, -0.008, 0.006, 0.019)):
            length = (0.075, 0.085, 0.08, 0.065)[k]
            capsule(mb, (0.194 * s, y, 0.68), (0.198 * s, y - 0.004, 0.68 - length), 0.0058)
        capsule(mb, (0.19 * s, -0.026, 0.71), (0.186 * s, -0.045, 0.655), 0.0065)
        # Legs: thin thighs, knobbly knees, thin shins, bare feet.
        limb(mb, [(0.075 * s, 0.0, 0.8), (0.08 * s, -0.005, 0.45), (0.08 * s, 0.012, 0.085)],
             [0.05, 0.033, 0.022])
        ellipsoid(mb, (0.08 * s, -0.03, 0.03), (0.03, 0.078, 0.026))
        ball(mb, (0.08 * s, 0.025, 0.035), 0.028)
        for k in range(5):
            x = (0.062 + 0.0095 * k) * s
            capsule(mb, (x, -0.09, 0.02), (x, -0.112 + 0.004 * k, 0.014), 0.0075 - 0.0006 * k)

    select_only(obj)
    bpy.ops.object.convert(target="MESH")
    body = bpy.context.view_layer.objects.active
    body.name = "Body"
    dec = body.modifiers.new("Decimate", "DECIMATE")
    dec.ratio = 1.0
    target = 6200
    current = triangles(body)
    dec.ratio = min(1.0, target / max(1, current))
    apply_modifiers(body)
    for p in body.data.polygons:
        p.use_smooth = True
    body.data.materials.append(material("Skin", (1, 1, 1), roughness=0.55))

    def skin(p):
        base = Vector((0.80, 0.81, 0.83))  # pale, a little cold
        # Grey under the eyes and round the mouth, dirt on the soles and toes, bruised knees.
        if p.z < 0.06:
            base = base.lerp(Vector((0.30, 0.27, 0.24)), smoothstep(0.06, 0.0, p.z) * 0.9)
        face = Vector((p.x, p.y + 0.07, p.z - 1.43))
        if face.length < 0.03 and p.y < -0.04:
            base = base.lerp(Vector((0.45, 0.45, 0.52)), 0.5)
        if 0.40 < p.z < 0.50 and p.y < 0:
            base = base.lerp(Vector((0.55, 0.50, 0.55)), 0.35)
        if p.z < 0.7 and abs(p.x) > 0.17:  # fingertips, cold and grey
            base = base.lerp(Vector((0.55, 0.58, 0.64)), smoothstep(0.66, 0.6, p.z))
        n = noise.noise(p * 30) * 0.04
        return tuple(max(0, c + n) for c in base)

    paint(body, skin)
    return body


# --- the dress: a turned profile, creased and torn ------------------------------------------

DRESS_PROFILE = [  # (radius, height): from the neckline down to the hem
    (0.062, 1.275), (0.1, 1.255), (0.13, 1.225), (0.138, 1.19), (0.118, 1.13), (0.112, 1.06),
    (0.1, 0.97), (0.106, 0.9), (0.128, 0.82), (0.148, 0.7), (0.168, 0.55), (0.19, 0.4),
    (0.21, 0.26), (0.228, 0.15), (0.24, 0.11),
]


def make_dress():
    curve = bpy.data.curves.new("DressProfile", "CURVE")
    curve.dimensions = "3D"
    curve.resolution_u = 3
    spline = curve.splines.new("NURBS")
    spline.points.add(len(DRESS_PROFILE) - 1)
    for p, (r, z) in zip(spline.points, DRESS_PROFILE):
        p.co = (r, 0, z, 1)
    spline.use_endpoint_u = True
    spline.order_u = 3
    spline.resolution_u = 3
    obj = link(bpy.data.objects.new("Dress", curve))
    select_only(obj)
    bpy.ops.object.convert(target="MESH")
    dress = bpy.context.view_layer.objects.active
    screw = dress.modifiers.new("Turn", "SCREW")
    screw.axis = "Z"
    screw.steps = 44
    screw.render_steps = 44
    screw.angle = 2 * math.pi
    screw.use_merge_vertices = True
    screw.use_normal_calculate = True
    apply_modifiers(dress)

    # Creases: folds that deepen towards the hem, a cross-section flattened at the chest, and a
    # ragged hem, torn higher in two places.
    bm = bmesh.new()
    bm.from_mesh(dress.data)
    for v in bm.verts:
        x, y, z = v.co
        theta = math.atan2(y, x)
        depth = lerp(0.66, 0.93, smoothstep(1.2, 0.55, z))
        fold = 0.07 * smoothstep(0.95, 0.15, z)
        wobble = noise.noise(Vector((math.cos(theta) * 2, math.sin(theta) * 2, z * 3)))
        r = 1 + fold * (0.6 * math.sin(7 * theta + 1.5 * wobble) + 0.4 * math.sin(13 * theta))
        v.co.x = x * r
        v.co.y = y * r * depth
        if z < 0.2:
            tear = noise.noise(Vector((math.cos(theta) * 3.1, math.sin(theta) * 3.1, 0.5)))
            rip = max(0.0, math.cos(theta - 2.2)) ** 12 * 0.11 + \
                max(0.0, math.cos(theta + 0.9)) ** 16 * 0.07
            v.co.z = z + (0.035 * tear + rip) * smoothstep(0.2, 0.11, z)
    bm.to_mesh(dress.data)
    bm.free()
    # Wrinkled cloth: a little noise through a Displace modifier.
    tex = bpy.data.textures.new("Cloth", "CLOUDS")
    tex.noise_scale = 0.06
    disp = dress.modifiers.new("Wrinkles", "DISPLACE")
    disp.texture = tex
    disp.strength = 0.006
    disp.mid_level = 0.5
    apply_modifiers(dress)
    for p in dress.data.polygons:
        p.use_smooth = True
    dress.data.materials.append(material("Dress", (1, 1, 1), roughness=0.9, double_sided=True))

    def cloth(p):
        white = Vector((0.86, 0.85, 0.80))
        # The hem dragged through dirt, soaked grey-brown up the skirt.
        mud = smoothstep(0.42, 0.1, p.z + 0.05 * noise.noise(p * 9))
        c = white.lerp(Vector((0.32, 0.28, 0.23)), mud * 0.92)
        # Old stains, dried brown-red, on the front of the bodice and down the skirt.
        stain = noise.noise(p * 6 + Vector((3.1, 0.2, 1.7))) + 0.5 * noise.noise(p * 17)
        front = smoothstep(0.04, -0.1, p.y)
        if stain > 0.25 and 0.3 < p.z < 1.22:
            dried = Vector((0.36, 0.12, 0.1)).lerp(Vector((0.5, 0.3, 0.22)), noise.noise(p * 30) * 0.5 + 0.5)
            c = c.lerp(dried, min(1, (stain - 0.25) * 3.5) * (0.35 + 0.65 * front))
        # A long smear down the front from the chest.
        smear = math.exp(-((p.x - 0.03) / 0.035) ** 2) * smoothstep(0.55, 1.05, p.z) * front
        c = c.lerp(Vector((0.4, 0.14, 0.11)), min(0.85, smear * (0.6 + 0.4 * noise.noise(p * 25))))
        # Grime in the creases.
        c *= 0.9 + 0.1 * noise.noise(p * 40)
        return tuple(max(0, v) for v in c)

    paint(dress, cloth)
    return dress


# --- the hair: bevelled curves hanging straight over the face -------------------------------

SCALP = Vector((0.078, 0.092, 0.104))  # half extents of the skull under the hair


def scalp_point(azimuth, elevation, lift=0.012):
    """A point just above the skull; azimuth 0 is straight ahead (-Y), positive to her left."""
    d = Vector((math.sin(azimuth) * math.cos(elevation), -math.cos(azimuth) * math.cos(elevation),
                math.sin(elevation)))
    p = Vector((d.x * SCALP.x, d.y * SCALP.y, d.z * SCALP.z))
    return HEAD_CENTRE + p + d * lift


def make_hair():
    rnd = random.Random(1971)
    curve = bpy.data.curves.new("Hair", "CURVE")
    curve.dimensions = "3D"
    curve.resolution_u = 2
    curve.bevel_depth = 0.0135
    curve.bevel_resolution = 0
    curve.use_fill_caps = False
    strands = 0
    n = 74
    for k in range(n):
        az = -math.pi + (k + rnd.uniform(0.1, 0.9)) * 2 * math.pi / n
        front = math.cos(az)
        # A narrow parting of the curtain that her left eye looks through.
        if 0.24 < az < 0.42:
            continue
        crown = scalp_point(az * 0.35, math.radians(80), 0.004)
        top = scalp_point(az, math.radians(42 + 8 * front))
        brow = scalp_point(az, math.radians(5), 0.02 + 0.01 * max(0, front))
        # Long, straight and heavy: front strands fall to the chest, the back to the waist.
        end_z = lerp(0.97, 1.08, max(0, front)) - lerp(0, 0.09, max(0, -front)) + rnd.uniform(-0.05, 0.04)
        drop = brow + Vector((0, -0.012 * max(0, front), 0))
        mid = Vector((drop.x * 1.08, drop.y * 1.04, lerp(drop.z, end_z, 0.45)))
        end = Vector((drop.x * 1.12 + rnd.uniform(-0.01, 0.01), drop.y * 1.05, end_z))
        points = [crown, top, brow, mid, end]
        thick = rnd.uniform(0.75, 1.25)
        s = curve.splines.new("BEZIER")
        s.bezier_points.add(len(points) - 1)
        for i, (bp, co) in enumerate(zip(s.bezier_points, points)):
            bp.co = co
            bp.handle_left_type = bp.handle_right_type = "AUTO"
            bp.radius = lerp(1.0, 0.25, (i / (len(points) - 1)) ** 1.5) * thick
        strands += 1
    obj = link(bpy.data.objects.new("Hair", curve))
    select_only(obj)
    bpy.ops.object.convert(target="MESH")
    hair = bpy.context.view_layer.objects.active
    # A cap under the strands so no scalp shows between them.
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=1.0)
    for v in bm.verts:
        v.co = HEAD_CENTRE + Vector((v.co.x * (SCALP.x + 0.007), v.co.y * (SCALP.y + 0.007),
                                     v.co.z * (SCALP.z + 0.007)))
    # Keep only what hair covers: above a line from the brow to the nape.
    cut = [f for f in bm.faces
           if f.calc_center_median().z < HEAD_CENTRE.z - 0.02 + 0.07 * max(0, -f.calc_center_median().y) / 0.09
           and f.calc_center_median().y < 0.06]
    bmesh.ops.delete(bm, geom=cut, context="FACES")
    cap_mesh = bpy.data.meshes.new("HairCap")
    bm.to_mesh(cap_mesh)
    bm.free()
    cap = link(bpy.data.objects.new("HairCap", cap_mesh))
    select_only(hair, cap, active=hair)
    bpy.ops.object.join()
    for p in hair.data.polygons:
        p.use_smooth = True
    hair.data.materials.append(material("Hair", (1, 1, 1), roughness=0.45, double_sided=True))
    paint(hair, lambda p: (0.018 + 0.01 * noise.noise(p * 60),) * 2 + (0.024,))
    return hair


def make_eyes():
    """Two small eyes that catch the light; the hair hides all but the left one."""
    bm = bmesh.new()
    for s in (1, -1):
        bmesh.ops.create_uvsphere(bm, u_segments=8, v_segments=6, radius=0.0095,
                                  matrix=Matrix.Translation((0.029 * s, -0.079, 1.447)))
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED")
    mesh = bpy.data.meshes.new("Eyes")
    bm.to_mesh(mesh)
    bm.free()
    eyes = link(bpy.data.objects.new("Eyes", mesh))
    eyes.data.materials.append(
        material("Eyes", (0.05, 0.05, 0.06), roughness=0.1, emission=(0.55, 0.7, 1.0), strength=1.0))
    paint(eyes, lambda p: (1, 1, 1))
    return eyes


# --- the rig ---------------------------------------------------------------------------------

def make_armature():
    arm_data = bpy.data.armatures.new("Rig")
    rig = link(bpy.data.objects.new("Rig", arm_data))
    select_only(rig)
    bpy.ops.object.mode_set(mode="EDIT")
    bones = all_bones()
    for name, (head, tail) in bones.items():
        b = arm_data.edit_bones.new(name)
        b.head, b.tail = head, tail
        b.roll = 0
    for name in bones:
        p = parent_of(name)
        if p:
            b = arm_data.edit_bones[name]
            b.parent = arm_data.edit_bones[p]
            base = name.replace(".R", ".L")
            b.use_connect = base in CONNECTED
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def body_weights(body, rig):
    """Bone heat on the body, from the body's own bones (not the hair's or the skirt's)."""
    for b in rig.data.bones:
        b.use_deform = not (b.name.startswith("hair") or b.name.startswith("skirt"))
    select_only(body, rig, active=rig)
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")
    for b in rig.data.bones:
        b.use_deform = True


def graded_weights(obj, rig, weigh):
    """Weights from a function of the vertex position: {bone: weight}, at most four kept."""
    groups = {b.name: obj.vertex_groups.new(name=b.name) for b in rig.data.bones}
    for v in obj.data.vertices:
        w = {k: x for k, x in weigh(obj.matrix_world @ v.co).items() if x > 0.001}
        best = sorted(w.items(), key=lambda kv: -kv[1])[:4]
        total = sum(x for _, x in best) or 1
        for bone, x in best:
            groups[bone].add([v.index], x / total, "REPLACE")
    mod = obj.modifiers.new("Rig", "ARMATURE")
    mod.object = rig
    obj.parent = rig


def dress_weight(p):
    if p.z > 1.1:
        return {"chest": 1.0}
    if p.z > 0.95:
        t = smoothstep(0.95, 1.1, p.z)
        return {"chest": t, "spine": 1 - t}
    if p.z > 0.78:
        t = smoothstep(0.78, 0.95, p.z)
        return {"spine": t, "hips": 1 - t}
    # The skirt hangs from the hips and swings on its own bones: front, back and the sides.
    theta = math.atan2(p.y, p.x)
    sides = {
        "front": max(0.0, -math.sin(theta)),
        "back": max(0.0, math.sin(theta)),
        ".L": max(0.0, math.cos(theta)),
        ".R": max(0.0, -math.cos(theta)),
    }
    lower = smoothstep(0.7, 0.3, p.z)
    hang = smoothstep(0.78, 0.55, p.z)
    w = {"hips": 1 - hang}
    for side, share in sides.items():
        share = share ** 1.5
        first = f"skirt_{side}_1" if side in ("front", "back") else f"skirt{side}_1"
        second = f"skirt_{side}_2" if side in ("front", "back") else f"skirt{side}_2"
        w[first] = w.get(first, 0) + hang * share * (1 - lower)
        w[second] = w.get(second, 0) + hang * share * lower
    return w


def hair_weight(p):
    if p.z > HEAD_CENTRE.z - 0.01:
        return {"head": 1.0}
    d = Vector((p.x, p.y - HEAD_CENTRE.y, 0))
    theta = math.atan2(d.y, d.x)
    shares = {
        "front": max(0.0, -math.sin(theta)) ** 1.5,
        "back": max(0.0, math.sin(theta)) ** 1.5,
        ".L": max(0.0, math.cos(theta)) ** 1.5,
        ".R": max(0.0, -math.cos(theta)) ** 1.5,
    }
    hang = smoothstep(HEAD_CENTRE.z - 0.01, HEAD_CENTRE.z - 0.12, p.z)
    low = smoothstep(1.28, 1.12, p.z)
    w = {"head": 1 - hang}
    for side, share in shares.items():
        if side in (".L", ".R"):
            w["hair" + side] = w.get("hair" + side, 0) + hang * share
        else:
            w[f"hair_{side}_1"] = hang * share * (1 - low)
            w[f"hair_{side}_2"] = hang * share * low
    return w


# --- the actions -----------------------------------------------------------------------------

def pose_idle(t):
    T = CLIPS["idle"]
    w = 2 * math.pi / T
    s = math.sin(w * t)
    sway = {"hips": ((2, 2.5 * s, 0), (0.012 * s, 0, -0.004 * math.cos(2 * w * t)))}
    head_roll = 15 + 3 * math.sin(w * t - 0.8)
    head_pitch = 9 + 2 * math.sin(2 * w * t)
    p = {
        "spine": (3, -1.6 * s, 0),
        "chest": (3 + 1.3 * math.sin(2 * w * t), -0.8 * s, 0),
        "neck": (7, 5, 2 * math.sin(w * t + 1)),
        "head": (head_pitch, head_roll, 4 * math.sin(w * t + 1)),
    }
    for side, k in (("L", 1), ("R", -1)):
        lag = math.sin(w * t - 1.1)
        p[f"shoulder.{side}"] = (0, 0, -3 * k)
        p[f"upper_arm.{side}"] = (-3 + 2.5 * lag, -2 * k - 1.5 * k * lag, 4 * k)
        p[f"forearm.{side}"] = (-8 - 2 * lag, 0, 0)
        p[f"hand.{side}"] = (-10, 3 * k, 0)
        bend = 4 + 2 * k * s
        p[f"thigh.{side}"] = (-bend, -2.5 * s, 0)
        p[f"shin.{side}"] = (bend * 1.8, 0, 0)
        p[f"foot.{side}"] = (-bend * 0.8, 0, 0)
    # The hair hangs straight while the head tilts: its bones undo the tilt, a beat late.
    tilt_pitch = 2 + 3 + 3 + 7 + 9 + 2 * math.sin(2 * w * (t - 0.3))
    tilt_roll = 2.5 * math.sin(w * (t - 0.4)) + 5 + 15 + 3 * math.sin(w * (t - 0.4) - 0.8)
    p["hair_front_1"] = (-tilt_pitch * 0.85, -tilt_roll * 0.8, 0)
    p["hair_front_2"] = (2 * math.sin(w * t - 2), -2 * math.sin(w * t - 2.2), 0)
    p["hair_back_1"] = (-tilt_pitch * 0.85, -tilt_roll * 0.8, 0)
    p["hair_back_2"] = (0, -2 * math.sin(w * t - 2.2), 0)
    p["hair.L"] = (-tilt_pitch * 0.6, -tilt_roll * 0.85, 0)
    p["hair.R"] = (-tilt_pitch * 0.6, -tilt_roll * 0.85, 0)
    hem = -2.5 * math.sin(w * (t - 0.5))
    p["skirt.L_1"] = (0, hem, 0)
    p["skirt.R_1"] = (0, hem, 0)
    p["skirt.L_2"] = (0, hem * 0.5, 0)
    p["skirt.R_2"] = (0, hem * 0.5, 0)
    p["skirt_front_1"] = (-2, 0, 0)
    p["skirt_back_1"] = (2, 0, 0)
    p.update(sway)
    return p


def leg_cycle(p, phase, thigh_amp, knee_amp, knee_rest, lean=0.0):
    """Thigh swing (negative is forward), knee bend in the swing, the foot kept flat."""
    out = {}
    for side, offset in (("L", 0.0), ("R", math.pi)):
        a = phase + offset
        thigh = -thigh_amp * math.sin(a) - lean
        knee = knee_rest + knee_amp * max(0.0, math.cos(a)) ** 1.4
        foot = -(thigh + knee) * 0.85 + lean * 0.8
        out[f"thigh.{side}"] = (thigh, 0, 0)
        out[f"shin.{side}"] = (knee, 0, 0)
        out[f"foot.{side}"] = (foot, 0, 0)
        p.update(out)
    return out


def skirt_follow(p, legs_at, lag_at, flare=0.0, gain=0.75):
    """The skirt follows the legs inside it: the front takes whichever leg is forward (now or a
    moment ago, so a striding leg never shows through), the back trails late, the sides flare."""
    l0, r0 = legs_at["thigh.L"][0], legs_at["thigh.R"][0]
    l1, r1 = lag_at["thigh.L"][0], lag_at["thigh.R"][0]
    ahead = min(l0, r0, l1, r1, 0)
    p["skirt_front_1"] = (ahead * gain, 0, 0)
    p["skirt_front_2"] = ((min(l1, r1, 0) - min(l0, r0, 0)) * 0.3, 0, 0)
    p["skirt_back_1"] = (max(l1, r1, 0) * gain + flare, 0, 0)
    p["skirt_back_2"] = ((max(l1, r1, 0) - max(l0, r0, 0)) * 0.4 + flare * 0.8, 0, 0)
    p["skirt.L_1"] = ((l1 + r1) * 0.25 + flare * 0.5, -3 - flare * 0.3, 0)
    p["skirt.R_1"] = ((l1 + r1) * 0.25 + flare * 0.5, 3 + flare * 0.3, 0)
    p["skirt.L_2"] = (flare * 0.4, -2, 0)
    p["skirt.R_2"] = (flare * 0.4, 2, 0)


def pose_walk(t):
    T = CLIPS["walk"]
    w = 2 * math.pi / T
    a = w * t
    p = {
        "hips": ((2, 3 * math.sin(a), 5 * math.sin(a)),
                 (0, 0, -0.018 * math.cos(2 * a) - 0.01)),
        "spine": (5, -1.5 * math.sin(a), -4 * math.sin(a)),
        "chest": (4, 0, -1.5 * math.sin(a)),
        "neck": (8, 4, 0),
        "head": (13 + 2.5 * math.sin(2 * a - 0.6), 12 + 1.5 * math.sin(a), 3 * math.sin(a)),
    }
    legs = leg_cycle(p, a, 19, 32, 6)
    for side, k in (("L", 1), ("R", -1)):
        # The arms barely swing: they hang, and are carried.
        swing = 5 * math.sin(a + (math.pi if side == "L" else 0) - 0.5)
        p[f"shoulder.{side}"] = (0, 0, -2 * k)
        p[f"upper_arm.{side}"] = (swing - 2, -2.5 * k, 3 * k)
        p[f"forearm.{side}"] = (-9 + 0.6 * swing, 0, 0)
        p[f"hand.{side}"] = (-12 + 1.5 * swing, 2 * k, 0)
    lag = {}
    leg_cycle(lag, a - 0.9, 19, 32, 6)
    skirt_follow(p, legs, lag)
    pitch = 2 + 5 + 4 + 8 + 13
    bob = 4 * math.sin(2 * a - 1.6)
    p["hair_front_1"] = (-pitch * 0.85 + bob, -13, 0)
    p["hair_front_2"] = (bob * 0.8, -2 * math.sin(a - 1), 0)
    p["hair_back_1"] = (-pitch * 0.8 + bob, -13, 0)
    p["hair_back_2"] = (bob * 0.6, 0, 0)
    p["hair.L"] = (-pitch * 0.6 + bob, -14, 0)
    p["hair.R"] = (-pitch * 0.6 + bob, -14, 0)
    return p


def pose_run(t):
    T = CLIPS["run"]
    w = 2 * math.pi / T
    a = w * t
    lean = 20
    p = {
        "hips": ((lean, 3 * math.sin(a), 7 * math.sin(a)),
                 (0, 0, -0.045 + 0.03 * abs(math.sin(a)))),
        "spine": (9, 0, -6 * math.sin(a)),
        "chest": (6, 0, -3 * math.sin(a)),
        "neck": (-4, 3, 0),
        "head": (2 + 3 * math.sin(2 * a), 9, 0),
    }
    legs = leg_cycle(p, a, 30, 70, 14, lean=lean)
    for side, k in (("L", 1), ("R", -1)):
        # Arms trailing, limp, flung by the stride.
        flap = math.sin(a + (math.pi if side == "L" else 0) - 0.8)
        p[f"shoulder.{side}"] = (0, 0, 4 * k)
        p[f"upper_arm.{side}"] = (32 + 9 * flap, -9 * k, 6 * k)
        p[f"forearm.{side}"] = (-6 + 8 * flap, 0, 0)
        p[f"hand.{side}"] = (10 + 14 * flap, 0, 0)
    lag = {}
    leg_cycle(lag, a - 0.35, 30, 70, 14, lean=lean)
    skirt_follow(p, legs, lag, flare=12, gain=1.05)
    pitch = lean + 9 + 6 - 4 + 2
    whip = 6 * math.sin(2 * a - 1.4)
    p["hair_front_1"] = (-pitch + 26 + whip, -8, 0)
    p["hair_front_2"] = (12 + whip, 0, 0)
    p["hair_back_1"] = (-pitch + 32 + whip, -8, 0)
    p["hair_back_2"] = (14 + whip, 0, 0)
    p["hair.L"] = (-pitch + 22 + whip, -10, 0)
    p["hair.R"] = (-pitch + 22 + whip, -10, 0)
    return p


def pose_attack(t):
    """Wind-up, a lunge with both arms thrown up, a moment held, half a recovery."""
    T = CLIPS["attack"]
    u = t / T
    up = smoothstep(0.0, 0.32, u)          # arms rising, leaning back
    lunge = smoothstep(0.3, 0.46, u)       # the strike
    settle = smoothstep(0.62, 1.0, u) * 0.45
    strike = lunge * (1 - settle)
    rise = up * (1 - settle * 0.8)
    shake = math.sin(u * 60) * 2 * lunge * (1 - settle)
    p = {
        "hips": ((-4 * up + 16 * strike, 0, 0), (0, -0.16 * strike, -0.03 * strike)),
        "spine": (-6 * up + 14 * strike, 0, 0),
        "chest": (-4 * up + 10 * strike, 0, 0),
        "neck": (-8 * up + 6 * strike, 4, 0),
        "head": (4 - 16 * strike + shake, 18 + 10 * strike, 4 * strike),
    }
    for side, k in (("L", 1), ("R", -1)):
        p[f"shoulder.{side}"] = (0, -12 * k * rise, 8 * k * rise)
        p[f"upper_arm.{side}"] = (-95 * rise - 55 * strike, -12 * k * rise, 10 * k * rise)
        p[f"forearm.{side}"] = (-35 * rise + 30 * strike, 0, 0)
        p[f"hand.{side}"] = (-30 * rise + 10 * strike + shake, 0, 0)
    # A step forward into the lunge.
    p["thigh.R"] = (-30 * strike - 4 * up, 0, 0)
    p["shin.R"] = (25 * strike + 6 * up, 0, 0)
    p["foot.R"] = (-(-30 * strike + 25 * strike) * 0.8 - 16 * strike, 0, 0)
    p["thigh.L"] = (14 * strike, 0, 0)
    p["shin.L"] = (22 * strike, 0, 0)
    p["foot.L"] = (-30 * strike, 0, 0)
    late = smoothstep(0.36, 0.56, u) * (1 - settle)
    p["hair_front_1"] = (-16 - 30 * late + 12 * up, -15, 0)
    p["hair_front_2"] = (-12 * late + 6 * up, 0, 0)
    p["hair_back_1"] = (-10 + 25 * late, -15, 0)
    p["hair_back_2"] = (15 * late, 0, 0)
    p["hair.L"] = (-12 + 10 * late, -18, 0)
    p["hair.R"] = (-12 + 10 * late, -18, 0)
    p["skirt_front_1"] = (-22 * strike, 0, 0)
    p["skirt_back_1"] = (12 * strike, 0, 0)
    p["skirt_back_2"] = (14 * late, 0, 0)
    p["skirt.L_1"] = (-6 * strike, -4 * strike, 0)
    p["skirt.R_1"] = (-6 * strike, 4 * strike, 0)
    return p


POSES = {"idle": pose_idle, "walk": pose_walk, "run": pose_run, "attack": pose_attack}


def mirror_pose(p):
    """Poses written for one side only get their twin: a .L without a .R is copied across."""
    out = dict(p)
    for name, value in p.items():
        if ".L" in name:
            twin = name.replace(".L", ".R")
            if twin not in p:
                rot = value[0] if isinstance(value[0], tuple) else value
                out[twin] = (rot[0], -rot[1], -rot[2])
    return out


def key_actions(rig):
    # Every clip loops but the attack, which plays once.
    bake_clips(rig, CLIPS, lambda name, t: mirror_pose(POSES[name](t)), FPS,
               loops=lambda name: name != "attack")


# --- the whole girl --------------------------------------------------------------------------

def build():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    body = make_body()
    dress = make_dress()
    hair = make_hair()
    eyes = make_eyes()
    rig = make_armature()
    body_weights(body, rig)
    graded_weights(dress, rig, dress_weight)
    graded_weights(hair, rig, hair_weight)
    graded_weights(eyes, rig, lambda p: {"head": 1.0})
    select_only(body, dress, hair, eyes, active=body)
    bpy.ops.object.join()
    girl = bpy.context.view_layer.objects.active
    girl.name = "GhostGirl"
    key_actions(rig)
    return girl, rig


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out = argv[0] if argv else DEFAULT_OUT
    girl, rig = build()
    tris = triangles(girl)
    print(f"ghost_girl: {tris} triangles, {len(rig.data.bones)} joints")
    if tris > 15000:
        raise SystemExit(f"ghost_girl: {tris} triangles is over the 15k budget")
    if len(rig.data.bones) > 64:
        raise SystemExit("ghost_girl: more than 64 joints")
    if os.environ.get("GHOST_GIRL_BLEND"):
        bpy.ops.wm.save_as_mainfile(filepath=os.environ["GHOST_GIRL_BLEND"])
    print("ghost_girl: wrote", export(out))


if __name__ == "__main__":
    main()
