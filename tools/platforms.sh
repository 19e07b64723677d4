#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The same bits on every platform: builds the library with other compilers,
# C++ libraries and target machines, runs the tests there, and compares the
# case set (every module's worked examples and a few hundred generated calls
# full of ties, fuzz/caseset_main.cpp) with the native g++ build's, output
# by output.
#
#   tools/platforms.sh [threads] [portable] [clang] [arm64] [windows]   (default: all)
#
#   threads   the native build's case set with MEXCLUSTER_THREADS = 1, 2, 3, 8
#   portable  g++ with the compiler hints of common/compiler.hpp switched off
#             (MEXCLUSTER_PORTABLE, the path MSVC takes): tests and case set
#   clang     clang++ with libc++ (the macOS tool chain's library): tests, case set
#   arm64     aarch64 g++ cross build run under qemu-user: tests, case set
#   windows   MinGW-w64 g++ cross build: modules (.mexw64 exporting only
#             mexFunction), embedded host, mexrun.exe; under wine the unit and
#             gateway tests and the case set
#
# NATIVE_BUILD (default build/) is the native g++ build the others are
# compared with; it is configured and built when missing. Build folders go
# under PLATFORM_BUILDS (default build-platforms/). SKIP_INSTALL=1 leaves
# out the dependency check (tools/test.sh has made it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${NATIVE_BUILD:-$root/build}
builds=${PLATFORM_BUILDS:-$root/build-platforms}
jobs=$(nproc 2>/dev/null || echo 2)
generated=${CASESET_GENERATED:-300}
modules=(medoidpart medoiddata medoidswap hiertree fuzzypart fuzzypartexp binsplit mixdiss nearestmedoid robscale robskew ellipsehull mdsprep pairdist singletree nearestdist clustersums)
what=("$@")
((${#what[@]})) || what=(threads portable clang arm64 windows)
failures=0

[[ ${SKIP_INSTALL:-0} == 1 ]] || "$root/tools/install_deps.sh" platforms >/dev/null

log() { echo "== platforms: $*"; }
fail() {
  echo "** platforms: $*" >&2
  failures=$((failures + 1))
}

# configure_and_build DIR CMAKE_ARG... : a quiet configure and build; the
# log is shown when either fails.
configure_and_build() {
  local dir=$1
  shift
  mkdir -p "$dir"
  if ! { cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMEXLIB_WERROR=ON -DMEXLIB_OCTAVE_TESTS=OFF "$@" &&
    cmake --build "$dir" -j"$jobs"; } >"$dir/build.log" 2>&1; then
    tail -40 "$dir/build.log" >&2
    return 1
  fi
}

# caseset DIR OUT [RUNNER...] : every module's case set from build DIR into
# OUT/NAME.txt, each program started through RUNNER (an emulator) if given.
caseset() {
  local dir=$1 out=$2
  shift 2
  mkdir -p "$out"
  local m exe
  for m in "${modules[@]}"; do
    exe="$dir/fuzz/caseset_$m"
    [[ -e $exe ]] || exe="$dir/bin/caseset_$m.exe"
    "$@" "$exe" --generated "$generated" "$root/fuzz/corpus/$m" >"$out/$m.txt" ||
      fail "$out: the case set of $m did not run to its end"
  done
}

# compare OUT LABEL : OUT's case set against the native one.
compare() {
  local out=$1 label=$2 m cases
  for m in "${modules[@]}"; do
    if ! cmp -s "$builds/native-caseset/$m.txt" "$out/$m.txt"; then
      fail "$label: $m differs from the native build:"
      diff "$builds/native-caseset/$m.txt" "$out/$m.txt" | head -6 >&2
    fi
  done
  cases=$(cat "$out"/*.txt | wc -l)
  log "$label: $cases cases compared"
}

mkdir -p "$builds"
if [[ ! -x $native/fuzz/caseset_medoidpart ]]; then
  log "native g++ build"
  configure_and_build "$native" -DMEXLIB_TESTS=ON
fi
MEXCLUSTER_THREADS=1 caseset "$native" "$builds/native-caseset"

for w in "${what[@]}"; do
  case $w in
  threads)
    for t in 2 3 8; do
      MEXCLUSTER_THREADS=$t caseset "$native" "$builds/threads-$t"
      compare "$builds/threads-$t" "$t threads"
    done
    ;;
  portable)
    log "g++ without compiler hints"
    configure_and_build "$builds/portable" -DMEXLIB_TESTS=ON -DCMAKE_CXX_FLAGS=-DMEXCLUSTER_PORTABLE
    ctest --test-dir "$builds/portable" -j"$jobs" --output-on-failure >"$builds/portable/test.log" 2>&1 ||
      { tail -30 "$builds/portable/test.log" >&2; fail "portable: tests failed"; }
    caseset "$builds/portable" "$builds/portable-caseset"
    compare "$builds/portable-caseset" "portable"
    ;;
  clang)
    log "clang++ with libc++"
    configure_and_build "$builds/clang-libc++" -DMEXLIB_TESTS=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
      -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++ -DCMAKE_MODULE_LINKER_FLAGS=-stdlib=libc++ \
      -DMEXLIB_GTEST_SOURCE=/usr/src/googletest
    ctest --test-dir "$builds/clang-libc++" -j"$jobs" --output-on-failure >"$builds/clang-libc++/test.log" 2>&1 ||
      { tail -30 "$builds/clang-libc++/test.log" >&2; fail "clang: tests failed"; }
    caseset "$builds/clang-libc++" "$builds/clang-caseset"
    compare "$builds/clang-caseset" "clang++/libc++"
    ;;
  arm64)
    log "aarch64 cross build under qemu-user"
    configure_and_build "$builds/arm64" -DMEXLIB_TESTS=ON \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DMEXLIB_GTEST_SOURCE=/usr/src/googletest \
      -DMEXLIB_TEST_TIMEOUT=1800 -DMEXLIB_TEST_DISCOVERY_TIMEOUT=300
    # qemu-user runs one program; the tests that start mexrun as a second
    # program need the kernel's binfmt hook, which a CI machine may lack.
    ctest --test-dir "$builds/arm64" -j"$jobs" --output-on-failure -E '^Mexrun(ExitCodes|Loading)[.]' \
      >"$builds/arm64/test.log" 2>&1 ||
      { tail -30 "$builds/arm64/test.log" >&2; fail "arm64: tests failed under qemu"; }
    caseset "$builds/arm64" "$builds/arm64-caseset" qemu-aarch64 -L /usr/aarch64-linux-gnu
    compare "$builds/arm64-caseset" "arm64 (qemu)"
    ;;
  windows)
    log "MinGW-w64 cross build"
    # With wine the unit and gateway tests are built too (their discovery
    # runs the test programs, under wine); without it the modules, the host,
    # mexrun and the case-set programs are built.
    export WINEDEBUG=-all WINEPREFIX=$builds/wineprefix
    if command -v wine >/dev/null 2>&1; then
      windows_tests=(-DMEXLIB_TESTS=ON -DMEXLIB_GTEST_SOURCE=/usr/src/googletest
        -DMEXLIB_TEST_TIMEOUT=1800 -DMEXLIB_TEST_DISCOVERY_TIMEOUT=300)
    else
      windows_tests=(-DMEXLIB_TESTS=OFF -DMEXLIB_CASESET=ON)
    fi
    configure_and_build "$builds/windows" "${windows_tests[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake"
    for m in "${modules[@]}"; do
      table=$(x86_64-w64-mingw32-objdump -p "$builds/windows/modules/$m.mexw64" |
        sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
      exports=$(grep -cE '^\s*\[ *[0-9]+\] ' <<<"$table" || true)
      named=$(grep -cE '^\s*\[ *[0-9]+\] mexFunction$' <<<"$table" || true)
      [[ $exports == 1 && $named == 1 ]] || fail "windows: $m.mexw64 exports $exports symbols, not mexFunction alone"
    done
    if command -v wine >/dev/null 2>&1; then
      ctest --test-dir "$builds/windows" -j"$jobs" --output-on-failure >"$builds/windows/test.log" 2>&1 ||
        { tail -30 "$builds/windows/test.log" >&2; fail "windows: tests failed under wine"; }
      caseset "$builds/windows" "$builds/windows-caseset" wine
      sed -i 's/\r$//' "$builds/windows-caseset"/*.txt
      compare "$builds/windows-caseset" "windows (wine)"
    else
      log "windows: built; no wine here to run it"
    fi
    ;;
  *)
    echo "unknown platform: $w" >&2
    exit 2
    ;;
  esac
done

if ((failures)); then
  echo "platforms: $failures failures" >&2
  exit 1
fi
log "every platform gave the native bits"
