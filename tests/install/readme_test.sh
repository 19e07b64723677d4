#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# readme_test.sh ROOT: runs the MATLAB/Octave steps of README.md (the first
# matlab block under "### From a checkout, in MATLAB or Octave") exactly as
# written, in octave-cli, from a copy of the checkout ROOT with nothing
# built; then checks that each `help NAME` of the steps showed NAME's help,
# and help and a call of every module and of the analysis layer with the
# path the steps left.
set -euo pipefail
root=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

awk '/^### From a checkout, in MATLAB or Octave/ { section = 1; next }
     section && /^##/ { exit }
     section && /^```matlab/ { block = 1; next }
     block && /^```/ { exit }
     block { print }' "$root/README.md" > "$tmp/readme_steps.m"
grep -q build_modules "$tmp/readme_steps.m" || { echo "readme_test: no build_modules step in README.md" >&2; exit 1; }

mkdir "$tmp/checkout"
tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tmp/checkout" -xf -
cd "$tmp/checkout"
HOME=$tmp octave-cli --norc --no-gui --quiet --eval "
  shown = evalc('source(''$tmp/readme_steps.m'')');
  disp(shown);
  asked = regexp(fileread('$tmp/readme_steps.m'), '^help (\w+)', 'tokens', 'lineanchors');
  assert(~isempty(asked), 'the steps ask for no help');
  for a = asked
    h1 = regexp(fileread(fullfile('matlab', [a{1}{1} '.m'])), '^%\s*(.*?)\s*$', 'tokens', 'once', 'lineanchors');
    assert(~isempty(strfind(shown, h1{1})), 'help %s did not show its help', a{1}{1});
  end
  addpath('$root/tests/install');
  check_installed(pwd);"
