#!/usr/bin/env python3
"""Installs the build component by component and as a whole, moves the whole
tree, and builds a C caller against the moved tree alone: through
pkg-config, by hand, and through find_package(plovikutils CONFIG); by hand
and through the package also against the static archive, which such a
caller must then not load as a shared library. Every
caller runs without LD_LIBRARY_PATH, from its build tree and (the CMake one)
from its own install tree. Then the library is built again as for the
device, against a print service that models the platform's own in a system
folder, and the callers are built and run against that install too.
The pkg-config files name the prefix they were installed to: the moved tree
is read with --define-prefix, the CPack archive's files take their folders
from their own place, and a DESTDIR staging is read under
PKG_CONFIG_SYSROOT_DIR and without it, by every pkg-config given and, for
pkgconf, under its own sysroot rules and freedesktop's.
  interface_install.py --cmake <cmake> --cpack <cpack> --build-dir <build> --source-dir <sources>
      --work-dir <scratch> --caller-dir <caller sources> --print-caller <capture_dump.c>
      --libdir <lib> --includedir <include> --version <x.y.z> --soversion <n>
      --header <plovikutils.h> --cc <cc> --cxx <c++> --pkg-config <pkg-config>...
      --readelf <readelf> --generator <generator> [--make-program <ninja>]
      [--unshare <unshare>] [--link-flags <flags>]
--print-caller is a program that opens a print context of the stand-in and
dumps a capture through it, built with pkg-config's flags for plovikutils and
cmdprt. --link-flags carries the sanitizer runtimes when the installed library is a
sanitizer build; the caller itself is compiled without instrumentation.
The system folder is modelled in a user and mount namespace of the test's
own (unshare), where the print service is laid over /usr/lib; without
unshare that part is skipped."""

import argparse
import filecmp
import glob
import os
import re
import shlex
import shutil
import subprocess
import tarfile

import elfsyms

STAND_IN = re.compile(r"cmdprt|cmd_prt|StandIn")
WANT_OUTPUT = "10.0.0.0/8 via 192.168.1.1:1f"
# From the callers on, nothing but the installed tree and the program's own
# run path tells the loader where the libraries are.
RUN_ENV = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
# pkg-config reads only what each check gives it.
PC_ENV = {k: v for k, v in os.environ.items() if not k.startswith("PKG_CONFIG_")}


def given(value):
    return bool(value) and not value.endswith("-NOTFOUND")


def run(what, command, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise elfsyms.CheckError(f"{what} failed ({result.returncode}):\n{shlex.join(command)}\n"
                                 f"{result.stdout}{result.stderr}")
    return result.stdout + result.stderr


def pkg_config_rules(tools):
    """Each set of rules the given pkg-config programs follow, as (label,
    command, environment): freedesktop's pkg-config (versions 0.x) as it is,
    and pkgconf both with its own sysroot rules, which put the sysroot before
    the variables too, and with freedesktop's (PKG_CONFIG_FDO_SYSROOT_RULES),
    which put it before -I and -L only. Names that lead to one program count
    once."""
    rules, seen = [], set()
    for tool in tools:
        path = shutil.which(tool) if given(tool) else None
        if path is None or os.path.realpath(path) in seen:
            continue
        seen.add(os.path.realpath(path))
        version = run(f"{tool} --version", [tool, "--version"], PC_ENV).strip()
        if version.startswith("0."):
            rules.append((f"pkg-config {version}", tool, {}))
        else:
            rules.append((f"pkgconf {version}", tool, {}))
            rules.append((f"pkgconf {version} with freedesktop's sysroot rules", tool,
                          {"PKG_CONFIG_FDO_SYSROOT_RULES": "1"}))
    return rules


def pc_prefix(path):
    """The prefix line of a pkg-config file, as written."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("prefix="):
                return line[len("prefix="):].rstrip("\n")
    return None


def installed_files(root):
    """The files and links below root, relative to it."""
    files = []
    for folder, _, names in os.walk(root):
        files += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(files)


class Install:
    def __init__(self, args):
        self.a = args
        self.real = f"libplovikutils.so.{args.version}"
        self.soname = f"libplovikutils.so.{args.soversion}"
        self.lib_real = f"{args.libdir}/{self.real}"
        self.lib_soname = f"{args.libdir}/{self.soname}"
        self.cmake_dir = f"{args.libdir}/cmake/plovikutils"
        self.make_program = [f"-DCMAKE_MAKE_PROGRAM={args.make_program}"] \
            if args.make_program else []

    def install(self, prefix, *options):
        run(f"cmake --install {' '.join(options)}",
            [self.a.cmake, "--install", self.a.build_dir, "--prefix", prefix, *options])

    def components(self):
        """What each component holds, and what it must never hold."""
        a = self.a
        wants = {
            "Runtime": [self.lib_real, self.lib_soname],
            "Development": [f"{a.includedir}/plovikutils.h", f"{a.libdir}/libplovikutils.so",
                            f"{a.libdir}/libplovikutils.a",
                            f"{a.libdir}/pkgconfig/plovikutils.pc",
                            f"{self.cmake_dir}/plovikutilsConfig.cmake",
                            f"{self.cmake_dir}/plovikutilsConfigVersion.cmake",
                            f"{self.cmake_dir}/plovikutilsTargets.cmake"],
            "PrintServiceStandIn": [f"{a.libdir}/libcmdprt.so.1.0.0", f"{a.libdir}/libcmdprt.so.1",
                                    f"{a.libdir}/libcmdprt.so", f"{a.includedir}/cmd_prt.h",
                                    f"{a.libdir}/pkgconfig/cmdprt.pc",
                                    f"{self.cmake_dir}/plovikutilsStandInTargets.cmake"],
            "Unspecified": [],
        }
        errors = []
        for component, wanted in wants.items():
            folder = f"{a.work_dir}/components/{component}"
            self.install(folder, "--component", component)
            files = installed_files(folder)
            errors += [f"component {component} lacks {f}" for f in wanted if f not in files]
            for f in files:
                if component == "Runtime" and f not in wanted:
                    errors.append(f"component Runtime holds {f}")
                elif component == "Development" and (
                        STAND_IN.search(f) or f in (self.lib_real, self.lib_soname)):
                    errors.append(f"component Development holds {f}")
                elif component == "PrintServiceStandIn" and not STAND_IN.search(f):
                    errors.append(f"component PrintServiceStandIn holds {f}")
                elif component == "Unspecified":
                    errors.append(f"{f} is installed without a component")
        return errors

    def check_library(self, root, lib, soname, real, want_runpath):
        """The library behind its SONAME and development links; the library
        looks for the stand-in beside itself, and keeps no path into the build."""
        libdir = self.a.libdir
        dev, so, file = (f"{root}/{libdir}/{name}" for name in (f"lib{lib}.so", soname, real))
        errors = []
        if not os.path.islink(dev) or not os.path.islink(so):
            errors.append(f"{libdir}/lib{lib}.so or {libdir}/{soname} is not a link")
        else:
            if os.readlink(dev) != soname:
                errors.append(f"{libdir}/lib{lib}.so points to {os.readlink(dev)}, not {soname}")
            if os.readlink(so) != real:
                errors.append(f"{libdir}/{soname} points to {os.readlink(so)}, not {real}")
        if os.path.islink(file) or not os.path.exists(file):
            return errors + [f"{libdir}/{real} is not a file"]
        try:
            dynamic = elfsyms.dynamic_section(self.a.readelf, file)
        except elfsyms.CheckError as e:
            return errors + [str(e)]
        if dynamic.soname != soname:
            errors.append(f"{libdir}/{real} does not carry the SONAME {soname}")
        runpath = dynamic.runpath or ""
        if runpath != want_runpath:
            errors.append(f'{libdir}/{real} has the run path "{runpath}", not "{want_runpath}"')
        return errors

    def build_paths(self, root, installed_to):
        """The text files of the package must not name the machine's folders,
        but for the pkg-config files' prefix: the one the tree was installed
        to (installed_to), which the callers check."""
        errors = []
        for sub in ("pkgconfig", "cmake"):
            top = f"{root}/{self.a.libdir}/{sub}"
            for f in installed_files(top) if os.path.isdir(top) else []:
                with open(f"{top}/{f}", encoding="utf-8", errors="replace") as text:
                    content = text.read()
                if sub == "pkgconfig":
                    content = content.replace(f"prefix={installed_to}\n", "", 1)
                errors += [f"{self.a.libdir}/{sub}/{f} names {path}"
                           for path in (self.a.build_dir, self.a.source_dir, self.a.work_dir)
                           if path in content]
        return errors

    def print_caller(self, out, name, pc_flags, own_rpath, wrapper=()):
        """Builds the program that dumps a capture through a print context of
        the stand-in with pkg-config's flags for plovikutils and cmdprt, and
        runs it: both of its dumps show the same text."""
        a = self.a
        program = f"{out}/{name}"
        run(f"building {name}", list(wrapper) + [
            a.cc, "-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror", a.print_caller,
            *pc_flags, *own_rpath, *shlex.split(a.link_flags), "-o", program])
        output = run(f"the program {name}", list(wrapper) + [program], RUN_ENV)
        _, _, both = output.partition("--- standard output ---")
        on_stdout, _, through_service = both.partition("--- print service ---")
        if "TYPE 258 LENGTH 20" not in on_stdout or on_stdout != through_service:
            raise elfsyms.CheckError(f"{name} printed:\n{output}")

    def callers(self, root, out, rpath, wrapper=(), pc_options=()):
        """Builds the caller against the tree at root through pkg-config, by
        hand and through the CMake package, into out, and runs each with the
        wrapper before it. rpath is the caller's own run path (empty: the
        library is in a system folder); pc_options go to every pkg-config
        call. Where the stand-in's pkg-config file is installed, a program
        that prints through the stand-in is built with it too."""
        a = self.a
        wrapper = list(wrapper)
        flags = shlex.split(a.link_flags)
        os.makedirs(out, exist_ok=True)
        own_rpath = [f"-Wl,-rpath,{rpath}"] if rpath else []

        pc_env = dict(PC_ENV, PKG_CONFIG_LIBDIR=f"{root}/{a.libdir}/pkgconfig")
        pc = [a.pkg_config[0], *pc_options]
        pc_version = run("pkg-config --modversion",
                         [*pc, "--modversion", "plovikutils"], pc_env).strip()
        if pc_version != a.version:
            raise elfsyms.CheckError(f"pkg-config gives version {pc_version}, not {a.version}")
        pc_cflags = shlex.split(run("pkg-config --cflags",
                                    [*pc, "--cflags", "plovikutils"], pc_env))
        pc_libs = shlex.split(run("pkg-config --libs", [*pc, "--libs", "plovikutils"], pc_env))
        if "-lplovikutils" not in pc_libs:
            raise elfsyms.CheckError(f"pkg-config --libs gives no -lplovikutils: {pc_libs}")

        warnings = ["-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror"]
        source = f"{a.caller_dir}/caller.c"
        run("building the caller with pkg-config", wrapper + [
            a.cc, *warnings, *pc_cflags, source, *pc_libs, *own_rpath, *flags,
            "-o", f"{out}/caller_pc"])
        if os.path.exists(f"{root}/{a.libdir}/pkgconfig/cmdprt.pc"):
            both = shlex.split(run("pkg-config --cflags --libs plovikutils cmdprt",
                                   [*pc, "--cflags", "--libs", "plovikutils", "cmdprt"],
                                   pc_env))
            self.print_caller(out, "print_caller_pc", both, own_rpath, wrapper)
        # By hand, with no help for the linker to find the print service: it
        # follows the library's own needs.
        run("building the caller by hand", wrapper + [
            a.cc, *warnings, f"-I{root}/{a.includedir}", source, f"-L{root}/{a.libdir}",
            "-lplovikutils", *own_rpath, *flags, "-o", f"{out}/caller_by_hand"])

        # The CMake caller installs itself with the run path it was linked
        # with, as a caller outside the system's folders would.
        run("configuring the CMake caller", wrapper + [
            a.cmake, "-S", a.caller_dir, "-B", f"{out}/caller-build", "-G", a.generator,
            *self.make_program, "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_C_COMPILER={a.cc}",
            f"-DCMAKE_PREFIX_PATH={root}", f"-DEXPECTED_PREFIX={root}",
            "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF", "-DCMAKE_INSTALL_RPATH_USE_LINK_PATH=ON",
            f"-DCMAKE_EXE_LINKER_FLAGS={a.link_flags}"])
        run("building the CMake caller", wrapper + [a.cmake, "--build", f"{out}/caller-build"])
        run("installing the CMake caller", wrapper + [
            a.cmake, "--install", f"{out}/caller-build", "--prefix", f"{out}/caller-install"])

        # Static: the archive, then the print service it calls, which the
        # package's static target brings by itself.
        run("building the static caller by hand", wrapper + [
            a.cc, *warnings, f"-I{root}/{a.includedir}", source,
            f"{root}/{a.libdir}/libplovikutils.a", f"-L{root}/{a.libdir}", "-lcmdprt",
            *own_rpath, *flags, "-o", f"{out}/caller_static_by_hand"])
        run("configuring the static CMake caller", wrapper + [
            a.cmake, "-S", a.caller_dir, "-B", f"{out}/caller-static-build", "-G", a.generator,
            *self.make_program, "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_C_COMPILER={a.cc}",
            f"-DCMAKE_PREFIX_PATH={root}", f"-DEXPECTED_PREFIX={root}",
            "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF", "-DCALLER_LINKS_STATIC=ON",
            f"-DCMAKE_EXE_LINKER_FLAGS={a.link_flags}"])
        run("building the static CMake caller",
            wrapper + [a.cmake, "--build", f"{out}/caller-static-build"])
        statics = ("caller_static_by_hand", "caller-static-build/caller")

        for caller in ("caller_pc", "caller_by_hand", "caller-build/caller",
                       "caller-install/bin/caller") + statics:
            output = run(f"the caller {caller}", wrapper + [f"{out}/{caller}"], RUN_ENV)
            if WANT_OUTPUT not in output:
                raise elfsyms.CheckError(f"the caller {caller} printed:\n{output}")
        for caller in statics:
            dynamic = elfsyms.tool_output([a.readelf, "--dynamic", "--wide", f"{out}/{caller}"])
            needed = re.findall(r"\(NEEDED\).*\[([^]]*)\]", dynamic)
            if any(name.startswith("libplovikutils") for name in needed):
                raise elfsyms.CheckError(f"the static caller {caller} needs {needed}")

    def pc_rules(self):
        """Stages the tree with DESTDIR, as an embedded build does, below two
        prefixes: /usr, the system's, and one of its own. Each pkg-config file
        names the prefix; without a sysroot pkg-config drops the system's
        folders and gives the others as they are; under PKG_CONFIG_SYSROOT_DIR
        every -I and -L it gives lies in the staging tree, and a program built
        with those flags runs."""
        a = self.a
        rules = pkg_config_rules(a.pkg_config)
        errors = []
        for n, prefix in enumerate(("/usr", "/opt/plovikutils")):
            stage = f"{a.work_dir}/pc-rules/{n}"
            run(f"DESTDIR={stage} cmake --install --prefix {prefix}",
                [a.cmake, "--install", a.build_dir, "--prefix", prefix],
                dict(os.environ, DESTDIR=stage))
            pc_dir = f"{stage}{prefix}/{a.libdir}/pkgconfig"
            for name in ("plovikutils", "cmdprt"):
                written = pc_prefix(f"{pc_dir}/{name}.pc")
                if written != prefix:
                    errors.append(f"{name}.pc staged for {prefix} names the prefix {written}")
            system = prefix == "/usr" and a.libdir == "lib" and a.includedir == "include"
            lib, inc = f"{prefix}/{a.libdir}", f"{prefix}/{a.includedir}"
            for label, tool, rule_env in rules:
                where = f"{label}, prefix {prefix}"
                env = dict(PC_ENV, PKG_CONFIG_LIBDIR=pc_dir, **rule_env)
                plain = shlex.split(run(f"{label} --cflags --libs", [
                    tool, "--cflags", "--libs", "plovikutils"], env))
                want = ["-lplovikutils"] if system else [
                    f"-I{inc}", f"-L{lib}", f"-Wl,-rpath-link,{lib}", "-lplovikutils"]
                if (prefix != "/usr" or system) and plain != want:
                    errors.append(f"{where}: --cflags --libs gives {plain}, not {want}")

                env["PKG_CONFIG_SYSROOT_DIR"] = stage
                rooted = shlex.split(run(f"{label} --cflags --libs under a sysroot", [
                    tool, "--cflags", "--libs", "plovikutils", "cmdprt"], env))
                for flag in rooted:
                    if flag[:2] in ("-I", "-L") and flag[2:] not in (stage + inc, stage + lib):
                        errors.append(f"{where}: under PKG_CONFIG_SYSROOT_DIR {flag} is not "
                                      "the staged folder")
                static = shlex.split(run(f"{label} --static --libs", [
                    tool, "--static", "--libs", "plovikutils"], env))
                if "-lplovikutils" not in static or "-lcmdprt" not in static or \
                        static.index("-lcmdprt") < static.index("-lplovikutils"):
                    errors.append(f"{where}: --static --libs gives {static}, without -lcmdprt "
                                  "after -lplovikutils")
                if not system:
                    tag = re.sub(r"[^A-Za-z0-9]+", "_", label)
                    try:
                        self.print_caller(stage, f"print_caller_{tag}", rooted,
                                          [f"-Wl,-rpath,{stage}{lib}"])
                    except elfsyms.CheckError as e:
                        errors.append(f"{where}, under PKG_CONFIG_SYSROOT_DIR: {e}")
        elfsyms.finish("pkg-config files of a DESTDIR staging:", errors)
        return [label for label, _, _ in rules]

    def archive(self):
        """The CPack archive has no prefix: unpacked anywhere, its pkg-config
        files find their folders from their own."""
        a = self.a
        out = f"{a.work_dir}/archive"
        run("cpack -G TGZ", [a.cpack, "-G", "TGZ", "--config",
                             f"{a.build_dir}/CPackConfig.cmake", "-B", out])
        archives = glob.glob(f"{out}/*.tar.gz")
        if len(archives) != 1:
            raise elfsyms.CheckError(f"cpack made {archives}, not one archive")
        unpacked = f"{a.work_dir}/archive-unpacked"
        with tarfile.open(archives[0]) as tgz:
            # The archive is our own; the filter only keeps newer Pythons quiet.
            if hasattr(tarfile, "tar_filter"):
                tgz.extractall(unpacked, filter="tar")
            else:
                tgz.extractall(unpacked)
        top, = glob.glob(f"{unpacked}/*/")
        env = dict(PC_ENV, PKG_CONFIG_LIBDIR=f"{top}{a.libdir}/pkgconfig")
        errors = []
        for name in ("plovikutils", "cmdprt"):
            for variable, want in (("libdir", a.libdir), ("includedir", a.includedir)):
                got = run(f"pkg-config --variable={variable} {name}", [
                    a.pkg_config[0], f"--variable={variable}", name], env).strip()
                if os.path.normpath(got) != os.path.normpath(f"{top}{want}"):
                    errors.append(f"the archive's {name}.pc gives the {variable} {got}")
        elfsyms.finish("the CPack archive:", errors)

    def in_system_folder(self, platform_root):
        """A wrapper that runs a command with the print service laid over
        /usr/lib, or None where no user and mount namespace can be had."""
        if not given(self.a.unshare) or re.search(r"[:,]", platform_root):
            return None
        wrapper = [self.a.unshare, "--user", "--map-root-user", "--mount", "sh", "-c",
                   f"mount -t overlay overlay -o lowerdir={platform_root}/{self.a.libdir}:/usr/lib"
                   ' /usr/lib && exec "$@"', "sh"]
        probe = subprocess.run(wrapper + ["test", "-e", "/usr/lib/libcmdprt.so.1"],
                               capture_output=True)
        return wrapper if probe.returncode == 0 else None

    def device(self, platform_root, wrapper):
        """As for the device: the platform's own print service (here the
        installed stand-in) named at configure time, the library built and
        installed without the stand-in, and the print service found in a
        system folder."""
        a = self.a
        build = f"{a.work_dir}/device-build"
        root = f"{a.work_dir}/device-prefix"
        run("configuring the device build", [
            a.cmake, "-S", a.source_dir, "-B", build, "-G", a.generator, *self.make_program,
            "-DCMAKE_BUILD_TYPE=Release", f"-DCMAKE_C_COMPILER={a.cc}",
            f"-DCMAKE_CXX_COMPILER={a.cxx}", "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF",
            "-DPLOVIKUTILS_BUILD_EXAMPLES=OFF", "-DPLOVIKUTILS_BUILD_TESTS=OFF",
            f"-DPLOVIKUTILS_PRINT_SERVICE_LIB={platform_root}/{a.libdir}/libcmdprt.so",
            f"-DPLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR={platform_root}/{a.includedir}"])
        run("building the device build", [a.cmake, "--build", build])
        run("installing the device build", [a.cmake, "--install", build, "--prefix", root])

        errors = [f"the device build installs {f}" for f in installed_files(root)
                  if STAND_IN.search(f)]
        errors += self.check_library(root, "plovikutils", self.soname, self.real, "")
        errors += self.build_paths(root, root)
        # The exported targets name no print service: consumers have no such target.
        folder = f"{root}/{self.cmake_dir}"
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if name.startswith("plovikutilsTargets") and name.endswith(".cmake"):
                with open(f"{folder}/{name}", encoding="utf-8") as f:
                    if re.search(r"print_service|cmdprt", f.read()):
                        errors.append(f"{self.cmake_dir}/{name} names the print service")
        elfsyms.finish(f"device install in {root}:", errors)
        # The print service is the build's stand-in, so it wants the link flags too.
        self.callers(root, f"{a.work_dir}/device-callers", f"{root}/{a.libdir}", wrapper)


def main():
    parser = argparse.ArgumentParser()
    for option in ("cmake", "cpack", "build-dir", "source-dir", "work-dir", "caller-dir", "print-caller",
                   "libdir", "includedir", "version", "soversion", "header", "cc", "cxx",
                   "readelf", "generator"):
        parser.add_argument(f"--{option}", required=True)
    # The first is the one the callers are built with.
    parser.add_argument("--pkg-config", nargs="+", required=True)
    parser.add_argument("--make-program", default="")
    parser.add_argument("--unshare", default="")
    parser.add_argument("--link-flags", default="")
    a = parser.parse_args()
    if not given(a.pkg_config[0]):
        raise elfsyms.CheckError("--pkg-config is not set (is the tool installed?)")
    for option, value in vars(a).items():
        if option not in ("make_program", "unshare", "link_flags", "pkg_config") and \
                not given(value):
            raise elfsyms.CheckError(f"--{option.replace('_', '-')} is not set "
                                     "(is the tool installed?)")

    shutil.rmtree(a.work_dir, ignore_errors=True)
    os.makedirs(a.work_dir)
    check = Install(a)
    errors = check.components()
    platform_root = f"{a.work_dir}/components/PrintServiceStandIn"

    # The whole tree, installed in one place and used from another: nothing in
    # it may depend on where it was installed.
    staged, prefix = f"{a.work_dir}/staged", f"{a.work_dir}/moved"
    check.install(staged)
    for name in ("plovikutils", "cmdprt"):
        written = pc_prefix(f"{staged}/{a.libdir}/pkgconfig/{name}.pc")
        if written != staged:
            errors.append(f"{name}.pc installed to {staged} names the prefix {written}")
    os.rename(staged, prefix)
    installed_header = f"{prefix}/{a.includedir}/plovikutils.h"
    if not os.path.exists(installed_header) or \
            not filecmp.cmp(a.header, installed_header, shallow=False):
        errors.append(f"the installed plovikutils.h differs from {a.header}")
    errors += check.check_library(prefix, "plovikutils", check.soname, check.real, "$ORIGIN")
    errors += check.check_library(prefix, "cmdprt", "libcmdprt.so.1", "libcmdprt.so.1.0.0", "")
    errors += check.build_paths(prefix, staged)
    elfsyms.finish("installed tree:", errors)

    # Moved, the tree's pkg-config files still name where it was installed;
    # --define-prefix takes the prefix from their folder instead.
    check.callers(prefix, f"{a.work_dir}/callers", f"{prefix}/{a.libdir}",
                  pc_options=["--define-prefix"])
    print("the moved tree serves callers through pkg-config --define-prefix, by hand and "
          "find_package")
    check.archive()
    print("unpacked from the CPack archive, the pkg-config files find their own folders")
    rules = check.pc_rules()
    print("staged with DESTDIR, the pkg-config files name their prefix, and serve a sysroot "
          f"under the rules of: {'; '.join(rules)}")

    wrapper = check.in_system_folder(platform_root)
    if wrapper is None:
        print("no user and mount namespace here (unshare): "
              "the print service in a system folder is not tried")
        return
    check.device(platform_root, wrapper)
    print("with the print service in a system folder, the device install serves all callers")


if __name__ == "__main__":
    elfsyms.guarded(main)
