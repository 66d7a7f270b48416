#!/usr/bin/env python3
"""Adds or updates texts in both localization files, keeping every key once.

Usage: tools/loc_add.py KEY "Russian text" "English text" [KEY RU EN ...]
   or: tools/loc_add.py --file pairs.json   (a list of {"key","ru","en"})
The files stay sorted in the order keys were first added; an existing key is updated.
"""
import json
import os
import sys
import fcntl

HERE = os.path.dirname(os.path.abspath(__file__))
LOC = os.path.join(HERE, "..", "assets", "localization")


def load(path):
    if not os.path.exists(path):
        return {"items": []}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, data):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")
    os.replace(tmp, path)


def main(argv):
    entries = []
    if len(argv) >= 2 and argv[0] == "--file":
        with open(argv[1], encoding="utf-8") as f:
            entries = [(e["key"], e["ru"], e["en"]) for e in json.load(f)]
    else:
        if len(argv) == 0 or len(argv) % 3 != 0:
            print(__doc__)
            return 2
        entries = [tuple(argv[i:i + 3]) for i in range(0, len(argv), 3)]
    os.makedirs(LOC, exist_ok=True)
    # One writer at a time: several people may add texts at once.
    with open(os.path.join(LOC, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for lang, idx in (("ru", 1), ("en", 2)):
            path = os.path.join(LOC, f"localizedText_{lang}.json")
            data = load(path)
            pos = {item["key"]: i for i, item in enumerate(data["items"])}
            for e in entries:
                key, text = e[0], e[idx]
                if key in pos:
                    data["items"][pos[key]]["value"] = text
                else:
                    pos[key] = len(data["items"])
                    data["items"].append({"key": key, "value": text})
            save(path, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
