#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the search speed of two builds of korvane-tools on the bench. The
# builds take turns, run after run, so that a change in the machine's load
# falls on both alike; their node totals must agree, since a speed change that
# alters the tree compares nothing.
# Usage: tools/compare-builds.sh <korvane-tools A> <korvane-tools B> [runs] [depth]
set -u

if [ $# -lt 2 ] || [ $# -gt 4 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 <korvane-tools A> <korvane-tools B> [runs] [depth]" >&2
    exit 2
fi
a=$1 b=$2 runs=${3:-5} depth=${4:-}
case $runs in '' | *[!0-9]* | 0)
    echo "$0: runs must be a positive whole number" >&2
    exit 2
    ;;
esac

# Prints "<nodes> <milliseconds>" from the bench's last line.
bench() {
    "$1" bench $depth | awk '$1 == "bench" && $2 == "nodes" { print $3, $5 }'
}

times_a='' times_b='' nodes_a='' nodes_b=''
i=1
while [ "$i" -le "$runs" ]; do
    for build in a b; do
        if [ $build = a ]; then result=$(bench "$a"); else result=$(bench "$b"); fi
        if [ -z "$result" ]; then
            echo "$0: build $build printed no bench line" >&2
            exit 1
        fi
        set -- $result
        if [ $build = a ]; then
            nodes_a=$1 times_a="$times_a $2"
        else
            nodes_b=$1 times_b="$times_b $2"
        fi
        printf 'run %2d  %s  nodes %s  time %6s ms\n' "$i" "$build" "$1" "$2"
    done
    if [ "$nodes_a" != "$nodes_b" ]; then
        echo "node totals differ: A $nodes_a, B $nodes_b; the builds search different trees" >&2
        exit 1
    fi
    i=$((i + 1))
done

median() {
    printf '%s\n' $1 | sort -n | awk '{ v[NR] = $1 } END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# The fastest run is the one least disturbed by other work on the machine.
fastest() { printf '%s\n' $1 | sort -n | head -n 1; }
# The ratio of each run's two neighbouring timings: the machine's load drifts
# slowly, so a pair shares most of it.
pair_ratios() {
    awk -v a="$times_a" -v b="$times_b" 'BEGIN {
        n = split(a, ta, " "); split(b, tb, " ")
        for (i = 1; i <= n; i++) printf "%.4f\n", (tb[i] > 0 ? ta[i] / tb[i] : 0) }'
}
ma=$(median "$times_a") mb=$(median "$times_b")
fa=$(fastest "$times_a") fb=$(fastest "$times_b")
mp=$(median "$(pair_ratios)")
echo "nodes $nodes_a (equal)"
awk -v ma="$ma" -v mb="$mb" -v fa="$fa" -v fb="$fb" -v mp="$mp" 'BEGIN {
    printf "median  A %6s ms  B %6s ms  ratio %.3f\n", ma, mb, (mb > 0 ? ma / mb : 0)
    printf "fastest A %6s ms  B %6s ms  ratio %.3f\n", fa, fb, (fb > 0 ? fa / fb : 0)
    printf "median of the runs'"'"' own ratios      %.3f\n", mp
    print "ratio = time A / time B: above 1 when B is faster" }'
