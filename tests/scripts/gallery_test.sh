#!/usr/bin/env bash
# Runs scripts/gallery on a folder of planted screenshots: each screen gets one row, its day and
# night pictures side by side, whether the theme came from a parameter or from the test itself.
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in "DayAndNight~ExerciseLookTest.ThePageFills~0-day" "DayAndNight~ExerciseLookTest.ThePageFills~1-night" \
            "LoginLook.Form-day" "LoginLook.Form-night" "RingLook.Draws" "Plan.Look-done-day"; do
  printf 'png' > "$work/$name.png"
done

printf '"登录" in #FFFFFF on #0099FE reads 3:1 of 4.5:1\n' > "$work/LoginLook.Form-night.contrast.txt"

failures=0
expect() {
  local name="$1" expected="$2" got="$3"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name: expected '$expected', got '$got'"
    failures=$((failures + 1))
  fi
}

page="$(bash "$script" "$work")"
expect "the page's path" "$work/index.html" "$page"
rows="$(grep -o '<td class="screen">[^<]*</td>' "$page" | sed -e 's/<[^>]*>//g' | tr '\n' ' ')"
expect "one row a screen" "ExerciseLookTest.ThePageFills LoginLook.Form Plan.Look-done RingLook.Draws " "$rows"
exercise="$(grep 'ExerciseLookTest.ThePageFills</td>' "$page")"
expect "day then night" "1" "$(printf '%s' "$exercise" | grep -c '<td><figure>.*~0-day.png.*<td class="night"><figure>.*~1-night.png')"
expect "a picture without a theme stands in the day column" "1" \
  "$(grep -c 'RingLook.Draws</td><td><figure>.*</td><td class="night"></td>' "$page")"
expect "the faint texts under their picture" "1" \
  "$(grep -c 'Form-night.png<pre class="contrast">&quot;登录&quot; in #FFFFFF on #0099FE' "$page")"
expect "no folder" "1" "$(bash "$script" "$work/none" >/dev/null 2>&1; echo $?)"
exit $((failures > 0))
