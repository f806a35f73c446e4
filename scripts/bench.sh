#!/bin/sh
# Builds the release and runs every benchmark; each prints its figures beside their references
# measured in the same run. Every figure line (FIGURE <name> <value> <unit> REF <value> <what> AIM
# <aim>, see bench/figure.h) is shown with its ratio to the reference, and a table at the end sets
# every figure against its aim.
#
# usage: sh scripts/bench.sh [name-filter]   (runs only the benchmarks whose name contains the filter)
set -e
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT INT TERM

# Reads one benchmark's output: prints it, with each figure line turned into a readable one, and
# appends the figures to the summary. Two benchmarks print their figures only as text; their lines
# are read by shape, unless they print figure lines of their own.
figures() {
  awk -v bench="$1" -v summary="$summary" '
    function num(s) { return s + 0 }
    function verdict(value, ref, aim,    kind, op, bound, x, rest) {
      if (aim == "-") return "-"
      kind = aim; sub(/[<>=].*$/, "", kind)
      rest = substr(aim, length(kind) + 1)
      op = rest; sub(/[^<>=].*$/, "", op)
      bound = num(substr(rest, length(op) + 1))
      if (kind == "value") x = value
      else if (ref == "-") return "?"
      else if (kind == "ratio") { if (num(ref) == 0) return "?"; x = value / num(ref) }
      else if (kind == "diff") x = value - num(ref)
      else return "?"
      if (op == "<") ok = x < bound
      else if (op == "<=") ok = x <= bound
      else if (op == "==") ok = x == bound
      else if (op == ">") ok = x > bound
      else if (op == ">=") ok = x >= bound
      else return "?"
      return ok ? "met" : "NOT MET"
    }
    function show(name, value, unit, ref, what, aim,    ratio, v) {
      ratio = (ref == "-" || num(ref) == 0) ? "-" : sprintf("%.3g", value / num(ref))
      v = verdict(value, ref, aim)
      printf "   -> %s: %s %s | reference %s %s | ratio %s | aim %s: %s\n", name, value, unit, ref, what, ratio, aim, v
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", bench, name, value, unit, ref, what, ratio, aim, v >> summary
      fflush()
    }
    $1 == "FIGURE" && $5 == "REF" && $8 == "AIM" { own = 1; show($2, $3, $4, $6, $7, $9); next }
    $1 == "EXIT" && NF == 2 { status = $2; next }
    { print; fflush() }
    bench == "bench_skinlook" && /^both skins read/ {
      v = $NF; sub(/ms$/, "", v); if (v == "") v = $(NF - 1)
      pending[++n] = "skinlook_read_both_skins\t" num(v) "\tms\t10\taim\tvalue<10"
    }
    bench == "bench_skinlook" && /^main window paint: skinned median/ {
      pending[++n] = "skinlook_paint_skinned\t" num($6) "\tms\t" num($10) "\tplain_paint\tratio<=1.5"
    }
    bench == "bench_frame" && /^frame drag step, headless:/ {
      pending[++n] = "drag_step_headless\t" num($6) "\tus\t1000\taim\tvalue<1000"
    }
    bench == "bench_frame" && /^frame drag step, X11:/ {
      pending[++n] = "drag_step_x11\t" num($6) "\tus\t1000\taim\tvalue<1000"
    }
    END {
      if (!own) for (i = 1; i <= n; ++i) { split(pending[i], f, "\t"); show(f[1], f[2], f[3], f[4], f[5], f[6]) }
      if (status != 0) printf "%s\t(failed: exit %s)\t-\t-\t-\t-\t-\t-\tNOT MET\n", bench, status >> summary
    }'
}

for b in $(find build/release/bench -type f -name 'bench_*' -perm -u+x | sort); do
  case "${b##*/}" in *"${1:-}"*) ;; *) continue ;; esac
  echo "== ${b##*/}"
  { "$b" 2>&1 && echo "EXIT 0" || echo "EXIT $?"; } | figures "${b##*/}"
done

echo
echo "== summary: every figure against its aim (ratio = value / reference)"
awk -F '\t' '
  { row[NR] = $0; for (i = 1; i <= 9; ++i) if (length($i) > w[i]) w[i] = length($i) }
  END {
    split("benchmark figure value unit reference what ratio aim verdict", h, " ")
    for (i = 1; i <= 9; ++i) if (length(h[i]) > w[i]) w[i] = length(h[i])
    for (i = 1; i <= 9; ++i) printf "%-*s%s", w[i], h[i], i < 9 ? "  " : "\n"
    for (r = 1; r <= NR; ++r) { split(row[r], f, "\t"); for (i = 1; i <= 9; ++i) printf "%-*s%s", w[i], f[i], i < 9 ? "  " : "\n" }
    for (r = 1; r <= NR; ++r) { split(row[r], f, "\t"); if (f[9] == "met") met++; else if (f[9] == "NOT MET") miss++ }
    printf "\n%d figures: %d met, %d not met, %d without an aim\n", NR, met, miss, NR - met - miss
  }' "$summary"
