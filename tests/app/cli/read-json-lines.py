"""Reads a JSON trace on standard input line by line, as a consumer of
`prankcall --trace json` does, and fails on the first line that is not one
JSON object with a "kind" and a "text"."""
import json
import sys

count = 0
for number, line in enumerate(sys.stdin, start=1):
    try:
        entry = json.loads(line)
    except json.JSONDecodeError as error:
        sys.exit(f"line {number} is not JSON ({error}): {line!r}")
    if not isinstance(entry, dict) or not isinstance(entry.get("kind"), str) or not isinstance(entry.get("text"), str):
        sys.exit(f"line {number} is not a trace entry: {line!r}")
    if number == 1 and entry != {"kind": "run", "text": "launch 1"}:
        sys.exit(f"the trace does not start with the launch: {line!r}")
    count += 1
if count < 100:
    sys.exit(f"only {count} trace lines")
print(f"{count} trace lines read")
