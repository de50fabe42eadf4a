#!/usr/bin/env bash
# Checks that no library under src/ includes a header of a library above it: each may use only
# the libraries below it in
#   core → net, html → site, text, forms, speech → translate → history → reading → lookup → app
# and, inside src/app, that each room uses only the rooms below it: the root uses window and
# desktop; window uses run, view and widgets; run uses view; view, widgets and desktop use no
# other room.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
  [core]=""
  [net]="core"
  [html]="core"
  [site]="core net html"
  [text]="core html"
  [forms]="core"
  [speech]="core"
  [translate]="core net html text"
  [history]="core text"
  [reading]="core text forms history"
  [lookup]="core net html site text forms speech translate history reading"
  [app]="core net html site text forms speech translate history reading lookup"
)
declare -A rooms_below=(
  [root]="window desktop"
  [window]="run view widgets"
  [run]="view"
  [view]=""
  [widgets]=""
  [desktop]=""
)

status=0
# The room of a file or an include under app/: its first folder, or "root".
room_of() {
  local rest=${1#*app/}
  if [[ "$rest" == */* ]]; then echo "${rest%%/*}"; else echo root; fi
}

while IFS= read -r line; do
  file=${line%%:*}
  library=${file#src/}; library=${library%%/*}
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
  used=${target%%/*}
  if [ -z "${below[$library]+set}" ]; then
    echo "unknown library folder: $file"; status=1; continue
  fi
  if [ "$used" = "$library" ]; then
    [ "$library" = app ] || continue
    from=$(room_of "$file"); to=$(room_of "$target")
    [ "$from" = "$to" ] && continue
    if [ -z "${rooms_below[$from]+set}" ]; then
      echo "unknown room: $file"; status=1; continue
    fi
    if [[ " ${rooms_below[$from]} " != *" $to "* ]]; then
      echo "$line: app/$from may not include app/$to"; status=1
    fi
    continue
  fi
  if [[ " ${below[$library]} " != *" $used "* ]]; then
    echo "$line: $library may not include $used"; status=1
  fi
done < <(grep -rHn -E '^[[:space:]]*#[[:space:]]*include "[a-z_]+/' src)
[ "$status" -eq 0 ] && echo "layers: every include of src/ points down the graph"
exit "$status"
