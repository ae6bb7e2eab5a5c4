#!/usr/bin/env python3
"""The include checker (tools/check_includes.py) on small trees made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check_includes.py")


def run(files):
    """Writes `files` (path -> text) into a fresh tree and checks it: (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def include(*paths):
    return "".join(f'#include "{p}"\n' for p in paths)


# A tree that keeps to the layering: each case below adds to it.
SOUND = {
    "engine/core/World.h": include("engine/core/Math.h"),
    "engine/core/Math.h": "",
    "engine/ui/Canvas.h": include("engine/core/World.h"),
    "engine/render/Display.cpp": include("engine/ui/Canvas.h", "engine/core/Math.h", "Display.h")
    + "#include <game/NotAnInclude.h>\n",
    "kit/Player.cpp": include("engine/core/World.h"),
    "services/Ads.cpp": include("kit/Player.h", "engine/ui/Canvas.h"),
    "game/Level.cpp": include("services/Ads.h", "kit/Player.h", "engine/ui/Canvas.h"),
    "content/Scenes.cpp": include("game/Level.h"),
    "app/main.cpp": include("content/Scenes.h", "engine/render/Display.h"),
    "tests/engine/Anything_test.cpp": include("app/Replay.h", "game/Level.h"),
    "engine/README.md": '#include "game/Level.h"\n',
}


class CheckIncludes(unittest.TestCase):
    def test_a_tree_that_keeps_its_layers_passes(self):
        code, out = run(SOUND)
        self.assertEqual(code, 0, out)

    def test_an_include_from_a_lower_layer_to_a_higher_one_fails_naming_the_line(self):
        cases = [
            ("engine/core/World.cpp", "game/Level.h", "engine", "game"),
            ("kit/Body.cpp", "services/Ads.h", "kit", "services"),
            ("game/Menu.h", "content/Scenes.h", "game", "content"),
            ("content/Levels.cpp", "app/Replay.h", "content", "app"),
        ]
        for path, target, low, high in cases:
            with self.subTest(path=path):
                code, out = run({**SOUND, path: "// a comment\n" + include(target)})
                self.assertEqual(code, 1, out)
                self.assertIn(f'{path}:2: the {low} layer includes "{target}"', out)
                self.assertIn(f"from the {high} layer", out)

    def test_an_include_cycle_between_engine_folders_fails_with_every_link(self):
        code, out = run(
            {
                **SOUND,
                "engine/core/Log.cpp": include("engine/audio/Mixer.h"),
                "engine/audio/Mixer.cpp": include("engine/ui/Canvas.h"),
            }
        )
        self.assertEqual(code, 1, out)
        self.assertIn("the engine's folders audio, core, ui include one another in a loop", out)
        self.assertIn("core -> audio  (engine/core/Log.cpp:1)", out)
        self.assertIn("audio -> ui  (engine/audio/Mixer.cpp:1)", out)
        self.assertIn("ui -> core  (engine/ui/Canvas.h:1)", out)
        # A folder the loop merely uses is not part of it.
        self.assertNotIn("render", out)

    def test_two_separate_loops_are_each_reported(self):
        code, out = run(
            {
                **SOUND,
                "engine/ui/Button.cpp": include("engine/render/Display.h"),
                "engine/nav/Mesh.cpp": include("engine/physics/Body.h"),
                "engine/physics/Body.cpp": include("engine/nav/Mesh.h"),
            }
        )
        self.assertEqual(code, 1, out)
        self.assertIn("folders nav, physics include", out)
        self.assertIn("folders render, ui include", out)


if __name__ == "__main__":
    unittest.main()
