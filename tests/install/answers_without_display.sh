#!/usr/bin/env bash
# Runs the program given as the first argument with --help and --version where no window
# system can be reached: each answers on standard output, in the locale's language for
# the help, exits 0 and leaves nothing behind in the home folder. An answer that cannot
# be written is an error.
set -euo pipefail
program="$1"
command -v "$program" >/dev/null || [ -x "$program" ] || { echo "FAIL: no program at $program"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home"
passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok: $1"; }
bad() { failed=$((failed + 1)); echo "FAIL: $1"; }

# No display, no Wayland, no platform chosen: the application object would abort.
answer() {
  local lang="$1"
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" TMPDIR="$scratch/home" \
    LANG="$lang" "$program" "$@"
}

name=$(basename "$program")
for request in "--help C.UTF-8 Usage: $name [FOLDER | FILE]" \
  "--help ja_JP.UTF-8 使い方: $name [フォルダ | ファイル]" \
  "--version C.UTF-8 Pelmaris V"; do
  read -r argument lang expected <<<"$request"
  status=0
  answer "$lang" "$argument" >"$scratch/out" 2>"$scratch/err" || status=$?
  first=$(head -n 1 "$scratch/out")
  if [ "$status" -eq 0 ] && [[ "$first" == "$expected"* ]] && [ ! -s "$scratch/err" ]; then
    ok "$argument in $lang: $first"
  else
    bad "$argument in $lang: status $status, first line '$first'"; cat "$scratch/err"
  fi
done
grep -qx 'Pelmaris V[0-9]*\.[0-9]* ([0-9.]*)' <(answer C.UTF-8 --version) \
  && ok "version line" || bad "version line: $(answer C.UTF-8 --version | head -n 1)"
[ -z "$(ls -A "$scratch/home")" ] && ok "nothing written" || bad "written: $(ls -A "$scratch/home")"
if [ -w /dev/full ]; then
  status=0
  answer C.UTF-8 --help >/dev/full 2>"$scratch/err" || status=$?
  [ "$status" -ne 0 ] && [ -s "$scratch/err" ] && ok "a full output fails, said on stderr" \
    || bad "a full output: status $status"
fi
echo "$passed passed, $failed failed"
exit $((failed > 0 ? 1 : 0))
