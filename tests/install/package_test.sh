#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# package_test.sh ROOT MEXRUN: makes the Octave package of the checkout ROOT,
# checks its contents and that CMakeLists.txt, DESCRIPTION and MEXRUN
# --version give one version, then installs it with pkg install into a
# fresh prefix (nothing outside a temporary folder is touched: the package
# lists, the prefixes and HOME all live there), loads it and checks help and
# a call of every module and of the analysis layer, then runs the demo from
# the installed package (with the data the package ships) in another folder.
set -euo pipefail
root=$1
mexrun=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

tarball=$("$root/tools/package.sh" "$tmp/dist")
version=$(sed -n 's/^project(mexcluster VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ $tarball == "$tmp/dist/mexcluster-$version.tar.gz" && -f $tarball ]] || fail "no mexcluster-$version.tar.gz: $tarball"
[[ $("$mexrun" --version) == "mexrun (mexcluster) $version" ]] || fail "mexrun --version: $("$mexrun" --version)"
grep -q "pkg install mexcluster-$version.tar.gz" "$root/README.md" || fail "README.md does not install mexcluster-$version.tar.gz"

tar -C "$tmp" -xzf "$tarball"
pkg=$tmp/mexcluster-$version
grep -qx "Version: $version" "$pkg/DESCRIPTION" || fail "DESCRIPTION has no Version: $version"
for field in Name Date Author Maintainer Title Description License Depends; do
  grep -q "^$field: ." "$pkg/DESCRIPTION" || fail "DESCRIPTION has no $field"
done
cmp -s "$root/LICENSE" "$pkg/COPYING" || fail "COPYING is not LICENSE"
[[ -f $pkg/INDEX && -f $pkg/src/Makefile && -f $pkg/post_install.m ]] || fail "no INDEX, src/Makefile or post_install.m"
for module in $(sed -n 's/^add_mex_module(\([A-Za-z0-9_]*\).*/\1/p' "$root/CMakeLists.txt"); do
  cmp -s "$root/matlab/$module.m" "$pkg/inst/$module.m" || fail "inst/$module.m is not the help file"
  grep -qx " $module" "$pkg/INDEX" || fail "INDEX does not list $module"
done
if [[ -d $root/matlab/+mexcluster ]]; then
  diff -r "$root/matlab/+mexcluster" "$pkg/inst/+mexcluster" >/dev/null || fail "inst/+mexcluster differs from the analysis layer"
fi
cmp -s "$root/data/iris.csv" "$pkg/inst/data/iris.csv" || fail "inst/data/iris.csv is not the demo's data"

mkdir -p "$tmp/home"
cd "$tmp"
HOME=$tmp/home octave-cli --norc --no-gui --quiet --eval "
  pkg prefix '$tmp/share' '$tmp/lib';
  pkg local_list '$tmp/local_list';
  pkg global_list '$tmp/global_list';
  pkg install -local '$tarball';
  pkg load mexcluster;
  addpath('$root/tests/install');
  check_installed('$root');
  demo = which('cluster_plot_demo');
  assert(strncmp(demo, '$tmp/share', numel('$tmp/share')), 'the demo runs from %s', demo);
  warning('off', 'Octave:gnuplot-graphics');
  demo_folder = '$tmp/demo';
  mkdir(demo_folder);
  cluster_plot_demo;
  for name = {'iris_tree', 'iris_banner', 'iris_silhouette', 'iris_cluster_plot'}
    info = dir(fullfile(demo_folder, [name{1} '.png']));
    assert(numel(info) == 1 && info.bytes > 10000, 'the installed demo drew no %s.png', name{1});
  end
  fprintf('installed demo: the four plots of the iris data\n');"
