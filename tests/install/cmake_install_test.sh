#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# cmake_install_test.sh ROOT BUILD INSTALL_DIR: installs the build BUILD
# into a fresh prefix, checks that INSTALL_DIR under it holds the whole
# library for Octave and nothing of the build scripts, and that with that
# one folder on the path help and a call of every module and of the
# analysis layer work.
set -euo pipefail
root=$1
build=$2
dir=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
folder=$tmp/prefix/$dir
if [[ -e $folder/build_modules.m || -e $folder/private ]]; then
  echo "cmake_install_test: the build script is installed in $folder" >&2
  exit 1
fi
cd "$tmp"
HOME=$tmp octave-cli --norc --no-gui --quiet --eval "
  addpath('$folder');
  addpath('$root/tests/install');
  check_installed('$root');"
