#!/usr/bin/env bash
# Draws the pictures of the example shop with ImageMagick: the default picture
# examples/wagen.jpg (a shopping cart) and a few article pictures in the database folder,
# each named by its article's key. Nothing is downloaded; running it again redraws them.
#
#   tools/beispielbilder.sh
#
# All pictures are written as baseline JPEGs (no progressive scans, 4:2:0, no metadata),
# the form every libjpeg decodes.
set -euo pipefail
cd "$(dirname "$0")/.."

beispiele=examples
ordner="$beispiele/Frischmarkt Lindenhof"
mkdir -p "$ordner"

schrift=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
if [[ ! -f $schrift ]]; then
  echo "Schrift fehlt: $schrift (Paket fonts-liberation)" >&2
  exit 1
fi

jpeg=(-strip -interlace none -sampling-factor 2x2,1x1,1x1 -quality 90 -type TrueColor)

# Caption at the bottom of an article picture.
beschriftung() {
  printf '%s' "-stroke none -font $schrift -pointsize 26 -fill #333333 -gravity south -annotate +0+14"
}

# The default picture: a shopping cart on white, the size of the main window's picture area.
convert -size 230x176 xc:white \
  -fill none -stroke '#1f5fa8' -strokewidth 4 \
  -draw "stroke-linecap round stroke-linejoin round polyline 12,28 38,28 62,118 178,118" \
  -strokewidth 3 \
  -draw "polygon 44,44 206,44 190,100 58,100" \
  -strokewidth 2 \
  -draw "line 50,58 202,58" -draw "line 54,72 198,72" -draw "line 56,86 194,86" \
  -draw "line 80,44 84,100" -draw "line 112,44 112,100" -draw "line 144,44 140,100" \
  -draw "line 176,44 168,100" \
  -strokewidth 4 -draw "polyline 62,118 70,134 176,134" \
  -fill '#404040' -stroke '#202020' -strokewidth 2 \
  -draw "circle 82,150 82,140" -draw "circle 164,150 164,140" \
  -fill white -stroke none -draw "circle 82,150 82,146" -draw "circle 164,150 164,146" \
  "${jpeg[@]}" "$beispiele/wagen.jpg"

# Bananen: three yellow crescents with brown tips.
convert -size 320x320 xc:white \
  -stroke '#8a6d1f' -strokewidth 3 -fill '#f4d234' \
  -draw "path 'M 60,145 Q 150,305 270,155 Q 160,255 60,145 Z'" \
  -draw "path 'M 55,125 Q 150,275 265,130 Q 160,225 55,125 Z'" \
  -fill '#f7dc4a' \
  -draw "path 'M 58,105 Q 150,245 262,105 Q 160,200 58,105 Z'" \
  -fill '#5b4310' -stroke none \
  -draw "circle 60,145 60,139" -draw "circle 56,125 56,119" -draw "circle 59,105 59,99" \
  -draw "rectangle 258,99 276,115" \
  $(beschriftung) "Bananen" \
  "${jpeg[@]}" "$ordner/Bananen.jpg"

# Äpfel Elstar: two red-yellow apples with stem and leaf.
convert -size 320x320 xc:white \
  -stroke '#7a1010' -strokewidth 3 \
  -fill '#d8322a' -draw "circle 115,150 115,78" \
  -fill '#e5502a' -draw "circle 210,165 210,98" \
  -stroke none -fill '#f2b33d' -draw "ellipse 95,125 20,30 0,360" -draw "ellipse 190,140 18,28 0,360" \
  -stroke '#5b3a1a' -strokewidth 5 -draw "line 115,80 122,55" -draw "line 210,100 204,76" \
  -stroke '#2f7a26' -strokewidth 2 -fill '#4caf3f' \
  -draw "ellipse 140,60 20,9 200,520" -draw "ellipse 185,78 18,8 -20,340" \
  $(beschriftung) "Äpfel Elstar" \
  "${jpeg[@]}" "$ordner/Äpfel Elstar 1 kg.jpg"

# Vollmilch: a milk carton with a gable top and a blue band.
convert -size 320x320 xc:white \
  -stroke '#555555' -strokewidth 3 \
  -fill '#e8eef5' -draw "polygon 110,70 210,70 220,110 100,110" \
  -fill '#cfd9e6' -draw "rectangle 135,52 185,70" \
  -fill '#ffffff' -draw "rectangle 100,110 220,270" \
  -fill '#1f5fa8' -draw "rectangle 100,150 220,205" \
  -stroke none -fill white -font "$schrift" -pointsize 22 -gravity northwest \
  -annotate +112+158 "Vollmilch" -pointsize 18 -annotate +128+182 "3,5 %% Fett" \
  -fill '#1f5fa8' -pointsize 30 -annotate +140+222 "1 l" \
  $(beschriftung) "Vollmilch 3,5 %%" \
  "${jpeg[@]}" "$ordner/Vollmilch 3,5 % 1 l.jpg"

# Eier Freiland: an open egg box with ten eggs.
eier=()
for reihe in 0 1; do
  for spalte in 0 1 2 3 4; do
    x=$((68 + spalte * 46)); y=$((130 + reihe * 58))
    eier+=(-draw "ellipse $x,$y 19,25 0,360")
  done
done
convert -size 320x320 xc:white \
  -stroke '#8c7b63' -strokewidth 3 -fill '#d9ccb4' -draw "rectangle 36,92 284,226" \
  -fill '#cbbd9f' -draw "polygon 36,92 284,92 270,60 50,60" \
  -stroke '#b08a5a' -strokewidth 2 -fill '#f3e3c8' "${eier[@]}" \
  $(beschriftung) "Eier Freiland" \
  "${jpeg[@]}" "$ordner/Eier Freiland 10 Stück.jpg"

# Mineralwasser: a clear bottle with a blue label and cap.
convert -size 320x320 xc:white \
  -stroke '#4a7fb0' -strokewidth 3 -fill '#dcecfa' \
  -draw "path 'M 145,40 L 175,40 L 175,70 Q 205,95 205,130 L 205,262 Q 205,272 195,272 L 125,272 Q 115,272 115,262 L 115,130 Q 115,95 145,70 Z'" \
  -fill '#1f5fa8' -stroke none -draw "rectangle 141,28 179,44" \
  -draw "rectangle 116,150 204,215" \
  -fill white -font "$schrift" -pointsize 17 -gravity northwest \
  -annotate +128+162 "Mineral" -annotate +128+184 "wasser" \
  $(beschriftung) "Mineralwasser still" \
  "${jpeg[@]}" "$ordner/Mineralwasser still 1,5 l.jpg"

for bild in "$beispiele/wagen.jpg" "$ordner"/*.jpg; do
  identify -format '%f: %wx%h %m %[interlace]\n' "$bild"
done
