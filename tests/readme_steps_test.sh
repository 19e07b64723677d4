#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The README's "From data to clusters" steps, run as written from a folder
# laid out like the checkout (build/ the build under test): they must run to
# their end, print the clustering and leave that folder as it was.
#   tests/readme_steps_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
ln -s "$build_dir" "$here/build"
awk '/^### From data to clusters/ { on = 1 } on && /^```sh$/ { block = 1; next } block && /^```$/ { exit } block' \
  "$source_dir/README.md" >"$here/steps.sh"
[[ -s $here/steps.sh ]] || { echo "no steps found in README.md" >&2; exit 1; }
before=$(ls -A "$here")
out=$(cd "$here" && bash -e steps.sh 2>&1) || { echo "$out" >&2; echo "the README steps failed" >&2; exit 1; }
grep -q '^out6 clustering (1x6 int32) =' <<<"$out" || { echo "$out" >&2; echo "no clustering printed" >&2; exit 1; }
grep -q '^out4 merge (1x10 int32) =' <<<"$out" || { echo "$out" >&2; echo "no merge list printed" >&2; exit 1; }
after=$(ls -A "$here")
[[ $before == "$after" ]] || { echo "the steps wrote into the folder they ran from: $after" >&2; exit 1; }
