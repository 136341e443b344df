#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, ASan+UBSan, in build-fuzz/) and
# runs them.
#
#   scripts/fuzz.sh SECONDS [TARGET...]   each target (default: all) for SECONDS, from
#                                          its checked-in seeds and the corpus it grew
#                                          before (build-fuzz/corpus/TARGET)
#   scripts/fuzz.sh --ci [RUNS]           each target for a fixed number of inputs
#                                          (default 10000) from its seeds alone, with a
#                                          fixed random seed, without address
#                                          randomisation: the same inputs every time
#
# Prints one line per target, "TARGET passed|failed ...", and exits non-zero when any
# failed. A failing input is kept in build-fuzz/artifacts/; once the fault is fixed, it
# belongs in the target's seeds (tests/fuzz/corpus/TARGET) as its regression input.
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

FUZZ_BUILD="${FUZZ_BUILD:-$REPO_ROOT/build-fuzz}"  # another folder for a second build
SEEDS="$REPO_ROOT/tests/fuzz/corpus"

usage() {
  echo "usage: $0 SECONDS [TARGET...] | $0 --ci [RUNS]" >&2
  exit 2
}

MODE=timed
if [ "${1:-}" = "--ci" ]; then
  MODE=ci
  RUNS="${2:-10000}"
  [[ "$RUNS" =~ ^[0-9]+$ ]] || usage
  shift $(($# > 1 ? 2 : 1))
else
  SECONDS_EACH="${1:-}"
  [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || usage
  shift
fi

say "fuzz: build ($FUZZ_BUILD)"
if ! cmake -S "$REPO_ROOT/tests/fuzz" -B "$FUZZ_BUILD" -DCMAKE_CXX_COMPILER=clang++ >/dev/null ||
  ! cmake --build "$FUZZ_BUILD" -j2; then
  echo "fuzz build failed" >&2
  echo "build failed"
  exit 1
fi

TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for program in "$FUZZ_BUILD"/bin/*_fuzz; do TARGETS+=("$(basename "$program" _fuzz)"); done
fi

# The same inputs every CI run need the same mutations: with address randomisation the
# comparison-guided mutations take other values (pointers among them), and rereading
# the corpus folder each second brings in inputs by time; CI runs without all three.
LAUNCHER=()
if [ "$MODE" = ci ]; then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    LAUNCHER=(setarch "$(uname -m)" -R)
  else
    say "fuzz: address randomisation cannot be turned off here; the inputs may differ between runs"
  fi
fi

mkdir -p "$FUZZ_BUILD/artifacts" "$FUZZ_BUILD/logs"
FAILED=0
for target in "${TARGETS[@]}"; do
  program="$FUZZ_BUILD/bin/${target}_fuzz"
  log="$FUZZ_BUILD/logs/$MODE-$target.log"  # a CI run beside a timed one keeps both logs
  if [ ! -x "$program" ] || [ ! -d "$SEEDS/$target" ]; then
    echo "$target failed (no such target, or no seeds in tests/fuzz/corpus/$target)"
    FAILED=$((FAILED + 1))
    continue
  fi
  # New inputs go to the first folder: a scratch one in CI (the seeds stay as they
  # are), the target's growing corpus otherwise.
  if [ "$MODE" = ci ]; then
    work="$(mktemp -d)"
    # Comparison-guided mutations take their values from what the code compared,
    # pointers included, which differ from run to run with address randomisation.
    # An input takes milliseconds; the limit only catches a hang, never a busy machine.
    options=(-runs="$RUNS" -seed=1 -use_cmp=0 -use_memmem=0 -reload=0 -timeout=600)
  else
    work="$FUZZ_BUILD/corpus/$target"
    mkdir -p "$work"
    options=(-max_total_time="$SECONDS_EACH" -timeout=60)
  fi
  say "fuzz: $target"
  "${LAUNCHER[@]}" "$program" "$work" "$SEEDS/$target" "${options[@]}" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$FUZZ_BUILD/artifacts/$target-" >"$log" 2>&1
  rc=$?
  [ "$MODE" = ci ] && rm -rf "$work"
  runs="$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -n1)"
  if [ "$rc" -eq 0 ]; then
    echo "$target passed (${runs:-?} inputs; $(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n1))"
  else
    FAILED=$((FAILED + 1))
    echo "$target failed (exit $rc, ${runs:-?} inputs; log $log)"
    grep -E 'property failed|ERROR: |SUMMARY: |artifact_prefix|Test unit written' "$log" | head -n 5 | sed 's/^/  /'
  fi
done
[ "$FAILED" -eq 0 ]
