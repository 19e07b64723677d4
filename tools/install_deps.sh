#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs what the build (and, with "test", the tests) need and is missing.
# As root it uses apt-get; otherwise it names the packages to install.
set -euo pipefail
want=${1:-build}

missing=()
need() { # need COMMAND-OR-FILE PACKAGE...
  local probe=$1; shift
  if [[ $probe == /* ]]; then [[ -e $probe ]] && return 0; else command -v "$probe" >/dev/null 2>&1 && return 0; fi
  missing+=("$@")
}
need cmake cmake
need g++ g++
need make make
need nm binutils
if [[ $want == test || $want == all ]]; then
  need /usr/include/gtest/gtest.h googletest libgtest-dev
  need octave-cli octave
  need mkoctfile liboctave-dev
  need clang-format clang-format
  # The analysis layer's tests compare with the statistics package
  # (cluster, dendrogram, cophenet, pdist); the layer itself never needs it.
  compgen -G '/usr/share/octave/packages/statistics-*/cluster.m' >/dev/null || missing+=(octave-statistics)
  # The plots render headless: gnuplot for the gnuplot toolkit (the
  # package's dendrogram uses it too) and Ghostscript, through which that
  # toolkit prints PNG files (a recommendation of Octave's, so not installed
  # along with it here); a virtual display and a font for the Qt toolkit.
  # The robust statistics are compared with statsmodels, on scikit-learn's
  # breast cancer data among others.
  need /usr/lib/python3/dist-packages/statsmodels/__init__.py python3-statsmodels
  need /usr/lib/python3/dist-packages/sklearn/__init__.py python3-sklearn
  need gnuplot gnuplot-nox
  need gs ghostscript
  need xvfb-run xvfb xauth
  need /usr/share/fonts/opentype/freefont/FreeSans.otf fonts-freefont-otf
  # The layer and plot suites run under the reference BLAS and under
  # OpenBLAS, each chosen per process through the library path (installing
  # OpenBLAS makes it the machine's default, as Debian does).
  multiarch=/usr/lib/$(uname -m)-linux-gnu
  need $multiarch/blas/libblas.so.3 libblas3
  need $multiarch/lapack/liblapack.so.3 liblapack3
  need $multiarch/openblas-pthread/libblas.so.3 libopenblas0-pthread
  # The Python package: built with pybind11 (tools/python_tests.sh, a wheel
  # installed into a fresh virtual environment), tested with pytest and
  # hypothesis; its layer reads pandas data, draws with matplotlib and
  # spreads work with Dask.
  need /usr/include/pybind11/pybind11.h pybind11-dev
  need /usr/lib/python3/dist-packages/pybind11/__init__.py python3-pybind11
  need /usr/lib/python3/dist-packages/build/__init__.py python3-build
  need /usr/lib/python3/dist-packages/pytest/__init__.py python3-pytest
  need /usr/lib/python3/dist-packages/hypothesis/__init__.py python3-hypothesis
  need /usr/lib/python3/dist-packages/numpy/__init__.py python3-numpy
  need /usr/lib/python3/dist-packages/scipy/__init__.py python3-scipy
  need /usr/lib/python3/dist-packages/fastcluster.py python3-fastcluster
  need /usr/lib/python3/dist-packages/matplotlib/__init__.py python3-matplotlib
  need /usr/lib/python3/dist-packages/pandas/__init__.py python3-pandas
  need /usr/lib/python3/dist-packages/dask/__init__.py python3-dask
  need /usr/lib/python3/dist-packages/distributed/__init__.py python3-distributed
  /usr/bin/python3 -c 'import ensurepip, venv' 2>/dev/null || missing+=(python3-venv)
fi
if [[ $want == platforms || $want == test || $want == all ]]; then
  need clang++ clang
  need /usr/include/c++/v1/vector libc++-14-dev
  need /usr/lib/llvm-14/lib/libc++abi.so libc++abi-14-dev
  need /usr/src/googletest/CMakeLists.txt googletest
  need aarch64-linux-gnu-g++ g++-aarch64-linux-gnu
  need qemu-aarch64 qemu-user
  need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
  need wine wine wine64
fi
if [[ $want == fuzz || $want == all ]]; then
  need clang++ clang
  need /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a libclang-rt-14-dev
fi

((${#missing[@]} == 0)) && exit 0
echo "installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "please install these Debian packages: ${missing[*]}" >&2
  exit 1
fi
