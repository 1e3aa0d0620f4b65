#!/usr/bin/env python3
"""Both readers of the export list, plovikutils_read_exports in
src/exports_list.cmake (the build's) and symbol_list.py (the checks'), refuse
each list of a table of bad ones, naming what is wrong, and read the good
ones alike. A line a reader skipped would be a name neither exported nor
checked, so refusing is the only safe reading.
  exports_list_readers.py --cmake <cmake> --source-dir <sources> --work-dir <scratch>"""

import argparse
import os
import subprocess
import sys

import symbol_list

HEAD = "# a comment\n\n[PLOVIKUTILS_1.0]\nalpha\nbeta 16\n"

# (what is wrong, the list, a text both refusals must contain; CMake's
# message folds runs of blanks, so an indented line is named by its end)
BAD = (
    ("a name indented by blanks", HEAD + "  gamma\n", 'gamma"'),
    ("a name indented by a tab", HEAD + "\tgamma\n", '"\tgamma"'),
    ("an indented node", HEAD + " [PLOVIKUTILS_1.1]\ngamma\n", '" [PLOVIKUTILS_1.1]"'),
    ("an indented comment", HEAD + "  # gamma\n", '# gamma"'),
    ("two names on a line", HEAD + "gamma delta\n", '"gamma delta"'),
    ("a size that is no number", HEAD + "gamma 4x\n", '"gamma 4x"'),
    ("a name starting with a digit", HEAD + "4gamma\n", '"4gamma"'),
    ("names split by ;", HEAD + "gamma;delta\n", '";"'),
    ("a node without its ]", HEAD + "[PLOVIKUTILS_1.1\ngamma\n", '"[PLOVIKUTILS_1.1'),
    ("a node without a minor number", HEAD + "[PLOVIKUTILS_1]\ngamma\n", "cannot read the line"),
    ("a node in lower case", HEAD + "[plovikutils_1.1]\ngamma\n", "cannot read the line"),
    ("a name before the first node", "gamma\n" + HEAD, "comes before the first version node"),
    ("an empty node", HEAD + "[PLOVIKUTILS_1.1]\n[PLOVIKUTILS_1.2]\ngamma\n", "has no names"),
    ("an empty last node", HEAD + "[PLOVIKUTILS_1.1]\n", "has no names"),
    ("nodes that do not rise", HEAD + "[PLOVIKUTILS_0.9]\ngamma\n", "follows a node"),
    ("a name listed twice", HEAD + "[PLOVIKUTILS_1.1]\nalpha\n", "listed twice"),
    ("no node at all", "# only a comment\n", "no version node"),
)

GOOD = (
    ("comments and blank lines between names",
     "# a comment\n\n[PLOVIKUTILS_1.0]\nalpha\n\n# between\nbeta 16\n \t\n"
     "[PLOVIKUTILS_1.1]  \ngamma\t8\ndelta \n"),
)

# Prints what the build's reader made of the list, one value to a line.
CMAKE_SCRIPT = """cmake_minimum_required(VERSION 3.25)
include(${READER})
plovikutils_read_exports(${LIST} x)
foreach(node IN LISTS x_NODES)
  message("node ${node}")
  foreach(name IN LISTS x_NAMES_${node})
    message("name ${name} ${x_SIZE_${name}}")
  endforeach()
endforeach()
"""


def cmake_read(cmake, reader, script, path):
    run = subprocess.run([cmake, f"-DREADER={reader}", f"-DLIST={path}", "-P", script],
                         capture_output=True, text=True)
    return run.returncode, run.stderr


def python_read(path):
    try:
        listed = symbol_list.read(path)
    except symbol_list.ListError as e:
        return 1, str(e)
    lines = []
    for node in listed.nodes:
        lines.append(f"node {node}")
        for name in listed.names_of[node]:
            size = listed.size_of[name]
            lines.append(f"name {name} {'' if size is None else size}")
    return 0, "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--work-dir", required=True)
    a = parser.parse_args()
    reader = os.path.join(a.source_dir, "src", "exports_list.cmake")
    os.makedirs(a.work_dir, exist_ok=True)
    script = os.path.join(a.work_dir, "read.cmake")
    with open(script, "w", encoding="utf-8") as f:
        f.write(CMAKE_SCRIPT)

    failures = []
    for number, (what, text, wanted) in enumerate(BAD):
        path = os.path.join(a.work_dir, f"bad{number}.list")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        for reader_name, (status, message) in (("src/exports_list.cmake",
                                                 cmake_read(a.cmake, reader, script, path)),
                                                ("symbol_list.py", python_read(path))):
            if status == 0:
                failures.append(f"{reader_name} accepts a list with {what}:\n{text}")
            # CMake wraps its messages at word breaks, where the path it
            # names is long enough: compare with the lines joined.
            elif " ".join(wanted.split()) not in " ".join(message.split()):
                failures.append(f"{reader_name} refuses a list with {what}, but its message "
                                f"does not name {wanted!r}:\n{message}")

    goods = [(what, text) for what, text in GOOD]
    with open(os.path.join(a.source_dir, "src", "exports.list"), encoding="utf-8") as f:
        goods.append(("the library's own list", f.read()))
    for number, (what, text) in enumerate(goods):
        path = os.path.join(a.work_dir, f"good{number}.list")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        cmake_status, cmake_out = cmake_read(a.cmake, reader, script, path)
        python_status, python_out = python_read(path)
        if cmake_status or python_status:
            failures.append(f"{what}: refused:\n{cmake_out}\n{python_out}")
        elif cmake_out != python_out:
            failures.append(f"{what}: the readers differ:\nsrc/exports_list.cmake:\n{cmake_out}"
                            f"symbol_list.py:\n{python_out}")

    if failures:
        sys.exit("\n".join(failures) + "\nBoth readers keep to the rules written at the top of "
                 "tests/tools/symbol_list.py: change them together.")


if __name__ == "__main__":
    main()
