# SPDX-License-Identifier: BSD-3-Clause
"""Builds mexcluster._core from the repository's own routine sources.

The routines, and the compile options particular sources take, are read
from the repository's CMakeLists.txt (its add_mex_module and
mex_source_options lines), as the MATLAB build script reads them, so that a
module added there is built here too; the gateways are left out (the
bindings in src/ call the routines directly, with no MEX host). Every
source is compiled with the project's C++ standard and with
-ffp-contract=off, never with fast math, so that the results have the bits
they have in MATLAB and Octave.
"""

from __future__ import annotations

import os
import re
from pathlib import Path

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
from setuptools import setup

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
CMAKE_LISTS = ROOT / "CMakeLists.txt"

# What every source is compiled with, besides the C++ standard.
COMMON_OPTIONS = ["-O2", "-ffp-contract=off", "-fno-fast-math", "-Wall", "-Wextra", "-pthread"]
# Options that would change a result, never passed on from the interpreter's
# own build flags.
FORBIDDEN_OPTIONS = re.compile(r"^(-ffast-math|-Ofast|-ffp-contract=(fast|on)|-funsafe-math-optimizations)$")


def _calls(text: str, command: str) -> list[list[str]]:
    """The argument lists of every call of command in a CMake file."""
    found = []
    for match in re.finditer(rf"^\s*{command}\((.*?)\)\s*$", text, re.S | re.M):
        body = re.sub(r"#[^\n]*", "", match.group(1))
        found.append(body.split())
    return found


def _gnu_option(option: str) -> str | None:
    """An option as GCC gets it: $<$<CXX_COMPILER_ID:GNU>:-x> is -x."""
    generator = re.fullmatch(r"\$<\$<CXX_COMPILER_ID:GNU>:(.*)>", option)
    if generator:
        return generator.group(1)
    return None if option.startswith("$<") else option


def read_build_list() -> tuple[list[str], dict[str, list[str]], str]:
    """The routine sources of every module, each source's own options, and
    the project's version, from CMakeLists.txt."""
    text = CMAKE_LISTS.read_text()
    sources: list[str] = []
    for arguments in _calls(text, "add_mex_module"):
        for source in arguments[2:]:
            if source not in sources:
                sources.append(source)
    options: dict[str, list[str]] = {}
    for arguments in _calls(text, "mex_source_options"):
        chosen = [o for o in map(_gnu_option, arguments[1:]) if o]
        options.setdefault(arguments[0], []).extend(chosen)
    version = re.search(r"project\(mexcluster VERSION ([0-9.]+)", text).group(1)
    return sources, options, version


def newer_group(sources: list[str], target: str, missing: str = "newer") -> bool:
    """Whether target is missing or older than any of sources."""
    if not os.path.exists(target):
        return True
    built = os.path.getmtime(target)
    return any(not os.path.exists(s) or os.path.getmtime(s) > built for s in sources)


class build_with_source_options(build_ext):
    """pybind11's build_ext, with the per-source options of CMakeLists.txt:
    those sources are compiled first, one option set each, and linked in."""

    def build_extension(self, ext):
        self._drop_forbidden_options()
        target = self.get_ext_fullpath(ext.name)
        if not (self.force or newer_group(list(ext.sources) + list(ext.depends), target, "newer")):
            return  # up to date
        # The routines lie one folder up: their objects go one folder up
        # from build_temp too, which the compiler does not create itself.
        for obj in self.compiler.object_filenames(ext.sources, output_dir=self.build_temp):
            os.makedirs(os.path.dirname(os.path.normpath(obj)), exist_ok=True)
        special = [s for s in ext.sources if s in ext.source_options]
        for source in special:
            objects = self.compiler.compile(
                [source],
                output_dir=self.build_temp,
                include_dirs=ext.include_dirs,
                extra_postargs=ext.extra_compile_args + ext.source_options[source],
                depends=ext.depends,
            )
            ext.extra_objects.extend(objects)
        ext.sources = [s for s in ext.sources if s not in special]
        super().build_extension(ext)

    def _drop_forbidden_options(self):
        for attribute in ("compiler_so", "compiler_cxx", "compiler"):
            command = getattr(self.compiler, attribute, None)
            if isinstance(command, list):
                setattr(self.compiler, attribute, [o for o in command if not FORBIDDEN_OPTIONS.match(o)])


def make_extension() -> Pybind11Extension:
    routines, options, _ = read_build_list()
    # Paths relative to this folder, as setuptools wants them (the routines
    # are one folder up, in the repository's own tree).
    bindings = sorted(os.path.relpath(p, HERE) for p in (HERE / "src").glob("*.cpp"))
    routine_paths = [os.path.relpath(ROOT / s, HERE) for s in routines]
    ext = Pybind11Extension(
        "mexcluster._core",
        bindings + routine_paths,
        include_dirs=[str(ROOT), str(HERE / "src")],
        cxx_std=17,
        extra_compile_args=COMMON_OPTIONS,
        extra_link_args=["-pthread"],
        depends=[str(p) for p in ROOT.glob("*/*.hpp")] + [str(p) for p in (HERE / "src").glob("*.hpp")],
    )
    ext.source_options = {
        os.path.relpath(ROOT / s, HERE): o for s, o in options.items() if os.path.relpath(ROOT / s, HERE) in routine_paths
    }
    return ext


# Sources compiled side by side: MEXCLUSTER_BUILD_JOBS jobs (default 2).
ParallelCompile("MEXCLUSTER_BUILD_JOBS", default=2).install()

setup(
    version=read_build_list()[2],
    ext_modules=[make_extension()],
    cmdclass={"build_ext": build_with_source_options},
    zip_safe=False,
)
