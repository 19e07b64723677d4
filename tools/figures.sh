#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Draws every figure of docs/guide.md with GNU Octave (gnuplot toolkit,
# headless) into OUTDIR (default docs/figures), checks that every number
# the guide quotes from the analysis is still what the analysis gives, and
# that the guide shows every figure drawn and draws every figure shown.
# MODULE_DIR names a folder of built modules; without it they are built
# into BUILD_DIR/figure-modules first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/figures}
build=${BUILD_DIR:-$root/build}
modules=${MODULE_DIR:-}
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [[ -z $modules ]]; then
  modules=$build/figure-modules
  mkdir -p "$modules"
  octave-cli --norc --no-gui --quiet --eval \
    "addpath('$root/matlab'); build_modules('$modules');" >/dev/null
fi
octave-cli --norc --no-gui --quiet --eval \
  "warning('off', 'Octave:gnuplot-graphics'); addpath('$root/tools'); addpath('$root/matlab'); addpath('$modules'); guide_figures('$out', '$root/docs/guide.md');"

shown=$(grep -o 'figures/[A-Za-z0-9_]*\.png' "$root/docs/guide.md" | sed 's|figures/||' | sort -u)
drawn=$(cd "$out" && ls -- *.png | sort -u)
if [[ $shown != "$drawn" ]]; then
  echo "figures.sh: the guide shows: $(echo $shown); the script draws: $(echo $drawn)" >&2
  exit 1
fi
echo "figures.sh: $(echo "$drawn" | wc -l) figures in $out"
