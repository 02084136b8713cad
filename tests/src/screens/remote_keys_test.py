"""The remote keys the screens read against the desktop stub's table.

Every key a screen reads is a named constant of RemoteConfigKeys, read under
the kind its entry in RemoteConfigKeys::ALL has; a key written as text in a
screen, a constant missing from the table or a read under another kind would
silently take the stub's answer for an unknown key.

Usage: remote_keys_test.py ROOT
"""

import os
import re
import sys
import tempfile
import unittest

ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else None

CONSTANT = re.compile(r'static constexpr std::string_view (\w+)\s*=\s*("[^"]*"|GameConstants::\w+);')
ENTRY = re.compile(r'remote_config_detail::(Bool|Int|Text)\((\w+|"[^"]*"),')
USE = re.compile(r'RemoteConfigKeys::(\w+)')
GAME = re.compile(r'GameConstants::(\w+)')
READ = re.compile(r'(GetRemoteConfig(Bool|Int|String)Value|Remote(Bool|Int))\(')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
KINDS = {"Bool": "Bool", "Int": "Int", "Text": "String", "String": "String"}
NOT_KEYS = {"ALL", "Find", "UNKNOWN_BOOL", "UNKNOWN_INT", "UNKNOWN_STRING"}


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def game_constants(root):
    return dict(re.findall(r'(\w+)\s*=\s*"([^"]*)";', read(root, "src/core/GameConstants.h")))


def table(root):
    """The named keys {NAME: key} and the table {(key, kind)}."""
    game = game_constants(root)
    text = read(root, "src/bridge/RemoteConfigKeys.h")
    names = {}
    for name, value in CONSTANT.findall(text):
        names[name] = value.strip('"') if value.startswith('"') else game[value.split("::")[1]]
    entries = set()
    for kind, key in ENTRY.findall(text):
        entries.add((key.strip('"') if key.startswith('"') else names[key], KINDS[kind]))
    return names, entries


def code_lines(text):
    for number, line in enumerate(text.splitlines(), 1):
        yield number, line.split("//", 1)[0]


def check(root):
    names, entries = table(root)
    keys = {key for key, _ in entries}
    game = game_constants(root)
    faults, uses = [], 0
    screens = os.path.join(root, "src", "screens")
    for base, dirs, files in os.walk(screens):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(base, file), root).replace(os.sep, "/")
            for number, line in code_lines(read(root, path)):
                for literal in LITERAL.findall(line):
                    if literal in keys:
                        faults.append(f"{path}:{number}: the remote key \"{literal}\" is written as text")
                for name in GAME.findall(line):
                    if game.get(name) in keys:
                        faults.append(f"{path}:{number}: the remote key {name} is read through GameConstants")
                reads = [KINDS[match.group(2) or match.group(3)] for match in READ.finditer(line)]
                for name in USE.findall(line):
                    if name in NOT_KEYS:
                        continue
                    uses += 1
                    if name not in names:
                        faults.append(f"{path}:{number}: RemoteConfigKeys has no key {name}")
                    elif reads and (names[name], reads[0]) not in entries:
                        faults.append(f"{path}:{number}: {name} is read as {reads[0]}, "
                                      f"which the stub's table does not hold")
                    elif not reads and names[name] not in keys:
                        faults.append(f"{path}:{number}: {name} is not in the stub's table")
    return faults, uses


HEADERS = {
    "src/core/GameConstants.h": 'static constexpr std::string_view RatingPopupRemoteKey = "rating_popup";\n',
    "src/bridge/RemoteConfigKeys.h": (
        'static constexpr std::string_view RATING_POPUP = GameConstants::RatingPopupRemoteKey;\n'
        'static constexpr std::string_view CHRISTMAS_SHOW_UI = "christmas_show_ui";\n'
        'static constexpr std::string_view MREC_SHOWN = "mrec_shown";\n'
        'remote_config_detail::Bool(RATING_POPUP, true),\n'
        'remote_config_detail::Bool(CHRISTMAS_SHOW_UI, true),\n'
        'remote_config_detail::Int("timer", 3),\n'),
}


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in {**HEADERS, **files}.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)
    return root


class RemoteKeysTest(unittest.TestCase):
    def test_the_screens_read_only_keys_of_the_table_under_their_kind(self):
        faults, uses = check(ROOT)
        self.assertEqual(faults, [])
        self.assertGreater(uses, 20, "the screens' reads were not found")

    def test_faults_are_named_with_file_and_line(self):
        cases = [
            ('bool a = b.GetRemoteConfigBoolValue("christmas_show_ui");',
             'the remote key "christmas_show_ui" is written as text'),
            ('constexpr std::string_view Key = "timer";', 'the remote key "timer" is written as text'),
            ("int a = call_screens::RemoteInt(RemoteConfigKeys::RATING_POPUP);",
             "RATING_POPUP is read as Int, which the stub's table does not hold"),
            ("bool a = RemoteBool(RemoteConfigKeys::CHRISTMAS_SHOW_UII);", "RemoteConfigKeys has no key CHRISTMAS_SHOW_UII"),
            ("Layout layout { 3, RemoteConfigKeys::MREC_SHOWN };", "MREC_SHOWN is not in the stub's table"),
            ("bool a = RemoteBool(GameConstants::RatingPopupRemoteKey);",
             "the remote key RatingPopupRemoteKey is read through GameConstants"),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                faults, _ = check(tree({"src/screens/call/Screen.cpp": "// a remote read\n" + line + "\n"}))
                self.assertEqual(faults, [f"src/screens/call/Screen.cpp:2: {message}"])

    def test_named_reads_of_the_right_kind_and_comments_pass(self):
        faults, uses = check(tree({"src/screens/Screen.cpp": (
            '// "christmas_show_ui" on shows the seasonal look\n'
            "bool a = b.GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::CHRISTMAS_SHOW_UI));\n"
            "bool c = call_screens::RemoteBool(RemoteConfigKeys::RATING_POPUP);\n")}))
        self.assertEqual((faults, uses), ([], 2))


if __name__ == "__main__":
    unittest.main(verbosity=2)
