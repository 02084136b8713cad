"""Tests of scripts/check-layers on small trees it is given."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else None

# core below bridge; a header-only interface target in the bridge's folder
# that core may use.
LAYERS = """\
host_engine host/engine headers= deps=Threads::Threads
prankcall_core src/core headers= deps=host_engine,prankcall_bridge_interface
prankcall_bridge_interface src/bridge headers=src/bridge/IBridge.h deps=
prankcall_bridge src/bridge headers= deps=prankcall_core,prankcall_bridge_interface
prankcall_app app headers= deps=prankcall_bridge
"""

FILES = {
    "host/engine/Object.h": "#pragma once\n#include <string>\n",
    "src/bridge/IBridge.h": "#pragma once\n",
    "src/bridge/Bridge.h": '#pragma once\n#include "src/bridge/IBridge.h"\n#include "src/core/Root.h"\n',
    "src/core/Root.h": '#pragma once\n#include "host/engine/Object.h"\n#include "src/bridge/IBridge.h"\n',
    "src/core/Root.cpp": '#include "src/core/Root.h"\n',
    "app/Main.cpp": '#include "src/bridge/Bridge.h"\n#include "host/engine/Object.h"\n',
}


def run(files, layers=LAYERS):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        layers_file = os.path.join(root, "layers.txt")
        with open(layers_file, "w", encoding="utf-8") as f:
            f.write(layers)
        result = subprocess.run(
            [sys.executable, CHECK, layers_file, root, "host", "src", "app"],
            capture_output=True, text=True, check=False)
        return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_allowed_includes_pass(self):
        status, out = run(FILES)
        self.assertEqual(status, 0, out)
        self.assertIn("follow the build graph of 5 targets", out)

    def test_upward_include_fails_with_file_and_line(self):
        files = dict(FILES)
        files["src/core/Root.cpp"] = '#include "src/core/Root.h"\n#include "src/bridge/Bridge.h"\n'
        status, out = run(files)
        self.assertEqual(status, 1)
        self.assertIn(
            "src/core/Root.cpp:2: includes src/bridge/Bridge.h of prankcall_bridge, "
            "but prankcall_core does not depend on prankcall_bridge", out)

    def test_new_file_in_a_folder_follows_the_folder_rule(self):
        files = dict(FILES)
        files["app/screens/NewScreen.cpp"] = '#include "src/core/Root.h"\n'
        files["src/core/NewHelper.h"] = '#pragma once\n#include <vector>\n#include "app/Main.h"\n'
        files["app/Main.h"] = "#pragma once\n"
        status, out = run(files)
        self.assertEqual(status, 1)
        self.assertNotIn("NewScreen", out)
        self.assertIn("src/core/NewHelper.h:3: includes app/Main.h of prankcall_app", out)

    def test_dependencies_reach_through_other_targets(self):
        files = dict(FILES)
        files["app/Main.cpp"] = '#include "host/engine/Object.h"\n'
        self.assertEqual(run(files)[0], 0)

    def test_cycle_fails(self):
        layers = LAYERS.replace("deps=host_engine,prankcall_bridge_interface",
                                "deps=host_engine,prankcall_bridge_interface,prankcall_bridge")
        status, out = run(FILES, layers)
        self.assertEqual(status, 1)
        self.assertIn("cycle: prankcall_bridge -> prankcall_core -> prankcall_bridge", out)

    def test_file_outside_every_target_fails(self):
        layers = "\n".join(line for line in LAYERS.splitlines() if not line.startswith("prankcall_app"))
        status, out = run(FILES, layers)
        self.assertEqual(status, 1)
        self.assertIn("app/Main.cpp:1: belongs to no target of the build", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
