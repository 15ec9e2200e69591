#!/usr/bin/env bash
# Runs the fuzz targets for as long as asked, on every core, and prints for
# each its executions per second and the frames it checked.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 seconds, every target)
#   FT_FUZZ_WORKERS=4 scripts/fuzz.sh 3600 play
#
# Targets: play (the game as a player drives it, invariants after every
# frame), operations (every operation and field write), script (the script
# language), values (the runner's value parsing), snapshot (saved games as a
# resumed game reads them), record (game records as replay reads them),
# run_file (simulator run files), links (links.conf), site_settings (the web
# page's links.conf). The readers' targets also print the share of inputs
# they took. New inputs are kept in
# build/fuzz/corpus/TARGET, findings and logs in build/fuzz/findings/TARGET.
# Exits 1 when any target finds something.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ft_install_packages

seconds="${1:-60}"
shift || true
targets=("$@")
all_targets=(play operations script values snapshot record run_file links site_settings)
if [ "${#targets[@]}" -eq 0 ]; then targets=("${all_targets[@]}"); fi
workers="${FT_FUZZ_WORKERS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

root="$PWD"
# The seeds encoded from the scenario scripts, afresh for this build.
fresh="$root/build/fuzz/seeds"
rm -rf "$fresh"
build/fuzz/tests/fuzz/fuzz_inputs seeds "$fresh" tests/scripts/*.ft
found=0
for target in "${targets[@]}"; do
  binary="$root/build/fuzz/tests/fuzz/fuzz_$target"
  if [ ! -x "$binary" ]; then
    echo "no fuzz target named $target (${all_targets[*]})" >&2
    exit 2
  fi
  corpus="$root/build/fuzz/corpus/$target"
  logs="$root/build/fuzz/findings/$target"
  rm -rf "$logs"
  mkdir -p "$corpus" "$logs"
  echo "fuzz_$target: $workers workers for $seconds s"
  (cd "$logs" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "$binary" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -jobs="$workers" -workers="$workers" \
    "$corpus" "$root/tests/fuzz/corpus/$target" $([ -d "$fresh/$target" ] && echo "$fresh/$target") \
    >"$logs/run.log" 2>&1) || true
  # Each worker logs its own totals; add them up.
  cat "$logs"/fuzz-*.log | awk -v target="$target" '
    /^stat::number_of_executed_units:/ { runs += $2 }
    /^stat::average_exec_per_sec:/ { rate += $2 }
    /^frames checked:/ { frames += $3 }
    / accepted: / { split($0, w, " accepted: "); what = w[1]; split(w[2], n, " "); taken += n[1]; given += n[3] }
    END {
      printf "fuzz_%s: %d executions, %d exec/s, %d frames checked", target, runs, rate, frames
      if (given > 0) printf ", %s accepted: %d of %d (%.1f%%)", what, taken, given, 100 * taken / given
      printf "\n"
    }'
  if ls "$logs"/crash-* "$logs"/timeout-* "$logs"/oom-* "$logs"/leak-* >/dev/null 2>&1; then
    echo "fuzz_$target found something: see $logs" >&2
    found=1
  fi
done
exit "$found"
