# Sourced by the scripts that drive the real program: the processes they start, and their end.
# The script sets first: dir (its private folder, removed at the end), script_name (for its
# messages) and logs (the names of the $dir/NAME.log files shown when it fails); on_display uses
# the script's $display.

pids=
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
  echo "$script_name: $*" >&2
  for log in $logs; do
    [ -s "$dir/$log.log" ] && { echo "--- $log:" >&2; cat "$dir/$log.log" >&2; }
  done
  exit 1
}

# Every process started here ends by itself within a minute, whatever becomes of the script.
start() {
  timeout 60 "$@" &
  started=$!
  pids="$pids $started"
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# wait_for SECONDS COMMAND...: tries the command every 50 ms until it succeeds.
wait_for() {
  tries=$(($1 * 20))
  shift
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

on_display() { DISPLAY=$display "$@"; }
