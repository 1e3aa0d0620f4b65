#!/usr/bin/env python3
"""Takes a page's example out for the build: the program of its EXAMPLES
into C_FILE, the output that the page shows into OUTPUT_FILE (for
man_example_run.sh).
    man_example.py PAGE C_FILE OUTPUT_FILE
"""
import sys

import mdoc


def main(page, c_file, output_file):
    try:
        source, output = mdoc.example(page)
    except mdoc.PageError as error:
        mdoc.fail([str(error)], "cannot take out the example")
    for path, text in ((c_file, source), (output_file, output)):
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
