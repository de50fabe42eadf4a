#!/usr/bin/env bash
# Checks that no library under src/ includes a header of a library above it: each may use only
# the libraries below it in  core → net, html → site, text, speech → translate → history → app.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
  [core]=""
  [net]="core"
  [html]="core"
  [site]="core net html"
  [text]="core html"
  [speech]="core"
  [translate]="core net html text speech"
  [history]="core net html site text speech translate"
  [app]="core net html site text speech translate history"
)

status=0
while IFS= read -r line; do
  file=${line%%:*}
  library=${file#src/}; library=${library%%/*}
  used=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
  [ "$used" = "$library" ] && continue
  if [ -z "${below[$library]+set}" ]; then
    echo "unknown library folder: $file"; status=1; continue
  fi
  if [[ " ${below[$library]} " != *" $used "* ]]; then
    echo "$line: $library may not include $used"; status=1
  fi
done < <(grep -rHn -E '^[[:space:]]*#[[:space:]]*include "[a-z_]+/' src)
[ "$status" -eq 0 ] && echo "layers: every include of src/ points down the graph"
exit "$status"
