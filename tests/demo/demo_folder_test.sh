#!/usr/bin/env bash
# scripts/run without a board, as the README starts it, with the program
# stood in for by a script that saves what a user would save in the demo.
# What the user saves stays in the demo folder after the demo ends, runs
# after runs; the demo's own start-up settings are temporary; the user's own
# settings folder is never touched.
#
#   demo_folder_test.sh TOP IIO_EMULATOR DEMO_SETUP
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/fake_top.sh" "$@"

stand_in <<'PROGRAM'
#!/bin/sh
# Notes where it ran and with which settings, then saves as a user would:
# an image, a settings file and the details of an error, into the folder
# the file dialogs open in, its working folder.
set -e
pwd > "$PROGRAM_LOG/folder"
echo "$XDG_CONFIG_HOME" > "$PROGRAM_LOG/config"
test -s "$XDG_CONFIG_HOME/Velcor Systems/Velcor Halvery/Velcor Halvery Startup Settings.config"
test -s Baseband/AD9361_2Msps.ftr
echo "image $RUN_NUMBER" > "Saved image $RUN_NUMBER.png"
echo "settings $RUN_NUMBER" > "My settings.config"
echo "details $RUN_NUMBER" > "Error Details $RUN_NUMBER.txt"
PROGRAM

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/user-config PROGRAM_LOG=$work
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
demo_folder="$XDG_DATA_HOME/Velcor Systems/Velcor Halvery Demo"

for run in 1 2; do
  RUN_NUMBER=$run bash "$fake/scripts/run" > "$work/output" 2>&1 \
    || { cat "$work/output" >&2; fail "run $run: scripts/run failed"; }
  [ "$(cat "$work/folder")" = "$demo_folder" ] || fail "run $run: the program ran in $(cat "$work/folder")"
  grep -qF "$demo_folder" "$work/output" || fail "run $run: the script does not say where the files go"
  config=$(cat "$work/config")
  [ ! -e "$config" ] || fail "run $run: the demo's temporary settings folder $config is left behind"
done

for run in 1 2; do
  [ "$(cat "$demo_folder/Saved image $run.png")" = "image $run" ] || fail "the image of run $run is gone"
  [ "$(cat "$demo_folder/Error Details $run.txt")" = "details $run" ] || fail "the error details of run $run are gone"
done
[ "$(cat "$demo_folder/My settings.config")" = "settings 2" ] || fail "the saved settings are gone"
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "the user's settings folder was written"
echo "PASS"
