#!/usr/bin/env bash
# scripts/run's start, as the README starts it, from a folder of the user's
# own, with the program stood in for by a script that notes the folder it
# runs in: what the script says, which folders it takes for the demo's files
# and for the user's settings, and what it refuses before it starts anything.
#
#   run_script_start_test.sh TOP IIO_EMULATOR DEMO_SETUP LATE_LOG_PRELOAD
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/fake_top.sh" "$1" "$2" "$3"
late_log=$4

stand_in <<'PROGRAM'
#!/bin/sh
pwd > "$PROGRAM_LOG/folder"
echo "$XDG_CONFIG_HOME" > "$PROGRAM_LOG/config"
PROGRAM

export HOME=$work/home PROGRAM_LOG=$work
unset XDG_DATA_HOME XDG_CONFIG_HOME
script=$fake/scripts/run
caller=$work/caller
mkdir -p "$HOME" "$caller"
demo_folder="$HOME/.local/share/Velcor Systems/Velcor Halvery Demo"

# Runs `env ARGS...` (scripts/run with its environment) in the caller's
# folder: sets status and keeps what it writes in $work/output and $work/errors.
start() {
  rm -f "$work/folder"
  status=0
  (cd "$caller" && env "$@") > "$work/output" 2> "$work/errors" || status=$?
}
ran_in() {
  [ -e "$work/folder" ] && [ "$(cat "$work/folder")" = "$1" ]
}

# A --board without an address, empty or blanks only, is a usage error:
# refused before the demo starts.
for address in "" "  	 "; do
  start bash "$script" --board "$address"
  [ "$status" -eq 2 ] || fail "--board '$address': exit status $status, not 2"
  grep -qF -- "--board needs the board's address" "$work/errors" \
    || fail "--board '$address' does not say that the address is missing: $(cat "$work/errors")"
  [ ! -e "$work/folder" ] && [ ! -s "$work/output" ] || fail "--board '$address' started the demo"
done

# The emulator's log can come a moment after the emulator is started (here
# it is held back in the script's shell): the wait for the emulator says
# nothing of that, and a start without a fault writes no error at all.
start LD_PRELOAD="$late_log" bash "$script"
[ "$status" -eq 0 ] && ran_in "$demo_folder" || fail "with the log late, the demo did not run: $(cat "$work/errors")"
[ ! -s "$work/errors" ] || fail "with the log late, scripts/run wrote errors: $(cat "$work/errors")"
grep -q "^Board emulator: Serving" "$work/output" || fail "with the log late, the emulator was not waited for"

# A relative TMPDIR still gives the program an absolute settings folder of
# the demo's own: a relative one the program would ignore for the user's.
mkdir -p "$fake/tmp"
start TMPDIR=tmp bash "$script"
[ "$status" -eq 0 ] && ran_in "$demo_folder" || fail "with a relative TMPDIR, the demo did not run: $(cat "$work/errors")"
[[ $(cat "$work/config") == /* ]] || fail "with a relative TMPDIR, the demo's settings folder is $(cat "$work/config")"

# A relative XDG_DATA_HOME is ignored: the demo folder is the default one,
# and nothing is made in the caller's folder.
start XDG_DATA_HOME=data bash "$script"
[ "$status" -eq 0 ] && ran_in "$demo_folder" \
  || fail "with a relative XDG_DATA_HOME, the program ran in $(cat "$work/folder" 2>/dev/null): $(cat "$work/errors")"
[ -z "$(ls -A "$caller")" ] || fail "with a relative XDG_DATA_HOME, scripts/run made $(ls -A "$caller") in the caller's folder"

# So is a relative XDG_CONFIG_HOME, as the program ignores it: with --board,
# the start-up settings the script reads are those in ~/.config.
settings="$HOME/.config/Velcor Systems/Velcor Halvery"
mkdir -p "$settings"
echo 'IP address = "192.168.2.1"' > "$settings/Velcor Halvery Startup Settings.config"
start XDG_CONFIG_HOME=config bash "$script" --board 192.168.2.1
[ "$status" -eq 0 ] && ran_in "$caller" || fail "--board did not run the program: $(cat "$work/errors")"
! grep -q "do not name the board" "$work/output" \
  || fail "with a relative XDG_CONFIG_HOME, scripts/run did not read the start-up settings in ~/.config"

# Without HOME, the demo folder and the user's settings have no default
# folder: the script says so, and starts nothing. An absolute XDG_DATA_HOME
# does without it.
for args in "" "--board 192.168.2.1"; do
  # shellcheck disable=SC2086
  start -u HOME bash "$script" $args
  [ "$status" -ne 0 ] || fail "without HOME, scripts/run $args went on"
  grep -q "^scripts/run: HOME is not set; it names the folder where " "$work/errors" \
    || fail "without HOME, scripts/run $args does not say what is missing: $(cat "$work/errors")"
  [ ! -e "$work/folder" ] || fail "without HOME, scripts/run $args started the program"
done
start -u HOME XDG_DATA_HOME="$work/data" bash "$script"
[ "$status" -eq 0 ] && ran_in "$work/data/Velcor Systems/Velcor Halvery Demo" \
  || fail "without HOME, the demo did not run in the absolute XDG_DATA_HOME: $(cat "$work/errors")"
echo "PASS"
