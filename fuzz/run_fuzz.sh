#!/usr/bin/env bash
# ./run fuzz [RUNS]: builds the libFuzzer targets with clang and runs each for RUNS inputs (default ten
# million), at most five at a time, one core each. Corpora start from the game's real files (data/*.csv,
# tests/scenarios/*.txt and *.save, fuzz/seeds/) and the earlier findings (tests/fuzz_cases/); they grow in
# build/fuzz/corpus/. A finding is written to build/fuzz/findings/<target>/; copy it into
# tests/fuzz_cases/<target>/ once the parser is fixed. Prints runs, time, execs/s and findings per target.
#   FUZZ_JOBS=N       fuzz processes at once, counting any of this build already running (default 5)
#   FUZZ_SECONDS=S    each process also stops after S seconds (a time budget; the table shows the runs made)
#   FUZZ_ONLY="a b:1" only these targets, or parts of a target shared by several processes, in this order
#                     (the others' last results stay in the table)
# fuzz/run_fuzz.sh --report prints the table of the last runs without running anything.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
REPORT_ONLY=0
[ "${1:-}" = "--report" ] && { REPORT_ONLY=1; shift; }
RUNS=${1:-10000000}
JOBS=${FUZZ_JOBS:-5}
OUT=$ROOT/build/fuzz

if [ $REPORT_ONLY -eq 0 ]; then
need=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

cmake -S "$ROOT" -B "$OUT" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
      -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_WERROR=OFF >/dev/null
cmake --build "$OUT" -j "$JOBS" 2>&1 | grep -E "error|Error" || true

fi

targets=()
for f in fuzz/*_fuzz.cpp; do
  n=$(basename "$f" _fuzz.cpp)
  if [ -n "${FUZZ_ONLY:-}" ] && [[ " $FUZZ_ONLY " != *" $n "* ]] && [[ " $FUZZ_ONLY " != *" $n:"* ]]; then continue; fi
  [ $REPORT_ONLY -eq 1 ] || [ -x "$OUT/fuzz/${n}_fuzz" ] || { echo "$n: not built" >&2; exit 1; }
  targets+=("$n")
done

seed() {  # target corpus-dir: the real files the target reads
  local n=$1 dir=$2
  case "$n" in
    # The rows of every table without its header (the target puts each table's header in front); the first
    # rows only, since the reader's paths show in a few rows and short inputs run many times faster.
    csv) for t in data/*.csv; do sed -n 2,16p "$t" >"$dir/$(basename "$t")"; done ;;
    planes_table) cp data/planes.csv "$dir/" ;;
    stages_table) cp data/stages.csv "$dir/" ;;
    enemies_table) cp data/enemies.csv "$dir/" ;;
    weapons_table) cp data/weapons.csv "$dir/" ;;
    tasks_table) cp data/tasks.csv "$dir/" ;;
    tips_table) cp data/tips.csv "$dir/" ;;
    save_text|save_load) cp tests/scenarios/*.save fuzz/seeds/save_load/* "$dir/" ;;
    script) cp tests/scenarios/*.txt "$dir/" ;;
  esac
  [ -d "fuzz/seeds/$n" ] && cp fuzz/seeds/"$n"/* "$dir/"
  [ -d "tests/fuzz_cases/$n" ] && cp tests/fuzz_cases/"$n"/* "$dir/"
  return 0
}

dict() {
  case "$1" in
    save_text|save_load) echo "-dict=$ROOT/fuzz/dicts/save.dict" ;;
    csv|*_table) echo "-dict=$ROOT/fuzz/dicts/csv.dict" ;;
    script|options|service_settings) echo "-dict=$ROOT/fuzz/dicts/$1.dict" ;;
  esac
}

# The slow targets' runs are shared by several processes on one corpus (each reloads what the others
# found), so that all targets end at about the same time.
parts() {
  case "$1" in
    service_settings) echo 6 ;;
    save_load) echo 10 ;;
    csv|save_text) echo 4 ;;
    stages_table) echo 3 ;;
    planes_table|tips_table) echo 2 ;;
    *) echo 1 ;;
  esac
}

run_part() {  # target part count
  local n=$1 part=$2 count=$3 corpus=$OUT/corpus/$1 found=$OUT/findings/$1 log=$OUT/logs/$1.$2.log
  # Inputs a little longer than the short seed tables: longer ones run many times slower and reach no more.
  local max=4096
  case "$n" in stages_table | planes_table) max=3072 ;; csv | *_table) max=2048 ;; esac
  local runs=$(( (RUNS + count - 1) / count ))
  echo "start $(date +%s)" >"$log.time"
  "$OUT/fuzz/${n}_fuzz" "$corpus" -runs="$runs" -seed=$((part + 1)) -max_len=$max -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$found/" -max_total_time="${FUZZ_SECONDS:-0}" $(dict "$n") >"$log" 2>&1 || true
  echo "end $(date +%s)" >>"$log.time"
}
# Starts the next part whenever fewer than JOBS fuzz processes of this build run.
running() { pgrep -f "^$OUT/fuzz/[a-z_]+_fuzz " | wc -l; }

if [ $REPORT_ONLY -eq 0 ]; then
  mkdir -p "$OUT/logs"
  tasks=()
  for n in "${targets[@]}"; do
    mkdir -p "$OUT/corpus/$n" "$OUT/findings/$n"
    seed "$n" "$OUT/corpus/$n"
    [ -z "${FUZZ_ONLY:-}" ] && rm -f "$OUT/findings/$n"/*
    k=$(parts "$n")
    for ((i = 0; i < k; i++)); do
      if [ -z "${FUZZ_ONLY:-}" ] || [[ " $FUZZ_ONLY " == *" $n "* ]] || [[ " $FUZZ_ONLY " == *" $n:$i "* ]]; then
        rm -f "$OUT/logs/$n.$i".*
        tasks+=("$n $i $k")
      fi
    done
  done
  echo "Fuzzing ${#targets[@]} targets, $RUNS runs each, $JOBS processes at a time (logs in $OUT/logs/)"
  if [ -n "${FUZZ_ONLY:-}" ]; then
    # In the order asked for.
    ordered=()
    for w in $FUZZ_ONLY; do
      for t in "${tasks[@]}"; do
        set -- $t
        { [ "$w" = "$1" ] || [ "$w" = "$1:$2" ]; } && ordered+=("$t")
      done
    done
    tasks=("${ordered[@]}")
  else
    # The slow targets first, so that the short ones fill the gaps at the end.
    mapfile -t tasks < <(printf '%s\n' "${tasks[@]}" | sort -k3,3nr -s)
  fi
  for t in "${tasks[@]}"; do
    while [ "$(running)" -ge "$JOBS" ]; do sleep 2; done
    # shellcheck disable=SC2086
    run_part $t &
    sleep 1  # lets the process show up before the next count
  done
  wait
fi

printf '%-18s %12s %9s %9s %16s %9s\n' target runs processes seconds "execs/s/process" findings
bad=0
for n in "${targets[@]}"; do
  runs=0 rate=0 k=0 first= last=
  compgen -G "$OUT/logs/$n.*.log" >/dev/null || continue
  for log in "$OUT/logs/$n".*.log; do
    r=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
    e=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
    if [ -z "$r" ]; then  # still running (or stopped): its last status line
      last_line=$(grep -aoE '^#[0-9]+.*exec/s: [0-9]+' "$log" | tail -1 || true)
      r=$(echo "$last_line" | grep -oE '^#[0-9]+' | tr -d '#')
      e=$(echo "$last_line" | grep -oE '[0-9]+$')
      r=${r:-0} e=${e:-0}
    fi
    runs=$((runs + r)) rate=$((rate + e)) k=$((k + 1))
    # The process's own time, from libFuzzer's last line ("Done N runs in S second(s)").
    d=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE 'in [0-9]+' | grep -oE '[0-9]+' || true)
    a=$(awk '/^start/ {print $2}' "$log.time")
    b=$((a + ${d:-$(($(date +%s) - a))}))
    { [ -z "$first" ] || [ "$a" -lt "$first" ]; } && first=$a
    { [ -z "$last" ] || [ "${b:-0}" -gt "$last" ]; } && last=${b:-0}
  done
  findings=$( (find "$OUT/findings/$n" -type f 2>/dev/null || true) | wc -l)
  printf '%-18s %12s %9s %9s %16s %9s\n' "$n" "$runs" "$k" "$((last - first))" "$((rate / k))" "$findings"
  [ "$findings" -gt 0 ] && bad=1
done
if [ $bad -ne 0 ]; then
  echo "Findings are in $OUT/findings/; each log in $OUT/logs/ tells what broke."
  exit 1
fi
