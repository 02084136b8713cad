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


# The screens' roads, one folder and target each below the umbrella target of
# src/screens: the lists reach the call and the chat, which reach only the
# shared records.
ROADS = """\
screens_shared src/screens/shared headers= deps=
screens_call src/screens/call headers= deps=screens_shared
screens_chat src/screens/chat headers= deps=screens_shared
screens_lists src/screens/lists headers= deps=screens_call,screens_chat,screens_shared
screens src/screens headers= deps=screens_lists
"""

ROAD_FILES = {
    "src/screens/shared/PickEvent.h": "#pragma once\n",
    "src/screens/call/CallEnded.h": '#pragma once\n#include "src/screens/shared/PickEvent.h"\n',
    "src/screens/chat/Chat.h": '#pragma once\n#include "src/screens/shared/PickEvent.h"\n',
    "src/screens/lists/List.h": "#pragma once\n",
    "src/screens/lists/List.cpp": (
        '#include "src/screens/lists/List.h"\n#include "src/screens/call/CallEnded.h"\n'
        '#include "src/screens/chat/Chat.h"\n'),
}


class RoadsTest(unittest.TestCase):
    def run_roads(self, files):
        return run(files, ROADS)

    def test_roads_that_follow_their_order_pass(self):
        status, out = self.run_roads(ROAD_FILES)
        self.assertEqual(status, 0, out)

    def test_an_include_against_the_roads_order_fails(self):
        cases = [
            # Back from the call to the lists above it.
            ("src/screens/call/CallEnded.h", "src/screens/lists/List.h",
             "src/screens/call/CallEnded.h:3: includes src/screens/lists/List.h of screens_lists, "
             "but screens_call does not depend on screens_lists"),
            # Across from the chat to the call.
            ("src/screens/chat/Chat.h", "src/screens/call/CallEnded.h",
             "src/screens/chat/Chat.h:3: includes src/screens/call/CallEnded.h of screens_call"),
            # From a shared record up into a road.
            ("src/screens/shared/PickEvent.h", "src/screens/chat/Chat.h",
             "src/screens/shared/PickEvent.h:2: includes src/screens/chat/Chat.h of screens_chat"),
        ]
        for path, include, message in cases:
            with self.subTest(path=path, include=include):
                files = dict(ROAD_FILES)
                files[path] += '#include "%s"\n' % include
                status, out = self.run_roads(files)
                self.assertEqual(status, 1)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
