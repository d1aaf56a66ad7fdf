#!/usr/bin/env bash
# The manual pages as man formats them: no warning (a line starting with '.' or "'" is read as a
# request and its text lost) and no line wider than the 80 columns they are formatted for.
set -euo pipefail
failed=0
for page in "$@"; do
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    failed=1
  fi
  wide="$(MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$page" 2>/dev/null | col -b | awk 'length($0) > 80' | head -3)"
  if [ -n "$wide" ]; then
    echo "$page: lines wider than 80 columns: $wide"
    failed=1
  fi
done
exit "$failed"
