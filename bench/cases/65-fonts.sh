# An icon font (Material Design Icons, from scripts/deps) as the source. Its
# first page, timed by the program from the choice of the font until the page
# is painted (every glyph listed and named), against loading the font and
# drawing 42 of its glyphs with bare QRawFont in a process of its own; and a
# Next click until painted against drawing 42 glyphs bare, both timed inside.
FONT=/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf

compare_inner "font: every glyph listed, first page" 1.5 \
  "$BIN/bench_font first $FONT" 's/.*first page \([0-9.]*\) ms.*/\1/p' \
  "$BIN/bench_font bare $FONT"

# A Next click against half of drawing 42 glyphs bare.
compare_figures "font: Next to painted, per page" 0.5 \
  "$BIN/bench_font page $FONT" 's/.*, \([0-9.]*\) ms a page.*/\1/p' \
  "$BIN/bench_font bare $FONT" 's/.* drawn in \([0-9.]*\) ms.*/\1/p'
