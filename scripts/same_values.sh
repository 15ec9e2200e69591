#!/usr/bin/env bash
# Plays the same seeded games on two builds of fruit-trails-cli and checks
# that every readable value is the same, byte for byte, at many points of
# each: after each press that starts a spin, part-way through the spin, and
# back at idle, for every player and many seeds; then the saved games of
# tests/data loaded and played on. For a change that must move nothing in the
# game (a refactoring, a faster build): build before and after side by side
# and run
#
#   scripts/same_values.sh BEFORE/fruit-trails-cli AFTER/fruit-trails-cli [SEEDS]
#
# It prints how many dumps and lines it compared; it exits 1 at the first
# run whose output differs, showing the first lines that differ.
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 BEFORE_CLI AFTER_CLI [SEEDS]" >&2
  exit 2
fi
before="$1" after="$2" seeds="${3:-12}"
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One script: the player, then rounds of a spin started, a spin part-way,
# and the machine back at rest, each followed by a dump.
write_game() {  # player seed file
  {
    echo "seed $2"
    if [[ $1 == demo ]]; then echo "player demo"; else echo "player $1 $2"; fi
    echo "dump"
    for ((round = 0; round < 40; round++)); do
      echo "play Spinning"
      echo "dump"
      echo "frames $((7 + (round * 13 + $2) % 61))"
      echo "dump"
      echo "play Idle"
      echo "dump"
    done
  } >"$3"
}

# A saved game, loaded and played on.
write_load() {  # snapshot file
  {
    echo "load $1"
    echo "dump"
    for ((round = 0; round < 10; round++)); do
      echo "play Spinning"
      echo "dump"
      echo "play Idle"
      echo "dump"
    done
  } >"$2"
}

runs=0 dumps=0 lines=0
compare() {  # script
  local name
  name="$(basename "$1" .ft)"
  # A run may end in a failed `play` (its status and message are compared too).
  "$before" script "$1" >"$work/$name.before" 2>&1 || echo "status $?" >>"$work/$name.before"
  "$after" script "$1" >"$work/$name.after" 2>&1 || echo "status $?" >>"$work/$name.after"
  if ! cmp -s "$work/$name.before" "$work/$name.after"; then
    echo "$name: the two builds differ" >&2
    diff "$work/$name.before" "$work/$name.after" | head -20 >&2
    exit 1
  fi
  runs=$((runs + 1))
  dumps=$((dumps + $(grep -c '^dump' "$1")))
  lines=$((lines + $(wc -l <"$work/$name.after")))
}

for player in demo random sensible cautious; do
  for ((seed = 1; seed <= seeds; seed++)); do
    write_game "$player" "$seed" "$work/game_${player}_$seed.ft"
    compare "$work/game_${player}_$seed.ft"
  done
done
for snapshot in "$here"/tests/data/*.txt; do
  write_load "$snapshot" "$work/load_$(basename "$snapshot" .txt).ft"
  compare "$work/load_$(basename "$snapshot" .txt).ft"
done
echo "the same values in both builds: $runs runs, $dumps dumps, $lines lines"
