#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Makes the Octave package mexcluster-VERSION.tar.gz in OUTDIR (default: the
# current folder), for `pkg install`: DESCRIPTION, COPYING, INDEX, the
# analysis layer, the demo, the data it reads (inst/data) and the modules'
# help files under inst/, and the module sources under src/ with a Makefile
# that builds them with the installing Octave's own mex (through
# build_modules). post_install.m then
# puts each help file beside its module, so that `help NAME` finds it.
# VERSION is the one of project(... VERSION ...) in CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
outdir=$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)

version=$(sed -n 's/^project(mexcluster VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package.sh: no project(mexcluster VERSION ...) in CMakeLists.txt" >&2; exit 1; }
date=$(git -C "$root" log -1 --format=%cs 2>/dev/null || date -u +%F)
name=mexcluster-$version

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
pkg=$stage/$name
mkdir -p "$pkg/inst" "$pkg/src/matlab/private"

# The modules, in the order of CMakeLists.txt, and the folders of their
# sources (plain word lists: macOS still ships bash 3, without mapfile).
modules=$(sed -n 's/^add_mex_module(\([A-Za-z0-9_]*\).*/\1/p' "$root/CMakeLists.txt")
folders=$(sed -n 's/^add_mex_module([A-Za-z0-9_]*[[:space:]]*\(.*\))/\1/p' "$root/CMakeLists.txt" |
  tr -s ' \t' '\n\n' | xargs -n1 dirname | sort -u)
module_words=" $(echo $modules) "

cat > "$pkg/DESCRIPTION" << EOF
Name: mexcluster
Version: $version
Date: $date
Author: The mexcluster developers
Maintainer: The mexcluster developers
Title: Cluster analysis and robust statistics in MEX modules
Description: Compiled modules for cluster analysis and robust statistics
 (partitioning around medoids and assignment to the nearest medoid,
 hierarchical, fuzzy and monothetic clustering, dissimilarities of mixed
 data, robust scale and skewness, spanning ellipsoids, classical scaling),
 with results exactly as each method defines them, and an analysis layer
 (+mexcluster) over them.
License: BSD-3-Clause
Depends: octave (>= 7.1.0)
EOF
cp "$root/LICENSE" "$pkg/COPYING"

{
  echo "mexcluster >> Cluster analysis and robust statistics"
  echo "Modules"
  printf ' %s\n' $modules
  if [[ -d $root/matlab/+mexcluster ]]; then
    echo "Analysis layer"
    for f in "$root"/matlab/+mexcluster/*.m; do
      if [[ -e $f && $(basename "$f") != Contents.m ]]; then echo " mexcluster.$(basename "$f" .m)"; fi
    done
  fi
  echo "Demos"
  for f in "$root"/matlab/*.m; do
    base=$(basename "$f" .m)
    [[ $base == build_modules || $module_words == *" $base "* ]] || echo " $base"
  done
} > "$pkg/INDEX"

# inst/: every .m of matlab/ but the build script, and the analysis layer.
for f in "$root"/matlab/*.m; do
  [[ $(basename "$f") == build_modules.m ]] || cp "$f" "$pkg/inst/"
done
[[ -d $root/matlab/+mexcluster ]] && cp -R "$root/matlab/+mexcluster" "$pkg/inst/"
# The data the demo reads, with its note, installed beside the demo.
mkdir -p "$pkg/inst/data"
cp "$root/data/iris.csv" "$root/data/README.md" "$pkg/inst/data/"

# src/: the build script, the module list it reads and the sources.
cp "$root/CMakeLists.txt" "$pkg/src/"
cp "$root/matlab/build_modules.m" "$pkg/src/matlab/"
cp "$root"/matlab/private/*.m "$pkg/src/matlab/private/"
for d in common $folders; do
  mkdir -p "$pkg/src/$d"
  find "$root/$d" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -exec cp {} "$pkg/src/$d/" \;
done
{
  cat << 'EOF'
# SPDX-License-Identifier: BSD-3-Clause
# Built by pkg install: every module, with the installing Octave's own mex,
# one build_modules call a module, so that make's jobs (pkg install runs
# make with one a core) compile them side by side.
OCTAVE ?= octave-cli
EOF
  echo "MODULES =" $modules
  cat << 'EOF'

all: $(MODULES:%=%.mex)

%.mex:
	"$(OCTAVE)" --no-gui --norc --quiet --eval "addpath('matlab'); build_modules('.', '$*');"

clean:
	rm -f *.mex
EOF
} > "$pkg/src/Makefile"
cat > "$pkg/post_install.m" << 'EOF'
function post_install(desc)
% Copies each module's help file into the folder of its compiled module, so
% that help NAME shows it: Octave reads a module's help from a .m file of
% the same name in the module's own folder.

% SPDX-License-Identifier: BSD-3-Clause

for module = glob(fullfile(desc.archprefix, '*', ['*.' mexext()]))'
  [folder, name] = fileparts(module{1});
  help_file = fullfile(desc.dir, [name '.m']);
  if exist(help_file, 'file')
    copyfile(help_file, folder);
  end
end
end
EOF

tar -C "$stage" -czf "$outdir/$name.tar.gz" "$name"
echo "$outdir/$name.tar.gz"
