#!/usr/bin/env bash
# Draws the build's targets and their dependencies into docs/targets.svg, from CMake's own graph
# (cmake --graphviz, drawn by Graphviz's dot). Run it after a target or a link changes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
command -v dot >/dev/null || { echo "target-graph.sh: Graphviz is not installed (apt-get install graphviz)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Our targets only: Qt, GoogleTest and the rest of the system would hide the layers.
cat >"$work/CMakeGraphVizOptions.cmake" <<'EOF'
set(GRAPHVIZ_GRAPH_NAME "bodropolis")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_CUSTOM_TARGETS FALSE)
EOF
cmake -S "$root" -B "$work" -G Ninja --graphviz="$work/targets.dot" >/dev/null
# An arrow runs from a target to one it needs, so the programs and tests stand above, the core at the foot.
dot -Tsvg "$work/targets.dot" -o "$root/docs/targets.svg"
echo "docs/targets.svg"
