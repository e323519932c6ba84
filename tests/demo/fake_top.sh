# shellcheck shell=bash
# Set-up shared by the tests of scripts/run, sourced with the test's first
# three arguments: TOP IIO_EMULATOR DEMO_SETUP.
#
# Makes $work, a temporary folder removed at exit, and in it $fake, a copy of
# the repository's top as far as scripts/run needs it: the script itself, a
# set-up and a build with nothing left to do (the cmake on PATH does
# nothing), the real emulator and demo_setup. The test writes the program's
# stand-in with stand_in.
top=$1 emulator=$2 demo_setup=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

fake=$work/top
mkdir -p "$fake/scripts" "$fake/build/tools" "$fake/build/app" "$work/bin"
cp "$top/scripts/run" "$fake/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$fake/scripts/setup-deps"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
chmod +x "$fake/scripts/setup-deps" "$work/bin/cmake"
touch "$fake/build/CMakeCache.txt"
ln -s "$emulator" "$fake/build/tools/iio_emulator"
ln -s "$demo_setup" "$fake/build/tools/demo_setup"
export PATH="$work/bin:$PATH"

# The program: the script on standard input.
stand_in() {
  cat > "$fake/build/app/velcor-halvery"
  chmod +x "$fake/build/app/velcor-halvery"
}
