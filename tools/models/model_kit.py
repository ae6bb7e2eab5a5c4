"""What the model scripts share (ghost_girl.py, person.py): Blender's objects and materials,
vertex colours, metaball shapes measured by what they show, and the glTF export the game reads.
Imported by the scripts (it makes no model of its own)."""

import math
import os

import bpy
from mathutils import Euler, Vector


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def lerp(a, b, t):
    return a + (b - a) * t


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def select_only(*objs, active=None):
    for o in bpy.context.view_layer.objects:
        o.select_set(False)
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = active or objs[0]


def material(name, rgb, roughness=0.8, emission=None, strength=1.0, double_sided=False):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*rgb, 1)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Specular"].default_value = 0.3
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1)
        bsdf.inputs["Emission Strength"].default_value = strength
    m.use_backface_culling = not double_sided
    return m


def paint(obj, colour_of):
    """Vertex colours from a function of the vertex position. Kept per vertex (not per face
    corner): Blender 3.4's glTF exporter reads corner colours in the wrong order."""
    mesh = obj.data
    layer = mesh.color_attributes.new("Col", "FLOAT_COLOR", "POINT")
    world = obj.matrix_world
    for v in mesh.vertices:
        layer.data[v.index].color = (*colour_of(world @ v.co), 1)


def apply_modifiers(obj):
    select_only(obj)
    for m in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# --- metaballs, sized by what they show -----------------------------------------------------

# An isolated element of stiffness 2 at the default threshold shows about 0.575 of its radius.
SHOWN = 0.575


def ball(mb, centre, radius, stiffness=2.0):
    e = mb.elements.new()
    e.type = "BALL"
    e.co = centre
    e.radius = radius / SHOWN
    e.stiffness = stiffness
    return e


def ellipsoid(mb, centre, half, stiffness=2.0, rotation=None):
    e = mb.elements.new()
    e.type = "ELLIPSOID"
    e.co = centre
    e.radius = 1 / SHOWN
    e.size_x, e.size_y, e.size_z = half
    e.stiffness = stiffness
    if rotation:
        e.rotation = rotation
    return e


def capsule(mb, a, b, radius, stiffness=2.0):
    a, b = Vector(a), Vector(b)
    e = mb.elements.new()
    e.type = "CAPSULE"
    e.co = (a + b) / 2
    e.radius = radius / SHOWN
    e.size_x = (b - a).length / 2
    e.rotation = Vector((1, 0, 0)).rotation_difference(b - a)
    e.stiffness = stiffness
    return e


def limb(mb, points, radii, steps=3, overlap=0.86):
    """A tapering limb: `steps` short capsules between each two points, thinning along the radii
    (each thinned by `overlap`, since where they overlap they add up); more steps read as one
    smoother shape."""
    for i in range(len(points) - 1):
        a, b = Vector(points[i]), Vector(points[i + 1])
        for k in range(steps):
            u0, u1 = k / steps, (k + 1) / steps
            r = lerp(radii[i], radii[i + 1], (u0 + u1) / 2) * overlap
            capsule(mb, a.lerp(b, u0), a.lerp(b, u1), r)


# --- the file the game reads -----------------------------------------------------------------

def export(path):
    path = os.path.abspath(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=True,
        export_optimize_animation_size=True,
        export_skins=True,
        export_all_influences=False,
        export_def_bones=True,
        export_colors=True,
        export_normals=True,
        export_texcoords=False,
        export_materials="EXPORT",
        export_yup=True,
        export_apply=False,
        export_cameras=False,
        export_lights=False,
    )
    return path


def bake_clips(rig, clips, pose_at, fps, loops=lambda name: True):
    """Keys each clip (name: seconds) from pose_at(name, t), a pose of bone: (x, y, z) degrees in
    the armature's frame, or ((x, y, z), location) for the hips; one NLA track a clip. A clip that
    loops ends on its first pose, so it plays seamlessly."""
    rig.animation_data_create()
    rest = {b.name: b.matrix_local.to_quaternion() for b in rig.data.bones}
    for name, seconds in clips.items():
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        rig.animation_data.action = action
        frames = int(round(seconds * fps))
        for f in range(frames + 1):
            t = f / fps
            if loops(name):
                t = t % seconds
            pose = pose_at(name, t)
            for pb in rig.pose.bones:
                pb.rotation_mode = "QUATERNION"
                value = pose.get(pb.name, (0, 0, 0))
                loc = Vector((0, 0, 0))
                if isinstance(value[0], tuple):
                    value, loc = value[0], Vector(value[1])
                q_arm = Euler([math.radians(x) for x in value], "XYZ").to_quaternion()
                r = rest[pb.name]
                pb.rotation_quaternion = r.inverted() @ q_arm @ r
                pb.location = r.inverted() @ loc
                pb.keyframe_insert("rotation_quaternion", frame=f, group=pb.name)
                if pb.name == "hips":
                    pb.keyframe_insert("location", frame=f, group=pb.name)
        for fc in action.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
        track = rig.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, 0, action)
        rig.animation_data.action = None
    bpy.context.scene.render.fps = fps
