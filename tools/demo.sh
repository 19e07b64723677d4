#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# The main job: builds the library and takes real data through every module
# from the shell with mexrun: the iris measurements from dissimilarities to
# medoids, trees, fuzzy memberships, robust column statistics and the
# geometry of a cluster plot; a small mixed table with missing values from
# mixdiss to clusters; and a monothetic split of a binary table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc 2>/dev/null || echo 2)

"$root/tools/install_deps.sh" build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMEXLIB_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

run() { "$build/mexrun" "$@"; }
work=$build/demo
rm -rf "$work" && mkdir -p "$work"
cd "$work"

heading() { printf '\n==== %s ====\n\n' "$*"; }
# One number format for everything printed: four decimals, and a line of
# whole numbers only (object numbers, counts, codes) as whole numbers.
numbers() {
  awk '{ whole = 1; for (i = 1; i <= NF; i++) if ($i != int($i)) whole = 0
         for (i = 1; i <= NF; i++) printf "%s%s", (i > 1 ? " " : ""), whole ? $i : sprintf("%.4f", $i); print "" }'
}
# show FILE LABEL: a CSV output on one line.
show() { printf '%-32s %s\n' "$2" "$(paste -sd' ' "$1" | tr ',' ' ' | numbers)"; }
# labelled FILE LABEL1 LABEL2 ...: each value of a one-row CSV output after its own label.
labelled() {
  local file=$1
  shift
  tr ',' '\n' < "$file" | numbers | paste -d'\t' <(printf '%s\n' "$@") - | awk -F'\t' '{ printf "%-32s %s\n", $1 ":", $2 }'
}
# merges ORDER BANNER MERGE: one line a merge step, the two clusters joined
# (object j, or the cluster of an earlier step) and the height at which they
# join: the banner value where the second of them begins in the order.
merges() {
  paste -d' ' <(tr ',' ' ' < "$1") <(tr ',' ' ' < "$2") <(tr ',' ' ' < "$3") | awk '{
    n = (NF + 2) / 4
    for (i = 1; i <= n; i++) { pos[$i] = i; height[i] = $(n + i) }
    for (s = 1; s < n; s++) {
      a = $(2 * n + 2 * s - 1); b = $(2 * n + 2 * s)
      fa = a < 0 ? pos[-a] : first[a]; la = a < 0 ? pos[-a] : last[a]
      fb = b < 0 ? pos[-b] : first[b]; lb = b < 0 ? pos[-b] : last[b]
      first[s] = fa < fb ? fa : fb; last[s] = la > lb ? la : lb
      name = sprintf("%s + %s", (a < 0) ? "object " (-a) : "step " a, (b < 0) ? "object " (-b) : "step " b)
      at = (fa > fb) ? fa : fb
      printf "  step %2d: %-22s height %.4f\n", s, name, height[at] }
  }'
}
# packed CSV-ROW OUT: the leading 0 in front and one value a line, the column the clustering modules take.
packed() { { echo 0; tr ',' '\n' < "$1"; } > "$2"; }

# ---------------------------------------------------------------- data
# iris: 150 flowers, four measurements in cm, species 1..3.
tr -d '\r' < "$root/data/iris.csv" > iris_table.csv
awk -F, 'NR > 1 { print $1 "," $2 "," $3 "," $4 }' iris_table.csv > iris.csv
awk -F, 'NR > 1 { s = ($5 == "setosa") ? 1 : ($5 == "versicolor") ? 2 : 3; print s }' iris_table.csv > species.txt
n=$(wc -l < iris.csv)

heading "Iris: $n flowers, Euclidean dissimilarities (mixdiss, all-numeric mode)"
run --csv d mixdiss "$n" 4 @iris.csv "[0 0 0 0]" "[1 1 1 1]" "[4 4 4 4]" 1 > /dev/null
packed d/out1.csv iris_packed.csv
echo "$(( n * (n - 1) / 2 )) pairs; the first five: $(cut -d, -f1-5 d/out1.csv | tr ',' ' ' | numbers)"

heading "Partitioning around medoids, k = 3 (medoidpart)"
run --csv pam medoidpart "$n" 3 @iris_packed.csv > /dev/null
show pam/out4.csv "medoids:"
labelled pam/out5.csv "objective after BUILD" "objective after SWAP"
show pam/out3.csv "average silhouette width:"
echo "clusters (size, max and mean dissimilarity to the medoid, diameter, separation):"
awk -F, '{ printf "  cluster %d: %3d  %.4f  %.4f  %.4f  %.4f\n", NR, $1, $2, $3, $4, $5 }' pam/out7.csv
echo "isolation of each cluster (0 not isolated; 1 L-cluster: every member nearer to every other"
echo "member than to any object outside; 2 L*-cluster: an L-cluster whose separation exceeds its diameter):"
tr ',' '\n' < pam/out9.csv | awk '{ printf "  cluster %d: %d\n", NR, $1 }'
echo "clusters against species (rows: cluster; columns: setosa, versicolor, virginica):"
tr ',' '\n' < pam/out6.csv | paste -d, - species.txt |
  awk -F, '{ t[$1, $2]++ } END { for (c = 1; c <= 3; c++) printf "  %d: %4d %4d %4d\n", c, t[c,1], t[c,2], t[c,3] }'

heading "Fuzzy partition, k = 3 (fuzzypart)"
# fuzzypart reads the pairs row-wise: (1,2), (1,3), ..., (1,n), (2,3), ...
awk -v n="$n" 'NR == 1 { next } { v[NR] = $1 }
  END { print 0
        for (i = 1; i < n; i++) for (j = i + 1; j <= n; j++) print v[(j - 2) * (j - 1) / 2 + i + 1] }' \
  iris_packed.csv > iris_rowwise.csv
run --csv fz fuzzypart "$n" 3 @iris_rowwise.csv > /dev/null
labelled fz/out2.csv "partition coefficient" "normalised, 0 fuzzy to 1 crisp"
labelled fz/out4.csv "sweeps" "objective"
echo "memberships of flowers 1, 51 and 101:"
awk -F, 'NR == 1 || NR == 51 || NR == 101 { printf "  flower %3d: %.4f %.4f %.4f\n", NR, $1, $2, $3 }' fz/out1.csv
echo "crisp clusters against species:"
tr ',' '\n' < fz/out3.csv | paste -d, - species.txt |
  awk -F, '{ t[$1, $2]++ } END { for (c = 1; c <= 3; c++) printf "  %d: %4d %4d %4d\n", c, t[c,1], t[c,2], t[c,3] }'

heading "Robust column statistics of the four measurements (robscale, robskew)"
run --csv rs robscale @iris.csv > /dev/null
run --csv rk robskew @iris.csv > /dev/null
echo "                          sepal_len sepal_wid petal_len petal_wid"
printf '%-26s' "pairwise-difference scale"; tr ',' '\n' < rs/out1.csv | xargs printf ' %9.4f'; echo
printf '%-26s' "medcouple"; tr ',' '\n' < rk/out1.csv | xargs printf ' %9.4f'; echo

heading "Spanning ellipse of each medoid cluster in the petal plane (ellipsehull)"
echo "(status 0: converged; 1: the pass limit ended the iteration; 2: singular, the points lie on a line)"
tr ',' '\n' < pam/out6.csv > clusters.txt
for c in 1 2 3; do
  paste -d, clusters.txt iris.csv | awk -F, -v c="$c" '$1 == c { print 0 "," $4 "," $5 }' > petal_$c.csv
  run --csv eh$c ellipsehull @petal_$c.csv > /dev/null
  # Centre and shape from the weights: the weighted mean and covariance,
  # scaled by the largest distance so that every point lies inside.
  status=$(cat eh$c/out3.csv)
  paste -d, petal_$c.csv <(tr ',' '\n' < eh$c/out1.csv) <(tr ',' '\n' < eh$c/out2.csv) | awk -F, -v c="$c" -v status="$status" '
    { x[NR] = $2; y[NR] = $3; d[NR] = $4; w[NR] = $5; if ($4 > dmax) dmax = $4; if ($5 > wmax) wmax = $5 }
    END {
      for (i = 1; i <= NR; i++) { mx += w[i] * x[i]; my += w[i] * y[i] }
      for (i = 1; i <= NR; i++) { sxx += w[i] * (x[i] - mx) ^ 2; syy += w[i] * (y[i] - my) ^ 2; sxy += w[i] * (x[i] - mx) * (y[i] - my) }
      tr = sxx + syy; det = sxx * syy - sxy * sxy; disc = sqrt(tr * tr / 4 - det)
      l1 = tr / 2 + disc; l2 = tr / 2 - disc; if (l2 < 0) l2 = 0
      printf "  cluster %d: %3d points, centre (%.4f, %.4f), half-axes %.4f and %.4f, support points:", c, NR, mx, my, sqrt(l1 * dmax), sqrt(l2 * dmax)
      for (i = 1; i <= NR; i++) if (w[i] >= wmax / 20) printf " (%.1f, %.1f)", x[i], y[i]
      printf "; status %d (%s)\n", status, status == 0 ? "converged" : status == 1 ? "pass limit reached" : "singular: points on a line" }'
done

# ------------------------------------------------ twelve flowers, hierarchy
# Four flowers of each species, small enough to print every result.
awk 'NR <= 4 || (NR > 50 && NR <= 54) || (NR > 100 && NR <= 104)' iris.csv > iris12.csv
run --csv d12 mixdiss 12 4 @iris12.csv "[0 0 0 0]" "[1 1 1 1]" "[4 4 4 4]" 1 > /dev/null
packed d12/out1.csv iris12_packed.csv

heading "Twelve flowers (1-4 setosa, 5-8 versicolor, 9-12 virginica): agglomerative nesting, average linkage (hiertree)"
run --csv agnes hiertree 12 @iris12_packed.csv 1 1 > /dev/null
show agnes/out1.csv "order:"
show agnes/out2.csv "banner:"
show agnes/out3.csv "agglomerative coefficient:"
echo "merges, in the order made:"
merges agnes/out1.csv agnes/out2.csv agnes/out4.csv

heading "The same flowers: divisive analysis (hiertree, mode 2)"
run --csv diana hiertree 12 @iris12_packed.csv 1 2 > /dev/null
show diana/out1.csv "order:"
show diana/out2.csv "banner:"
show diana/out3.csv "divisive coefficient:"
echo "the splits read backwards as merges, each at the diameter of the cluster they make:"
merges diana/out1.csv diana/out2.csv diana/out4.csv

heading "Classical-scaling preparation of their dissimilarities (mdsprep, with the additive constant)"
awk -v n=12 'NR == 1 { next } { v[NR] = $1 }
  END { for (i = 1; i <= n; i++) { line = ""
          for (j = 1; j <= n; j++) { s = (i == j) ? 0 : (i > j ? v[(i - 2) * (i - 1) / 2 + j + 1] : v[(j - 2) * (j - 1) / 2 + i + 1])
                                     line = line (j > 1 ? "," : "") s }
          print line } }' iris12_packed.csv > iris12_matrix.csv
run --csv mds mdsprep @iris12_matrix.csv 12 1 > /dev/null
echo "doubly centred matrix, rows 1-4 and columns 1-6 (every row sums to 0):"
awk -F, 'NR <= 4 { printf "  "; for (j = 1; j <= 6; j++) printf " %8.4f", $j; s = 0; for (j = 1; j <= NF; j++) s += $j; printf "   row sum %.4f\n", (s < 5e-5 && s > -5e-5) ? 0 : s }' mds/out1.csv

# --------------------------------------------------- mixed data, missing values
heading "A mixed table with missing values (mixdiss, mixed mode)"
# Sepal length (numeric, -9 missing), species (nominal, 0 missing), wide
# petal and long sepal (binary, 2 missing) for the twelve flowers.
paste -d, iris12.csv <(awk 'NR <= 4 || (NR > 50 && NR <= 54) || (NR > 100 && NR <= 104)' species.txt) |
  awk -F, '{ len = $1; sp = $5; wide = ($4 > 1.0) ? 1 : 0; long = ($1 > 5.8) ? 1 : 0
             if (NR == 3) len = -9; if (NR == 6) sp = 0; if (NR == 10) wide = 2; if (NR == 11) long = 2
             print len "," sp "," wide "," long }' > mixed.csv
echo "sepal length, species, wide petal, long sepal (missing: -9, 0, 2, 2):"
awk -F, '{ printf "  %2d: %5s %3s %3s %3s\n", NR, $1, $2, $3, $4 }' mixed.csv
run --csv mx mixdiss 12 4 @mixed.csv "[-9 0 2 2]" "[-1 -1 1 1]" "[3 2 1 1]" 1 > /dev/null
packed mx/out1.csv mixed_packed.csv
echo "first pairs: $(cut -d, -f1-6 mx/out1.csv | tr ',' ' ' | numbers)"
run --csv mxpam medoidpart 12 3 @mixed_packed.csv > /dev/null
show mxpam/out4.csv "medoids (k = 3):"
show mxpam/out6.csv "clustering:"
show mxpam/out3.csv "average silhouette width:"
run --csv mxagnes hiertree 12 @mixed_packed.csv 1 1 > /dev/null
show mxagnes/out1.csv "hierarchy order:"
show mxagnes/out3.csv "agglomerative coefficient:"

# ---------------------------------------------------------- binary data
heading "Monothetic split of a binary table (binsplit)"
# Each measurement above its median among the twelve flowers, with two values missing (code 2).
awk -F, '{ for (j = 1; j <= 4; j++) v[NR, j] = $j; n = NR }
  END { split("5.3 3.0 3.75 1.15", med, " ")
        for (i = 1; i <= n; i++) { line = ""
          for (j = 1; j <= 4; j++) { b = (v[i, j] > med[j]) ? 1 : 0
                                     if ((i == 2 && j == 2) || (i == 9 && j == 3)) b = 2
                                     line = line (j > 1 ? "," : "") b }
          print line } }' iris12.csv > binary_objects.csv
# binsplit takes variables as rows and objects as columns.
awk -F, '{ for (j = 1; j <= NF; j++) c[j] = c[j] (NR > 1 ? "," : "") $j } END { for (j = 1; j <= 4; j++) print c[j] }' \
  binary_objects.csv > binary.csv
echo "objects (sepal length, sepal width, petal length, petal width above the median; 2 missing):"
awk -F, '{ printf "  %2d: %s %s %s %s\n", NR, $1, $2, $3, $4 }' binary_objects.csv
run --csv mona binsplit 12 4 @binary.csv > /dev/null
show mona/out1.csv "order:"
show mona/out2.csv "splitting variable:"
show mona/out3.csv "separation step:"

heading "Done"
echo "Every output of every call above is in $work as CSV."
