"""Renders a model script's figure into a sheet of PNGs, to look at while shaping it.

    xvfb-run -a blender -b --factory-startup -P tools/models/preview.py -- ghost_girl OUT_DIR

One picture per action and moment, front, three-quarter and side, lit flat (Workbench with
the vertex colours), so shape and silhouette can be judged without the game.
"""

import importlib
import math
import os
import sys

import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def camera_at(azimuth_deg, distance, height, target):
    cam = bpy.data.objects.get("PreviewCam")
    if not cam:
        cam = bpy.data.objects.new("PreviewCam", bpy.data.cameras.new("PreviewCam"))
        bpy.context.scene.collection.objects.link(cam)
        bpy.context.scene.camera = cam
    a = math.radians(azimuth_deg)
    cam.location = Vector((math.sin(a) * distance, -math.cos(a) * distance, height))
    direction = Vector(target) - cam.location
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    cam.data.lens = 50
    return cam


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    module = importlib.import_module(argv[0])
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    girl, rig = module.build()
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "STUDIO"
    scene.display.shading.color_type = "VERTEX"
    scene.display.shading.show_cavity = True
    scene.render.resolution_x, scene.render.resolution_y = 480, 720
    scene.world = bpy.data.worlds.new("Grey")
    for track in rig.animation_data.nla_tracks:
        track.mute = True
    moments = argv[2:] or ["idle:0", "walk:0.25", "run:0.25", "attack:0.45"]
    shots = []
    for moment in moments:
        action, at = moment.split(":")
        rig.animation_data.action = bpy.data.actions[action]
        scene.frame_set(int(round(float(at) * module.CLIPS[action] * module.FPS)))
        for az in (0, 40, 90):
            camera_at(az, 3.2, 1.0, (0, 0, 0.8))
            scene.render.filepath = os.path.join(out, f"{action}-{at}-{az}.png")
            bpy.ops.render.render(write_still=True)
            shots.append(scene.render.filepath)
    contact_sheet(shots, 3, os.path.join(out, "sheet.png"))


def contact_sheet(files, columns, path):
    """The pictures side by side, `columns` to a row, in one PNG."""
    import numpy as np
    images = [bpy.data.images.load(f) for f in files]
    w, h = images[0].size
    rows = (len(images) + columns - 1) // columns
    sheet = np.zeros((rows * h, columns * w, 4), dtype=np.float32)
    for i, im in enumerate(images):
        px = np.array(im.pixels[:], dtype=np.float32).reshape(h, w, 4)
        r = rows - 1 - i // columns  # Blender's images start at the bottom row
        sheet[r * h:(r + 1) * h, (i % columns) * w:(i % columns + 1) * w] = px
    out = bpy.data.images.new("Sheet", columns * w, rows * h, alpha=True)
    out.pixels = sheet.ravel()
    out.filepath_raw = path
    out.file_format = "PNG"
    out.save()


main()
