#!/usr/bin/env bash
# Renders the program icon data/icons/marktbogen.svg into the PNG sizes the build uses
# and installs. Needs rsvg-convert (Debian librsvg2-bin); run it after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for groesse in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$groesse" -h "$groesse" marktbogen.svg -o "marktbogen-$groesse.png"
done
