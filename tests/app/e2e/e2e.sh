#!/bin/sh
# One search through the real window on a dark desktop: the fake site and translation services
# on their fixed ports, an X server of its own, a private session bus without any Secret Service
# (so that the credential store answers "absent" at once), the text size raised to 26 with the
# keyboard, a Cyrillic word typed into the word field and Return. Then the requests that reached
# the fakes and the files left in a fresh home folder are checked, and a picture of the window
# with the result, stress marks included, is kept.
#   e2e.sh path/to/vokra-ja-e2e path/to/vokra-e2e-fakes picture.png
set -eu
app=$1
fakes=$2
picture=$3
script_name=e2e
logs="fakes app"
. "$(dirname "$0")/session.sh"
rm -f "$picture"

start_fakes "$fakes"
# Wide enough for the window's rows at size 26.
start_display 1600x1200
start_app "$app"
# The dictionary list has been asked for: the search then finds the home page kept.
wait_for 5 grep -qx "GET /" "$dir/fakes.log" || fail "the site's home page was never fetched"
on_display timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
# Eight steps up to 26; the keypad's 0 is no reset key, only the main keyboard's 0 is.
on_display xdotool key --delay 50 ctrl+equal ctrl+equal ctrl+equal ctrl+equal ctrl+equal ctrl+equal ctrl+equal \
  ctrl+equal ctrl+KP_0 || fail "xdotool could not press the size keys"
wait_for 5 grep -q '"font_size": 26' "$home/.vokra_ja.json" || fail "the size keys gave $(cat "$home/.vokra_ja.json")"
on_display xdotool type --delay 50 "кіт" && on_display xdotool key Return || fail "xdotool could not type"

wait_for 15 test -e "$home/.vokra_ja_cache.json" -o -e "$home/vokra_ja_error.log" || fail "the search did not end"
[ ! -e "$home/vokra_ja_error.log" ] || fail "the search failed: $(cat "$home/vokra_ja_error.log")"
# The completion is posted right after the cache is written; give the view a moment to paint.
sleep 1
on_display import -window "$window" "$picture" || fail "no picture of the window"
stop "$app_pid"
stop "$fakes_pid"

expect_file() {
  printf '%s' "$2" | cmp -s - "$1" || fail "$1 holds:
$(cat "$1" 2>/dev/null)
expected:
$2"
}

expect_file "$dir/fakes.log" "ready
GET /
POST /search word=%D0%BA%D1%96%D1%82&dict=uk-en&headwords=1&go=%D0%A8%D1%83%D0%BA%D0%B0%D1%82%D0%B8
GET /translate_a/single?client=gtx&sl=en&tl=ja&dt=t&q=cat%0Atomcat%0Ashe-cat%0AIdioms%0Ato+play+cat+and+mouse%0Ablack+cat
"
expect_file "$home/.vokra_ja_cache.json" '{"cat": "猫", "tomcat": "雄猫", "she-cat": "雌猫", "Idioms": "慣用句", "to play cat and mouse": "いたちごっこをする", "black cat": "黒猫"}'
expect_file "$home/.vokra_ja.json" '{"font_size": 26, "engine": "auto", "keep_en": false, "remember_keys": true}'
echo "result picture: $picture"
