#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The tests of the threaded routines built with ThreadSanitizer in
# build-tsan/ (BUILD_DIR to change it). Each entry of `suites` is a test
# binary and the GoogleTest filter of its tests that run the routine on
# several threads; add a line for every threaded routine. Exits non-zero
# on any failure or race report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-tsan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

suites=(
  "host_tests:Parallel*"
  "medoidpart_tests:MedoidpartDifferential.EveryBlockSplit*:MedoidpartDifferential.ThreadCounts*:MedoidpartRoutine.EveryNonFinite*"
  "robscale_tests:RobscaleDifferential.SortValues*:RobscaleDifferential.EveryThreadCount*:RobscaleDifferential.ColumnsOverThreads*:RobscaleGateway.ThreadCount*:RobscaleMemory.*"
  "robskew_tests:RobskewDifferential.EveryThreadCount*:RobskewDifferential.ColumnsOverThreads*:RobskewGateway.ThreadCount*:RobskewMemory.*"
  "hiertree_tests:HiertreeDifferential.EveryThreadCount*:HiertreeDifferential.ThreadCountFromTheEnvironment"
  "mixdiss_tests:MixdissDifferential.*"
  "mdsprep_tests:MdsprepDifferential.ThreadCountFromTheEnvironment:MdsprepDifferential.ZeroSignsAndSpecialValues"
  "ellipsehull_tests:EllipsehullDifferential.EveryPassAndZeroSpread:EllipsehullDifferential.ThreadCountFromTheEnvironment"
  "fuzzypart_tests:FuzzySilhouettes.AgreesWithTheScanPerCluster:FuzzySilhouettes.ThreadCounts*"
  "nearestmedoid_tests:NearestMedoidRoutine.AgreesWithMixdissOnRandomTablesOnEverySplit:NearestMedoidRoutine.ThreadCountFromTheEnvironment"
)

"$root/tools/install_deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEXLIB_WERROR=ON -DMEXLIB_OCTAVE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=()
for suite in "${suites[@]}"; do
  targets+=("${suite%%:*}")
done
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
for suite in "${suites[@]}"; do
  binary=${suite%%:*}
  filter=${suite#*:}
  echo "== $binary ($filter) under ThreadSanitizer"
  "$build/tests/$binary" --gtest_filter="$filter" --gtest_brief=1
done
