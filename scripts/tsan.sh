#!/usr/bin/env bash
# Builds the suites that run the program's threads (CTest label "threads")
# with ThreadSanitizer in ./build-tsan, runs them and fails on any report.
# Each process writes its reports to build-tsan/tsan/report.PID; arguments go
# to ctest (e.g. -R webapi).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYTE_SANITIZE=thread >/dev/null
if ! flock -n /tmp/kyte-build.lock true; then
  echo "Another build is running on this machine; waiting for it to finish..." >&2
fi
# Only what the label runs: the program itself and those suites.
flock /tmp/kyte-build.lock cmake --build build-tsan -j"$jobs" --target thread_suites

logs="$PWD/build-tsan/tsan"
rm -rf "$logs"
mkdir -p "$logs"
# Qt, GLib and the other libraries come uninstrumented: what they read and
# write themselves (their own queues, buffers and allocations, ordered by
# locks the checker cannot see) is not checked, only our code is.
# die_after_fork=0: the program starts the voice's processes from a process
# that already runs threads; the child only executes another program.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp ignore_noninstrumented_modules=1 die_after_fork=0 log_path=$logs/report second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
status=0
ctest --test-dir build-tsan -L threads --output-on-failure "$@" || status=$?

shopt -s nullglob
files=("$logs"/report.*)
reports=0
[ ${#files[@]} -gt 0 ] && reports=$(cat "${files[@]}" | grep -c '^WARNING: ThreadSanitizer' || true)
if [ "$reports" -gt 0 ]; then
  echo "ThreadSanitizer: $reports report(s), in:" >&2
  printf '  %s\n' "${files[@]}" >&2
  exit 1
fi
echo "ThreadSanitizer: no reports."
exit "$status"
