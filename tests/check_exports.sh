#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
# Fails unless mexFunction is the only function or object a module exports.
set -eu
module=$1
exports=$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtDdBbRrVvWw]$/ {print $3}' | sort -u)
if [ "$exports" != "mexFunction" ]; then
  echo "unexpected exports in $module:"
  echo "$exports"
  exit 1
fi
# The creation calls are the _700 entry points.
undefined=$(nm -D --undefined-only "$module" | awk '{print $2}')
for name in $undefined; do
  case $name in
    mxCreateDoubleMatrix|mxCreateNumericArray) echo "imports $name instead of its _700 entry"; exit 1 ;;
  esac
done
echo "ok: $module exports only mexFunction"
