#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The tests of the threaded routines built with ThreadSanitizer in
# build-tsan/ (BUILD_DIR to change it). Each entry of `suites` is a test
# binary and the GoogleTest filter of its tests that run the routine on
# several threads; add a line for every threaded routine. Every pattern of
# a filter must select a test (a renamed test must not drop out unseen).
# The suites run side by side, JOBS at a time (default: the cores), each
# into its own log, shown in the order of the list. Exits non-zero on any
# failure, race report or pattern that selects nothing. SKIP_INSTALL=1
# leaves out the dependency check (tools/test.sh has made it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-tsan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

suites=(
  "host_tests:Parallel*"
  "medoidpart_tests:MedoidpartDifferential.EveryBlockSplit*:MedoidpartDifferential.ThreadCounts*:MedoidpartRoutine.EveryNonFinite*"
  "robscale_tests:RobscaleDifferential.SortValues*:Robscale/ColumnEstimatorThreads/*:Robscale/ColumnEstimatorGateway/*.ThreadCount*:RobscaleMemory.*"
  "robskew_tests:Robskew/ColumnEstimatorThreads/*:Robskew/ColumnEstimatorGateway/*.ThreadCount*:RobskewMemory.*"
  "hiertree_tests:HiertreeDifferential.EveryThreadCount*:HiertreeDifferential.BuildHierarchyPassesItsThreadCountOn"
  "mixdiss_tests:MixdissDifferential.*"
  "mdsprep_tests:MdsprepDifferential.ThreadCountsGiveTheSameBits:MdsprepDifferential.ZeroSignsAndSpecialValues"
  "ellipsehull_tests:EllipsehullDifferential.EveryPassAndZeroSpread:EllipsehullDifferential.ThreadCountsGiveTheSameBits"
  "fuzzypart_tests:FuzzySilhouettes.AgreesWithTheScanPerCluster:FuzzySilhouettes.ThreadCounts*"
  "fuzzypartexp_tests:FuzzyExponentDifferential.ThreadCountsOfTheSilhouettes"
  "nearestmedoid_tests:NearestMedoidRoutine.AgreesWithMixdissOnRandomTablesOnEverySplit:NearestMedoidRoutine.ThreadCountsGiveTheSameAssignment"
  "pairdist_tests:PairdistDifferential.ThreadCountLeavesTheBits:PairdistDifferential.LongRowsAndRunsOfPartners"
  "singletree_tests:SingleLinkageFromData.BlocksOfSingleObjects*:SingleLinkageFromData.MatchesPackedPathOnLargeTiedData*"
  "medoiddata_tests:MedoidsFromData.MoreObjectsThanOneTileAndThreadCounts:MedoidsFromData.ScanInBlocks*"
  "clustersums_tests:ClusterSumsFromData.MoreObjectsThanOneTileAndThreadCounts"
  "nearestdist_tests:NearestDistRoutine.ThreadCountsGiveTheSameAssignment:NearestDistRoutine.EveryMetricHasPairdistsBitsOnTheUnionOfRows"
)

[[ ${SKIP_INSTALL:-0} == 1 ]] || "$root/tools/install_deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEXLIB_WERROR=ON -DMEXLIB_OCTAVE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=()
for suite in "${suites[@]}"; do
  targets+=("${suite%%:*}")
done
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

# Every pattern of every filter selects at least one test.
unselected=0
for suite in "${suites[@]}"; do
  binary=${suite%%:*}
  IFS=: read -r -a patterns <<<"${suite#*:}"
  for pattern in "${patterns[@]}"; do
    listed=$("$build/tests/$binary" --gtest_list_tests --gtest_filter="$pattern") || listed=
    if ! grep -q '^  ' <<<"$listed"; then
      echo "** tsan: $binary: the pattern $pattern selects no test" >&2
      unselected=$((unselected + 1))
    fi
  done
done

export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
logs=$build/tsan-logs
mkdir -p "$logs"
pids=()
for i in "${!suites[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
  binary=${suites[$i]%%:*}
  "$build/tests/$binary" --gtest_filter="${suites[$i]#*:}" --gtest_brief=1 >"$logs/$i.log" 2>&1 &
  pids[i]=$!
done
status=0
for i in "${!suites[@]}"; do
  echo "== ${suites[$i]%%:*} (${suites[$i]#*:}) under ThreadSanitizer"
  wait "${pids[$i]}" || status=1
  cat "$logs/$i.log"
done
((unselected == 0)) || status=1
exit $status
