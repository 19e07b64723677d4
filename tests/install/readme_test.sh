#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# readme_test.sh ROOT: runs the MATLAB/Octave steps of README.md in
# octave-cli, each on its own copy of the checkout ROOT with nothing built:
# - the matlab block under "### From a checkout, in MATLAB or Octave",
#   exactly as written, from the copy's folder; each `help NAME` of it must
#   have shown NAME's help;
# - the matlab block under "### MATLAB" (the toolbox folder: one addpath,
#   one build_modules), without its `mex -setup` line, which is MATLAB's
#   only, and with the copy's path for the placeholder.
# After each, help and a call of every module and of the analysis layer
# must work with the path the steps left.
set -euo pipefail
root=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "readme_test: $*" >&2; exit 1; }
warned() { # warned STEPS STATUS: passes the steps' stderr on; fails when
  # they failed or printed a warning (the steps as written must run clean)
  cat "$tmp/$1_steps.err" >&2
  (($2 == 0)) || fail "the $1 steps failed"
  if grep -q 'warning:' "$tmp/$1_steps.err"; then
    fail "the $1 steps printed warnings"
  fi
}

block() { # block HEADING: the first matlab block of README.md's section HEADING
  awk -v heading="$1" '$0 == heading { section = 1; next }
       section && /^##/ { exit }
       section && /^```matlab/ { block = 1; next }
       block && /^```/ { exit }
       block { print }' "$root/README.md"
}
copy() { # copy DIR: the checkout without builds
  mkdir "$1"
  tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$1" -xf -
}

# The two ways run side by side, each in its own copy and HOME; each one's
# outcome is judged once both have ended.
block "### From a checkout, in MATLAB or Octave" > "$tmp/checkout_steps.m"
grep -q build_modules "$tmp/checkout_steps.m" || fail "no build_modules step in the checkout steps"
block "### MATLAB" | grep -v '^mex -setup' | sed "s|/path/to/mexcluster|$tmp/toolbox|" > "$tmp/toolbox_steps.m"
grep -q "addpath('$tmp/toolbox/matlab')" "$tmp/toolbox_steps.m" || fail "no addpath of the matlab folder in the MATLAB steps"
copy "$tmp/checkout"
copy "$tmp/toolbox"
mkdir "$tmp/checkout_home" "$tmp/toolbox_home"

(cd "$tmp/checkout" && HOME=$tmp/checkout_home octave-cli --norc --no-gui --quiet --eval "
  shown = evalc('source(''$tmp/checkout_steps.m'')');
  disp(shown);
  assert(isempty(strfind(shown, 'warning:')), 'the steps printed warnings');
  asked = regexp(fileread('$tmp/checkout_steps.m'), '^help (\w+)', 'tokens', 'lineanchors');
  assert(~isempty(asked), 'the steps ask for no help');
  for a = asked
    h1 = regexp(fileread(fullfile('matlab', [a{1}{1} '.m'])), '^%\s*(.*?)\s*$', 'tokens', 'once', 'lineanchors');
    assert(~isempty(strfind(shown, h1{1})), 'help %s did not show its help', a{1}{1});
  end
  addpath('$root/tests/install');
  check_installed(pwd);") 2> "$tmp/checkout_steps.err" &
checkout=$!

(cd "$tmp" && HOME=$tmp/toolbox_home octave-cli --norc --no-gui --quiet --eval "
  source('$tmp/toolbox_steps.m');
  addpath('$root/tests/install');
  check_installed('$tmp/toolbox');") 2> "$tmp/toolbox_steps.err" &
toolbox=$!

status=0
wait $checkout || status=$?
toolbox_status=0
wait $toolbox || toolbox_status=$?
warned checkout $status
warned toolbox $toolbox_status
