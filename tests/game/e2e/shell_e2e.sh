#!/usr/bin/env bash
# Runs the program in one scenario and checks what it printed, wrote and returned.
# Usage: shell_e2e.sh SCENARIO PATH_TO_ZANDREL
set -u
scenario=$1
game=$2
work="${ZD_E2E_TMP:-/tmp/zd_e2e}/$scenario"
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
export ZD_DATA_DIR="$work/data"
export ZD_SAVE="$work/save.json"

fail() {
  echo "FAIL: $*"
  echo "--- output ---"
  cat "$work/out.txt" 2>/dev/null
  exit 1
}
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]; }

case "$scenario" in
  shot)
    ZD_SHOT=out.png ZD_FRAMES=10 timeout 60 "$game" >out.txt 2>&1
    rc=$?
    [ $rc -eq 0 ] || fail "exit status $rc"
    grep -qx "SHOT saved out.png" out.txt || fail "no success line"
    is_png out.png || fail "out.png is not a PNG"
    ;;
  unavailable_screen)
    ZD_GOTO=shop ZD_SHOT=out.png ZD_FRAMES=5 timeout 60 "$game" >out.txt 2>&1 || fail "exit status $?"
    grep -qx "Scene not available yet: shop" out.txt || fail "no warning"
    ;;
  corrupt_save)
    printf '{"tokens": 12,' >save.json
    ZD_SHOT=out.png ZD_FRAMES=3 timeout 60 "$game" >out.txt 2>&1 || fail "exit status $?"
    grep -qx "Save file corrupt, starting fresh (backup kept)." out.txt || fail "no warning"
    [ "$(cat save.json.corrupt)" = '{"tokens": 12,' ] || fail "no backup copy"
    # Opening the menu draws the day's quests and writes them: a fresh profile takes the
    # broken one's place, whose bytes stay in the backup.
    grep -q '"tokens": 500' save.json || fail "no fresh profile was written in place of the broken one"
    ;;
  script_snap_quit)
    cat >script.lua <<'LUA'
function run()
  assert(current_screen() == "menu", "starts on the menu")
  assert(press_button("PLAY  -  BATTLE ROYALE"), "the menu has a PLAY button")
  wait_seconds(1.0)
  assert(current_screen() == "match", "PLAY opened the match, not " .. current_screen())
  go_to("menu")
  snap("menu.png")
  local p = profile()
  assert(p.tokens == 500, "default profile")
  assert(save_game(), "profile written")
  quit(3)
end
LUA
    ZD_SCRIPT=script.lua timeout 60 "$game" >out.txt 2>&1
    rc=$?
    [ $rc -eq 3 ] || fail "exit status $rc, wanted the script's 3"
    grep -qx "SNAP menu.png" out.txt || fail "no SNAP line"
    is_png menu.png || fail "menu.png is not a PNG"
    [ -f save.json ] || fail "save_game wrote nothing"
    ;;
  menu_walk)
    here=$(dirname "$(readlink -f "$0")")
    shots="${ZD_E2E_SHOTS:-$work/shots}"
    mkdir -p "$shots"
    # Level 3, and today's quest "Play 3 matches" done but not claimed.
    today=$(date +%F)
    cat >save.json <<JSON
{"progress": {"xp": 810, "quest_day": "$today",
  "quests": {"matches3": {"id": "matches3", "text": "Play 3 matches", "stat": "matches", "target": 3, "reward": 100}},
  "quest_progress": {"matches3": 3}}}
JSON
    ZD_SCRIPT="$here/menu_walk.lua" ZD_WALK_PART=walk ZD_E2E_SHOTS="$shots" timeout 90 "$game" >out.txt 2>&1 || fail "walk: exit status $?"
    grep -qx "WALK done" out.txt || fail "the walk did not finish"
    for page in play quests season settings reset controls; do
      grep -qx "SNAP $shots/$page.png" out.txt || fail "no snap of $page"
      is_png "$shots/$page.png" || fail "$page.png is not a PNG"
    done
    ZD_SCRIPT="$here/menu_walk.lua" ZD_WALK_PART=restart timeout 90 "$game" >out.txt 2>&1 || fail "restart: exit status $?"
    grep -qx "RESTART done" out.txt || fail "the restart check did not finish"
    ;;
  match_drop)
    here=$(dirname "$(readlink -f "$0")")
    shots="${ZD_E2E_SHOTS:-$work/shots}"
    mkdir -p "$shots"
    ZD_SEED=5 ZD_SCRIPT="$here/match_drop.lua" ZD_E2E_SHOTS="$shots" timeout 150 "$game" >out.txt 2>&1 ||
      fail "exit status $?"
    grep -qx "MATCH done" out.txt || fail "the match did not finish"
    for stage in loading bus drop ground results; do
      grep -qx "SNAP $shots/$stage.png" out.txt || fail "no snap of the $stage"
      is_png "$shots/$stage.png" || fail "$stage.png is not a PNG"
    done
    ;;
  script_broken)
    ZD_SCRIPT=missing.lua timeout 60 "$game" >out.txt 2>&1
    [ $? -ne 0 ] || fail "a script that cannot load must fail the run"
    grep -q "Automation script missing.lua failed to load" out.txt || fail "no warning naming the script"
    printf 'function run()\n  error("boom")\nend\n' >bad.lua
    ZD_SCRIPT=bad.lua timeout 60 "$game" >out.txt 2>&1
    [ $? -ne 0 ] || fail "a failing script must fail the run"
    grep -q "Automation script bad.lua failed:.*boom" out.txt || fail "no warning naming the script"
    ;;
  shot_unwritable)
    ZD_SHOT=no/such/dir/out.png ZD_FRAMES=3 timeout 60 "$game" >out.txt 2>&1
    [ $? -ne 0 ] || fail "an unwritable screenshot must fail the run"
    grep -qx "SHOT failed no/such/dir/out.png" out.txt || fail "no failure line"
    grep -q "SHOT saved" out.txt && fail "printed the success line"
    ;;
  server_idle)
    printf 'function run()\n  quit(9)\nend\n' >script.lua
    ZD_GOTO=shop ZD_SCRIPT=script.lua "$game" --server >out.txt 2>&1 &
    pid=$!
    for _ in $(seq 20); do
      sleep 0.1
      kill -0 "$pid" 2>/dev/null || fail "the server stopped by itself"
    done
    kill "$pid"
    wait "$pid" 2>/dev/null
    grep -q "Scene not available" out.txt && fail "a screen was opened"
    ;;
  server_hostile_profile)
    # A profile nested 52,500 deep, then a FIFO at the profile's path: the server starts and
    # keeps running each time, saying why it set the file aside.
    for kind in deep fifo; do
      rm -f save.json save.json.corrupt
      if [ "$kind" = deep ]; then
        { printf '{"tokens": 5, "x": '; head -c 52500 /dev/zero | tr '\0' '['; head -c 52500 /dev/zero | tr '\0' ']'; printf '}'; } >save.json
      else
        mkfifo save.json
      fi
      "$game" --server >out.txt 2>&1 &
      pid=$!
      for _ in $(seq 20); do
        sleep 0.1
        kill -0 "$pid" 2>/dev/null || fail "the server stopped with the $kind profile"
      done
      kill "$pid"
      wait "$pid" 2>/dev/null
      case $kind in
        deep) grep -q "nested deeper than 64 levels" out.txt || fail "no reason for the deep profile" ;;
        fifo) grep -q "(not a regular file); it stays untouched" out.txt || fail "no reason for the FIFO" ;;
      esac
    done
    [ -p save.json ] || fail "the FIFO was replaced"
    ;;
  no_display)
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" >out.txt 2>&1
    rc=$?
    [ $rc -ne 0 ] && [ $rc -ne 124 ] || fail "exit status $rc, wanted a failure at once"
    grep -q "needs a display" out.txt || fail "no line saying what is missing"
    grep -q -- "--server" out.txt || fail "the line does not point to --server"
    ;;
  arguments)
    timeout 20 "$game" --bogus >out.txt 2>&1
    rc=$?
    [ $rc -ne 0 ] && [ $rc -ne 124 ] || fail "an unknown argument gave exit status $rc"
    grep -qx "Unknown argument: --bogus" out.txt || fail "no refusal line"
    grep -q "^  --server" out.txt || fail "no list of the known arguments"
    timeout 20 "$game" --help >out.txt 2>&1 || fail "--help gave exit status $?"
    grep -q "^  --port N" out.txt || fail "--help printed no list"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "PASS: $scenario"
