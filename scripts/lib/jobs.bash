# Sourced by the scripts: how many jobs their builds and test runs take at once.
#   JOBS=N in the environment, or -j N, -jN, --jobs N or --jobs=N as the script's first argument
#   (taken off its arguments); by default every core there is.
# Sets and exports JOBS, and sets build_jobs to the option that `cmake --build` takes: under
# scripts/test every build shares one budget of jobs through make's jobserver (MAKEFLAGS), which
# a -j of its own would leave, so there it is empty.
case "${1:-}" in
  -j | --jobs) JOBS="${2:-}"; shift; [ $# -gt 0 ] && shift ;;
  -j?*) JOBS="${1#-j}"; shift ;;
  --jobs=*) JOBS="${1#--jobs=}"; shift ;;
esac
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
  echo "${0##*/}: JOBS (or -j) takes a whole number of jobs from 1 up, not '$JOBS'" >&2
  exit 2
fi
export JOBS
build_jobs=(-j "$JOBS")
case " ${MAKEFLAGS:-} " in *" --jobserver-auth="*) build_jobs=() ;; esac

# Runs a command that runs tests side by side, telling it how many through CTEST_PARALLEL_LEVEL
# (ctest reads it where no -j is given). Under scripts/test the count is taken from the shared
# budget: half of JOBS at least, waiting for them, and whatever more is free at that moment, up
# to JOBS; they go back when the command ends. One command takes its share at a time, so that
# two half-served ones never wait on each other.
in_slots() {
  local fd="${SABLEWIND_SLOTS_FD:-}"
  if [ -z "$fd" ] || [[ " ${MAKEFLAGS:-} " != *" --jobserver-auth="* ]]; then
    CTEST_PARALLEL_LEVEL="$JOBS" "$@"
    return
  fi
  local least=$(((JOBS + 1) / 2)) taken=0 token status=0
  # make sets the pipe non-blocking, for every process that shares it: an empty pipe answers
  # at once, and the wait is a retry.
  {
    flock 8
    while [ "$taken" -lt "$least" ]; do
      if read -r -N 1 -u "$fd" token 2>/dev/null; then taken=$((taken + 1)); else sleep 0.05; fi
    done
    while [ "$taken" -lt "$JOBS" ] && read -r -N 1 -t 0.01 -u "$fd" token 2>/dev/null; do
      taken=$((taken + 1))
    done
  } 8>>"$SABLEWIND_SLOTS_LOCK"
  echo "running on $taken of the $JOBS jobs"
  CTEST_PARALLEL_LEVEL="$taken" "$@" || status=$?
  printf '%*s' "$taken" '' | tr ' ' '+' >&"$fd"
  return "$status"
}

# Waits until fewer than JOBS of the script's own background jobs run, so that a script that
# starts its runs side by side starts at most JOBS at once.
wait_for_a_free_job() {
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 0.1; done
}
