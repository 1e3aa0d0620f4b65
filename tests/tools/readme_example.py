#!/usr/bin/env python3
"""The README shows a program and its output as they are in the tree.

Usage: readme_example.py README SOURCE OUTPUT

Both files must appear in README as indented code blocks (four spaces), line
for line, so the text a new user copies is the program the example test builds
and the output it checks.
"""
import sys


def indented(path):
    with open(path, encoding="utf-8") as f:
        return "".join("    " + line if line.strip() else "\n" for line in f)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    readme_path, *shown = sys.argv[1:]
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    missing = [path for path in shown if indented(path) not in readme]
    for path in missing:
        print(f"{readme_path} does not show {path} as it is (an indented block)")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
