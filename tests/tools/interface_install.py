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
  interface_install.py --cmake <cmake> --build-dir <build> --source-dir <sources>
      --work-dir <scratch> --caller-dir <caller sources> --libdir <lib>
      --includedir <include> --version <x.y.z> --soversion <n> --header <plovikutils.h>
      --cc <cc> --cxx <c++> --pkg-config <pkg-config> --readelf <readelf>
      --generator <generator> [--make-program <ninja>] [--unshare <unshare>]
      [--link-flags <flags>]
--link-flags carries the sanitizer runtimes when the installed library is a
sanitizer build; the caller itself is compiled without instrumentation.
The system folder is modelled in a user and mount namespace of the test's
own (unshare), where the print service is laid over /usr/lib; without
unshare that part is skipped."""

import argparse
import filecmp
import os
import re
import shlex
import shutil
import subprocess

import elfsyms

STAND_IN = re.compile(r"cmdprt|cmd_prt|StandIn")
WANT_OUTPUT = "10.0.0.0/8 via 192.168.1.1:1f"
# From the callers on, nothing but the installed tree and the program's own
# run path tells the loader where the libraries are.
RUN_ENV = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}


def given(value):
    return bool(value) and not value.endswith("-NOTFOUND")


def run(what, command, env=None):
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise elfsyms.CheckError(f"{what} failed ({result.returncode}):\n{shlex.join(command)}\n"
                                 f"{result.stdout}{result.stderr}")
    return result.stdout + result.stderr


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

    def build_paths(self, root):
        """The text files of the package must not name the machine's folders."""
        errors = []
        for sub in ("pkgconfig", "cmake"):
            top = f"{root}/{self.a.libdir}/{sub}"
            for f in installed_files(top) if os.path.isdir(top) else []:
                with open(f"{top}/{f}", encoding="utf-8", errors="replace") as text:
                    content = text.read()
                errors += [f"{self.a.libdir}/{sub}/{f} names {path}"
                           for path in (self.a.build_dir, self.a.source_dir, self.a.work_dir)
                           if path in content]
        return errors

    def callers(self, root, out, rpath, wrapper=()):
        """Builds the caller against the tree at root through pkg-config, by
        hand and through the CMake package, into out, and runs each with the
        wrapper before it. rpath is the caller's own run path (empty: the
        library is in a system folder)."""
        a = self.a
        wrapper = list(wrapper)
        flags = shlex.split(a.link_flags)
        os.makedirs(out, exist_ok=True)
        own_rpath = [f"-Wl,-rpath,{rpath}"] if rpath else []

        pc_env = dict(os.environ, PKG_CONFIG_LIBDIR=f"{root}/{a.libdir}/pkgconfig",
                      PKG_CONFIG_PATH="")
        pc_version = run("pkg-config --modversion",
                         [a.pkg_config, "--modversion", "plovikutils"], pc_env).strip()
        if pc_version != a.version:
            raise elfsyms.CheckError(f"pkg-config gives version {pc_version}, not {a.version}")
        pc_cflags = shlex.split(run("pkg-config --cflags",
                                    [a.pkg_config, "--cflags", "plovikutils"], pc_env))
        pc_libs = shlex.split(run("pkg-config --libs",
                                  [a.pkg_config, "--libs", "plovikutils"], pc_env))
        if "-lplovikutils" not in pc_libs:
            raise elfsyms.CheckError(f"pkg-config --libs gives no -lplovikutils: {pc_libs}")

        warnings = ["-std=c99", "-Wall", "-Wextra", "-Wpedantic", "-Werror"]
        source = f"{a.caller_dir}/caller.c"
        run("building the caller with pkg-config", wrapper + [
            a.cc, *warnings, *pc_cflags, source, *pc_libs, *own_rpath, *flags,
            "-o", f"{out}/caller_pc"])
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
        errors += self.build_paths(root)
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
    for option in ("cmake", "build-dir", "source-dir", "work-dir", "caller-dir", "libdir",
                   "includedir", "version", "soversion", "header", "cc", "cxx", "pkg-config",
                   "readelf", "generator"):
        parser.add_argument(f"--{option}", required=True)
    parser.add_argument("--make-program", default="")
    parser.add_argument("--unshare", default="")
    parser.add_argument("--link-flags", default="")
    a = parser.parse_args()
    for option, value in vars(a).items():
        if option not in ("make_program", "unshare", "link_flags") and not given(value):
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
    os.rename(staged, prefix)
    installed_header = f"{prefix}/{a.includedir}/plovikutils.h"
    if not os.path.exists(installed_header) or \
            not filecmp.cmp(a.header, installed_header, shallow=False):
        errors.append(f"the installed plovikutils.h differs from {a.header}")
    errors += check.check_library(prefix, "plovikutils", check.soname, check.real, "$ORIGIN")
    errors += check.check_library(prefix, "cmdprt", "libcmdprt.so.1", "libcmdprt.so.1.0.0", "")
    errors += check.build_paths(prefix)
    elfsyms.finish("installed tree:", errors)

    check.callers(prefix, f"{a.work_dir}/callers", f"{prefix}/{a.libdir}")
    print("the moved tree serves callers through pkg-config, by hand and find_package")

    wrapper = check.in_system_folder(platform_root)
    if wrapper is None:
        print("no user and mount namespace here (unshare): "
              "the print service in a system folder is not tried")
        return
    check.device(platform_root, wrapper)
    print("with the print service in a system folder, the device install serves all callers")


if __name__ == "__main__":
    elfsyms.guarded(main)
