#!/usr/bin/env bash
# Times two builds side by side, turn about: bench_frame's benchmarks and
# bench_sim's whole games, each run REPS times (default 5) with the before
# and after binaries interleaved, the machine's load printed before each
# round, and the median CPU time of each benchmark with the after/before
# ratio at the end (below 1: the after build is faster).
#
#   scripts/compare_speed.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [REPS]
#
# (the build directories of the release preset, e.g. build/release).
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 BEFORE_BUILD_DIR AFTER_BUILD_DIR [REPS]" >&2
  exit 2
fi
before="$1" after="$2" reps="${3:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# One line "NAME CPU_TIME UNIT" per benchmark, from the harness's JSON.
rows() {
  awk -F'"' '/"name":/ { name = $4 } /"cpu_time":/ { split($3, v, /[:,]/); cpu = v[2] + 0 }
    /"time_unit":/ { print name, cpu, $4 }'
}
run() {  # build side
  "$1/bench/bench_frame" --benchmark_format=json 2>/dev/null | rows >>"$work/$2.txt"
  "$1/bench/bench_sim" --benchmark_filter=BM_WholeGame --benchmark_format=json 2>/dev/null | rows >>"$work/$2.txt"
}
for ((round = 1; round <= reps; round++)); do
  echo "round $round: load average $(cut -d' ' -f1-3 /proc/loadavg)"
  if ((round % 2)); then
    run "$before" before
    run "$after" after
  else
    run "$after" after
    run "$before" before
  fi
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
  { key = $1; side = FILENAME ~ /before/ ? "before" : "after"
    n[side, key]++; t[side, key, n[side, key]] = $2; unit[key] = $3; keys[key] = 1 }
  function median(side, key,   m, i, j, v, tmp) {
    m = n[side, key]
    for (i = 1; i <= m; i++) v[i] = t[side, key, i]
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  END {
    printf "%-44s %14s %14s %13s\n", "median CPU time", "before", "after", "after/before"
    for (key in keys) {
      b = median("before", key); a = median("after", key)
      printf "%-44s %11.1f %-2s %11.1f %-2s %13.3f\n", key, b, unit[key], a, unit[key], a / b
    }
  }' "$work/before.txt" "$work/after.txt"
