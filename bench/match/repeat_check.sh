#!/bin/sh
# Plays one seed twice and another once with match_run: the two runs of one seed must print the
# same lines apart from the wall-clock figures, and the other seed another match.
# Usage: repeat_check.sh <match_run> <seed> <other seed>
set -eu
run=$1 seed=$2 other=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run keeps its profile under the temporary directory: a private one, so runs elsewhere
# with the same seed never share it.
play() {
    TMPDIR=$work "$run" "$1" >"$work/raw" 2>/dev/null || { echo "match_run $1 failed"; cat "$work/raw"; exit 1; }
    grep -q '^result ' "$work/raw" || { echo "match_run $1 printed no result"; cat "$work/raw"; exit 1; }
    sed -e 's/ wall_s=[^ ]*//' -e 's/ us_per_fighter_step=[^ ]*//' "$work/raw" >"$work/$2"
}
play "$seed" a
play "$seed" b
play "$other" c
if ! cmp -s "$work/a" "$work/b"; then
    echo "seed $seed played two different matches:"
    diff "$work/a" "$work/b" || true
    exit 1
fi
if cmp -s "$work/a" "$work/c"; then
    echo "seeds $seed and $other played the same match"
    exit 1
fi
grep '^result ' "$work/a"
grep '^result ' "$work/c"
