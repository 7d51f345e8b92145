#!/usr/bin/env bash
# Scripts handed to the game from outside: one from a pipe keeps every line, its recording header too; a
# recording the game refuses leaves no temporary documents directory behind.
# Usage: script_sources.sh GAME
set -u
game=$1
t=$(mktemp -d)
writer=
trap '[ -n "$writer" ] && kill $writer 2>/dev/null; rm -rf "$t"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

mkfifo "$t/pipe"
printf '#: seed 4\n#: start-scene terrain\ndump %s/first.json\nframes 2\ndump %s/last.json\n' "$t" "$t" >"$t/script"
timeout 60 sh -c 'cat "$0" >"$1"' "$t/script" "$t/pipe" &
writer=$!
timeout 60 "$game" --headless --script "$t/pipe" --data-dir "$t/docs" >"$t/out" 2>&1 ||
  fail "a script from a pipe did not run to its end: $(cat "$t/out")"
[ -f "$t/first.json" ] || fail "the first line of a script from a pipe was lost"
[ -f "$t/last.json" ] || fail "the last line of a script from a pipe was lost"
grep -q '"scene": *"terrain"' "$t/first.json" || fail "the header of a script from a pipe was not used"

mkdir "$t/tmp"
printf '#: seed 1\n#: file ["../outside.json", "{}"]\nframes 1\n' >"$t/bad.txt"
TMPDIR="$t/tmp" timeout 60 "$game" --headless --script "$t/bad.txt" >"$t/out" 2>&1
rc=$?
[ $rc -eq 2 ] || fail "a refused recording exited $rc, not 2: $(cat "$t/out")"
grep -q "bad name" "$t/out" || fail "a refused recording did not say why: $(cat "$t/out")"
[ -z "$(ls -A "$t/tmp")" ] || fail "a refused recording left $(ls "$t/tmp") behind"
[ ! -e "$t/outside.json" ] || fail "a refused recording wrote outside its directory"
echo "a script from a pipe keeps every line; a refused recording leaves nothing behind"
