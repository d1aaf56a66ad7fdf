#!/usr/bin/env bash
# scripts/test in a copy of the repository whose stage scripts, builds and ctest are stand-ins
# that pass or fail as told: every stage runs and reports whatever the others do, a stage on the
# suite's build is skipped with the reason when that build failed, the window captures run
# alone at the end, the last line counts the stages, the exit status follows, stages can be
# named and listed, the builds and test runs share the budget of jobs, and Ctrl+C ends it all.
#   testCommandTest.sh SOURCE_DIRECTORY
set -euo pipefail
source="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "test command: $*"; exit 1; }

repository="$work/repository"
mkdir -p "$repository/scripts/lib" "$repository/tests/scripts" "$work/tools"
cp "$source/scripts/test" "$repository/scripts/test"
cp "$source/scripts/lib/jobs.bash" "$repository/scripts/lib/jobs.bash"
calls="$work/calls"
# Each stand-in notes its call and its end, and fails when its name is in FAIL; the ARM one
# takes a while, as the stages side by side do.
stand_in() {  # PATH NAME
  cat >"$1" <<EOF
#!/usr/bin/env bash
echo "$2 \$*" >>"$calls"
echo "output of $2"
[ "$2" = cross-test ] && sleep "\${ARM_TAKES:-2}"
echo "$2 ended" >>"$calls"
case " \${FAIL:-} " in *" $2 "*) echo "$2 found a fault"; exit 1 ;; esac
exit 0
EOF
  chmod +x "$1"
}
for name in setup fuzz valgrind-demo cross-test web package; do
  stand_in "$repository/scripts/$name" "$name"
done
stand_in "$repository/tests/scripts/packageTest.sh" packageTest
# The build notes whether it shares the jobserver (MAKEFLAGS, and no -j of its own).
cat >"$repository/scripts/build" <<EOF
#!/usr/bin/env bash
case " \${MAKEFLAGS:-} " in *" --jobserver-auth="*) shared=shared ;; *) shared=own ;; esac
echo "build \$1 \$shared" >>"$calls"
case " \${FAIL:-} " in *" \$1 "*) echo "error: \$1 broke"; exit 1 ;; esac
mkdir -p "\$1"
EOF
# ctest notes its slots; the suite's run fails with a named test when told.
cat >"$work/tools/ctest" <<EOF
#!/usr/bin/env bash
echo "ctest \$* slots=\${CTEST_PARALLEL_LEVEL:-none}" >>"$calls"
if [ "\$2" = build-test ] && [ "\$4" = -LE ] && [[ " \${FAIL:-} " = *" suite-tests "* ]]; then
  printf 'The following tests FAILED:\n\t 12 - engine.someCheck (Failed)\nErrors while running CTest\n'
  exit 8
fi
EOF
chmod +x "$repository/scripts/build" "$work/tools/ctest"

run() {  # EXPECTED_STATUS ARGUMENTS...: the output into $work/out, the calls into $calls
  local expected="$1" status=0
  shift
  rm -f "$calls"
  touch "$calls"
  (cd "$repository" && PATH="$work/tools:$PATH" scripts/test "$@" >"$work/out" 2>&1) || status=$?
  [ "$status" -eq "$expected" ] || { cat "$work/out"; fail "scripts/test $* exits with $status, not $expected"; }
}
last_line() { tail -n 1 "$work/out"; }
stage_line() { grep -E "^$1 +(passed|failed|skipped) " "$work/out" || fail "no line for the stage $1"; }
called() { grep -q "^$1" "$calls"; }

# Everything passes: a line per stage, the window last, the verdict alone on the last line.
run 0 -j 3
[ "$(last_line)" = "8 passed, 0 failed" ] || fail "the last line is '$(last_line)'"
for stage in suite fuzz valgrind arm web sanitize package window; do
  case "$(stage_line $stage)" in *" passed "*"build-logs/$stage.log") ;; *) fail "$stage: $(stage_line $stage)" ;; esac
done
[ "$(grep -E '^[a-z]+ +passed ' "$work/out" | tail -n 1 | cut -d' ' -f1)" = window ] &&
  [ "$(grep -n -- "-L load-sensitive" "$calls" | head -n 1 | cut -d: -f1)" -gt \
    "$(grep -n "^cross-test ended" "$calls" | cut -d: -f1)" ] &&
  [ "$(grep -c -- "-L load-sensitive" "$calls")" -eq 2 ] ||
  fail "the window captures do not run once, after every other stage"
grep -q "^ctest --test-dir build-test --output-on-failure -LE load-sensitive" "$calls" ||
  fail "the suite does not leave out the load-sensitive tests"
grep -q "^ctest --test-dir build-test --output-on-failure -L load-sensitive" "$calls" &&
  grep -q "^ctest --test-dir build-sanitize --output-on-failure -L load-sensitive" "$calls" ||
  fail "the window stage does not run the load-sensitive tests of both builds"
! grep "^ctest --test-dir build-sanitize" "$calls" | grep -qv -- "-LE [^ ]*script" ||
  fail "the sanitizers' build runs the scripts' tests again"
# The shared budget: every build on the jobserver, every test run on 2 or 3 of the 3 jobs.
! grep "^build " "$calls" | grep -qv " shared$" || fail "a build does not share the jobserver"
! grep "^ctest .*-LE" "$calls" | grep -v -- "-L load-sensitive" | grep -qvE "slots=[23]$" ||
  fail "a test run takes no slots of the budget"
[ "$(cat "$repository/build-logs/fuzz.log")" = "output of fuzz" ] || fail "the fuzz stage's log is not its output"
listed="$(cd "$repository" && scripts/test --list)"
grep -qE "^fuzz +0m0[0-9]s passed " <<<"$listed" || fail "--list does not show how long the fuzz stage took last"

# A failing stage does not stop the others; its failing tests and the end of its log show.
FAIL="fuzz suite-tests" run 1
[ "$(last_line)" = "6 passed, 2 failed" ] || fail "with two failing stages the last line is '$(last_line)'"
case "$(stage_line fuzz)" in *" failed "*) ;; *) fail "fuzz: $(stage_line fuzz)" ;; esac
grep -q "fuzz found a fault" "$work/out" || fail "the end of the failing stage's log is not shown"
grep -q "12 - engine.someCheck (Failed)" "$work/out" || fail "the failing test is not named"
called "packageTest" || fail "the stages after a failing one did not run"

# The suite's build fails: the stages on it are skipped, with the reason, and counted as failed.
FAIL=build-test run 1
[ "$(last_line)" = "4 passed, 4 failed" ] || fail "with the suite's build broken the last line is '$(last_line)'"
for stage in valgrind web window; do
  case "$(stage_line $stage)" in *" skipped "*) ;; *) fail "$stage: $(stage_line $stage)" ;; esac
  grep -qE "^  $stage .*skipped: the suite's build \(build-test\) failed" "$work/out" ||
    fail "$stage gives no reason for its skip"
done
! called valgrind-demo && ! called "web --test" || fail "a stage on the broken build ran"
# The browser's build needs nothing of the suite's: it does not wait for it.
called "web --engine" || fail "the browser's engine waits for the suite's build"
grep -q "error: build-test broke" "$work/out" || fail "the build's error is not shown"

# Named stages only; an unknown one runs nothing.
run 0 fuzz arm
[ "$(last_line)" = "2 passed, 0 failed" ] || fail "two named stages end with '$(last_line)'"
[ "$(grep -v "^setup\| ended$" "$calls" | cut -d' ' -f1 | sort -u | tr '\n' ' ')" = "cross-test fuzz " ] ||
  fail "named stages ran: $(cut -d' ' -f1 "$calls" | sort -u | tr '\n' ' ')"
grep -qx "setup fuzz arm" "$calls" || fail "scripts/setup is not given the named stages"
run 2 fuzz nonsense
[ ! -s "$calls" ] || fail "an unknown stage's run started: $(cat "$calls")"
# Ctrl+C (SIGINT to the whole process group, as a terminal sends it) or a SIGTERM to the
# command alone, as CI stops a run, ends it within a second, and with it every stage's processes.
ARM_TAKES=30 python3 - "$repository" <<'PY' || fail "stopping does not end the run and its stages"
import os, signal, subprocess, sys, time
for stop in (lambda run: os.killpg(run.pid, signal.SIGINT), lambda run: run.terminate()):
    run = subprocess.Popen(["scripts/test", "arm"], cwd=sys.argv[1], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, start_new_session=True)
    def left():
        # The processes of the run's session that have not ended. One that has ended but that
        # no parent has collected yet (state Z, a defunct entry) holds nothing any more: when
        # its parent ended first, it waits for the machine's first process, which may be slow.
        listed = subprocess.run(["ps", "-e", "-o", "sid=,stat=,args="], capture_output=True,
                                text=True).stdout
        return [" ".join(fields[2:]) for fields in (line.split() for line in listed.splitlines())
                if fields[0] == str(run.pid) and not fields[1].startswith("Z")]
    deadline = time.time() + 10
    while "sleep 30" not in left() and time.time() < deadline:
        time.sleep(0.1)
    # The command and every process of its stages are gone within a second of the signal: the
    # command waits for its stages, and their own children end by the signal as it reaches them.
    stopped = time.time()
    stop(run)
    run.wait(timeout=1)
    while left() and time.time() < stopped + 1:
        time.sleep(0.05)
    if run.returncode == 0 or left():
        print("exit status %s; still running: %s" % (run.returncode, left()), file=sys.stderr)
        sys.exit(1)
PY
echo "test command: every stage reports, skips say why, the verdict counts stages, stages can be named"
