"""Reading the mdoc pages of man/: the names a page answers to, the C
declarations of its SYNOPSIS and the program and output of its EXAMPLES.
Shared by the man_*.py checks beside it."""
import re
import sys

IDENTIFIER = r"[A-Za-z_][A-Za-z0-9_]*"


class PageError(Exception):
    pass


def section(page, title):
    """(line number, text) of each line of section ".Sh <title>"."""
    lines, inside = [], False
    with open(page, encoding="utf-8") as stream:
        for number, line in enumerate(stream, 1):
            if line.startswith(".Sh "):
                inside = line.rstrip("\n") == ".Sh " + title
            elif inside:
                lines.append((number, line.rstrip("\n")))
    return lines


def names(page):
    """The names that NAME lists with .Nm; the first is the page's own."""
    return [m.group(1) for _, line in section(page, "NAME")
            if (m := re.match(r"\.Nm (" + IDENTIFIER + ")", line))]


def arguments(text):
    """A macro line's arguments: words, or "quoted strings" unquoted."""
    return [m.group(1) if m.group(1) is not None else m.group(2)
            for m in re.finditer(r'"([^"]*)"|(\S+)', text)]


def synopsis(page):
    """(line number, kind, name, C text) of each declaration of SYNOPSIS:
    a "function" from .Ft and .Fn (or .Fo, .Fa, .Fc); an "object" (extern),
    another "declaration" (a typedef) or a "macro" as its .Vt or .Fd line
    writes it; a "type" that .Vt only names. The C text is what the page shows, joined with the
    punctuation that the macros stand for."""
    found, return_type, open_function = [], "", None
    for number, line in section(page, "SYNOPSIS"):
        if "\\" in line:
            raise PageError(f"{page}:{number}: a roff escape in SYNOPSIS: {line}")
        macro, _, rest = line.partition(" ")
        args = arguments(rest)
        if macro == ".Ft":
            return_type = " ".join(args)
        elif macro == ".Fn":
            found.append((number, "function", args[0],
                          f"{return_type} {args[0]}({', '.join(args[1:]) or 'void'});"))
        elif macro == ".Fo":
            open_function = (number, args[0], [])
        elif macro == ".Fa" and open_function:
            open_function[2].append(" ".join(args))
        elif macro == ".Fc" and open_function:
            start, name, params = open_function
            found.append((start, "function", name,
                          f"{return_type} {name}({', '.join(params) or 'void'});"))
            open_function = None
        elif macro == ".Vt" and not rest.endswith(";"):
            found.append((number, "type", rest, f"typedef {rest} synopsis_type_{number};"))
        elif macro == ".Vt" and rest.startswith("extern "):
            m = re.search(r"(" + IDENTIFIER + r")\s*(\[\d*\])?\s*;$", rest)
            if not m:
                raise PageError(f"{page}:{number}: no object name in: {line}")
            found.append((number, "object", m.group(1), rest))
        elif macro == ".Vt":
            found.append((number, "declaration", None, rest))
        elif macro == ".Fd" and (m := re.match(r"#define (" + IDENTIFIER + ")", rest)):
            found.append((number, "macro", m.group(1), rest))
    return found


def example(page):
    """The first literal block of EXAMPLES, a C program, and the second, what
    it prints, as plain text: \\e is a backslash and \\& nothing; any other
    roff escape is an error."""
    blocks, block = [], None
    for number, line in section(page, "EXAMPLES"):
        if block is None and line.startswith(".Bd -literal"):
            block = []
        elif block is not None and line == ".Ed":
            blocks.append("".join(block))
            block = None
        elif block is not None:
            def unescape(m, number=number, line=line):
                if m.group(1) not in ("e", "&"):
                    raise PageError(f"{page}:{number}: an example line holds a roff escape "
                                    f"other than \\e and \\&: {line}")
                return "\\" if m.group(1) == "e" else ""
            block.append(re.sub(r"\\(.?)", unescape, line) + "\n")
    if not blocks or "int main(" not in blocks[0]:
        raise PageError(f"{page}: EXAMPLES shows no program with a main function")
    return blocks[0], blocks[1] if len(blocks) > 1 else ""


def fail(errors, heading):
    """Ends the check: 0 without errors, else 1 with each error listed."""
    if errors:
        print(heading + "\n  " + "\n  ".join(errors), file=sys.stderr)
        sys.exit(1)
