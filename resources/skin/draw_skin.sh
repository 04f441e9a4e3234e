#!/usr/bin/env bash
# Draws every skin picture of the installer (resource type "PNG", ids 201-235)
# and the application icon, with ImageMagick 6 and the WenQuanYi Micro Hei font
# (Debian package fonts-wqy-microhei).
#
#   bash resources/skin/draw_skin.sh
#
# The output is byte-for-byte reproducible: no time, date or text chunks, and
# no colour-space chunks (gAMA, cHRM, sRGB), so every decoder takes the stored
# colour values as they are.
# Every size, position and colour below is in pixels / sRGB; the positions
# named in comments are where the installer puts the picture in its window,
# so each picture matches the page background 201 underneath it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$here
icon_out=$(cd "$here/../icon" && pwd)/kavrin.ico
font=${SKIN_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}
[[ -r $font ]] || { echo "draw_skin: font $font not found (apt-get install fonts-wqy-microhei)" >&2; exit 1; }
command -v convert >/dev/null || { echo "draw_skin: ImageMagick 'convert' not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Rendering is single-threaded so that every run resamples identically.
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
im() { convert -limit thread 1 "$@"; }

# ---------------------------------------------------------------- palette --
# Every button body stays dark enough for its white label: at least 4.5:1
# from the top of its gradient to the bottom (the hover looks are darker).
teal_hi='#11837A'      # button gradient, top: white on it 4.6:1
teal_lo='#0B6E66'      # button gradient, bottom: 6.1:1
teal_hov_hi='#0E786F'  # hover gradient: 5.3:1
teal_hov_lo='#08615A'  # 7.3:1
teal='#0F968C'         # flat accent (rules, marks, the check-box glyph; no text)
teal_text='#0D7C74'    # teal text on the page body: 4.8:1
teal_soft='#DDF2EF'    # tinted tile / icon background
slate_hi='#66767D'     # secondary (cancel / no) button gradient: 4.7:1
slate_lo='#505F66'     # 6.6:1
slate_hov_hi='#5C6B72' # 5.5:1
slate_hov_lo='#46545A' # 7.9:1
ink='#17313B'          # headline text
ink_soft='#5E7279'     # secondary text
page='#F7FAFA'         # page body behind every white-keyed control
line='#D3DEE1'         # hairlines and frames
band='#040D11'         # dark status band: pale-green progress text (14:1) and the mid-grey folder (4.6:1) sit on it
band_y0=270            # first row of the band (below the options page's install button)
band_y1=333            # last row of the band (above the progress track at 340)
dlg_dark='#111E26'     # RGB(17,30,38): fill behind the post-install check box
link_teal='#74D6CA'    # custom-install link on the band
groove='#E2EAEC'       # progress track groove
fill_hi='#2CC2B4'      # progress fill gradient
fill_lo='#0E9188'

png_chunks=(-define png:exclude-chunks=bKGD,cHRM,gAMA,sRGB,iCCP,pHYs,tIME,tEXt,zTXt,iTXt,date,time)

# ----------------------------------------------------------------- output --
# Straight (not premultiplied) RGBA, colour type 6.
emit_rgba() { im "$1" -strip "${png_chunks[@]}" -define png:bit-depth=8 PNG32:"$out/$2.png"; }
# Opaque RGB, colour type 2.
emit_rgb() { im "$1" -strip -background "$page" -alpha remove -alpha off "${png_chunks[@]}" \
                -define png:bit-depth=8 PNG24:"$out/$2.png"; }
# Palette with a transparency table (PLTE + tRNS), colour type 3, at most 256 entries.
emit_palette() {
  im "$1" -strip -dither None -colors 255 -type PaletteAlpha "${png_chunks[@]}" \
     -define png:bit-depth=8 png:"$out/$2.png"
}

# ---------------------------------------------------------------- helpers --
# rounded_box W H RADIUS TOP BOTTOM OUT: vertical gradient inside a rounded rectangle.
rounded_box() {
  local w=$1 h=$2 r=$3 top=$4 bottom=$5
  im -size "${w}x${h}" gradient:"$top-$bottom" \
     \( -size "${w}x${h}" xc:none -fill white -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) $r,$r" \) \
     -compose CopyOpacity -composite "$6"
}

# label_button W H RADIUS TOP BOTTOM SIZE TEXT OUT: a coloured body with a pure
# white centred label. Pure white survives the installer's white key because
# its loader turns opaque white into RGB(255,255,254).
label_button() {
  local w=$1 h=$2 r=$3 size=$6 text=$7
  rounded_box "$w" "$h" "$r" "$4" "$5" body.miff
  # a light outline thickens large labels into a bold weight; small ones stay regular
  local weight=(-stroke none)
  (( size >= 16 )) && weight=(-stroke white -strokewidth 0.6)
  im body.miff -font "$font" -pointsize "$size" -fill white "${weight[@]}" \
     -gravity center -annotate +0+0 "$text" "$8"
}

# arc_polyline CX CY R FROM TO: an arc as a polyline in 5-degree steps
# (ImageMagick 6 fills stroked arc primitives, so arcs are drawn this way).
arc_polyline() {
  awk -v cx="$1" -v cy="$2" -v r="$3" -v a0="$4" -v a1="$5" 'BEGIN {
    printf "polyline"
    for (a = a0; a <= a1; a += 5) { t = a * 3.14159265358979 / 180; printf " %.2f,%.2f", cx + r * cos(t), cy + r * sin(t) }
  }'
}

# strip NORMAL HOVER OUT: the two looks side by side.
strip() { im "$1" "$2" -background none +append "$3"; }

# The brand mark at 512 x 512: a teal rounded square with a white double
# chevron (forward, fast). Every smaller mark is resampled from it.
draw_mark_master() {
  im -size 512x512 xc: -sparse-color Barycentric '0,0 #27C8B8 511,511 #0A7780' \
     \( -size 512x512 xc:none -fill white -draw "roundrectangle 16,16 495,495 116,116" \) \
     -compose CopyOpacity -composite -compose over \
     -fill none -stroke white -strokewidth 58 -draw "stroke-linecap round stroke-linejoin round \
        polyline 146,146 246,256 146,366" \
     -stroke 'rgba(255,255,255,0.72)' -draw "stroke-linecap round stroke-linejoin round \
        polyline 266,146 366,256 266,366" \
     mark512.miff
  # at 20 pixels and below the chevrons are drawn heavier and fully white so
  # that they stay legible after resampling
  im -size 512x512 xc: -sparse-color Barycentric '0,0 #27C8B8 511,511 #0A7780' \
     \( -size 512x512 xc:none -fill white -draw "roundrectangle 8,8 503,503 100,100" \) \
     -compose CopyOpacity -composite -compose over \
     -fill none -stroke white -strokewidth 84 -draw "stroke-linecap round stroke-linejoin round \
        polyline 130,140 236,256 130,372" \
     -stroke 'rgba(255,255,255,0.8)' -draw "stroke-linecap round stroke-linejoin round \
        polyline 276,140 382,256 276,372" \
     mark512s.miff
}
mark() {
  local master=mark512.miff
  (( $1 <= 20 )) && master=mark512s.miff
  im "$master" -filter Lanczos -resize "$1x$1" "$2"
}

# ----------------------------------------------------------------- pictures --
draw_mark_master

# 201: page background, 550 x 400, opaque. A light body for the dark texts and
# the black check-box labels, and one dark band (rows band_y0..band_y1) that
# carries the pale-green percentage and caption of the progress page and the
# mid-grey install folder of the welcome page.
# Motion streaks in the lower right of the band, clear of every text and link
# placed on it (the install folder and its link take rows 280-304 up to
# x 467, the progress caption rows 310-328 up to x 140): lines that brighten
# towards the window edge.
bh=$((band_y1 - band_y0 + 1))
im -size 230x$bh xc:none -fill none -stroke white -strokewidth 2 \
   -draw "line 90,39 229,39" -draw "line 20,46 229,46" -draw "line 120,53 229,53" \
   -strokewidth 1 -draw "line 150,35 229,35" -draw "line 60,57 229,57" \
   streak_mask.miff
im -size 230x$bh xc: -sparse-color Barycentric "0,0 $band 229,0 #2F8483" streak_colour.miff
im streak_colour.miff streak_mask.miff -compose CopyOpacity -composite streaks.miff
# The window has no frame: a hairline outlines the light parts, a teal rule
# of 3 rows marks the top edge.
im -size 550x400 xc:"$page" \
   -fill none -stroke "$line" -strokewidth 1 -draw "rectangle 0,0 549,399" \
   -stroke none -fill "$band" -draw "rectangle 0,$band_y0 549,$band_y1" \
   streaks.miff -geometry +320+$band_y0 -compose over -composite \
   -fill "$teal" -draw "rectangle 0,0 549,2" \
   bg201.miff
emit_rgb bg201.miff 201

# 202: logo, 220 x 35, alpha; at (13,13) on the light body.
mark 32 mark32.miff
im -size 220x35 xc:none mark32.miff -geometry +1+1 -composite \
   -font "$font" -fill "$ink" -stroke "$ink" -strokewidth 0.7 -pointsize 21 -gravity west -annotate +42-1 '澈禾' \
   -stroke none -fill "$teal" -pointsize 13 -annotate +90+1 '网络加速器' \
   logo202.miff
emit_rgba logo202.miff 202

# 205: close button strip, 60 x 20 (30 x 20 each), alpha; at (510,13).
im -size 30x20 xc:none -fill none -stroke '#4F6168' -strokewidth 1.4 \
   -draw "line 10.5,5.5 19.5,14.5" -draw "line 19.5,5.5 10.5,14.5" close_n.miff
im -size 30x20 xc:none -fill '#E5534B' -draw "roundrectangle 0,0 29,19 3,3" \
   -fill none -stroke white -strokewidth 1.4 \
   -draw "line 10.5,5.5 19.5,14.5" -draw "line 19.5,5.5 10.5,14.5" close_h.miff
strip close_n.miff close_h.miff s205.miff
emit_rgba s205.miff 205

# 206: one-click install button strip, 408 x 66 (204 x 66 each), alpha; at (174,193).
label_button 204 60 8 "$teal_hi" "$teal_lo" 26 '一键安装' b206n.miff
label_button 204 60 8 "$teal_hov_hi" "$teal_hov_lo" 26 '一键安装' b206h.miff
for s in n h; do im -size 204x66 xc:none b206$s.miff -geometry +0+0 -composite b206$s.miff; done
strip b206n.miff b206h.miff s206.miff
emit_rgba s206.miff 206

# 207: minimise button strip, 60 x 20, alpha; at (480,13).
im -size 30x20 xc:none +antialias -fill '#4F6168' -draw "rectangle 10,10 19,10" min_n.miff
im -size 30x20 xc:none -fill '#E2EAEC' -draw "roundrectangle 0,0 29,19 3,3" \
   +antialias -fill '#22353C' -draw "rectangle 10,10 19,10" min_h.miff
strip min_n.miff min_h.miff s207.miff
emit_rgba s207.miff 207

# 208: check-box glyphs, 26 x 13, opaque. Used on the light page (white key:
# pure white turns see-through) and on the post-install dialog's dark slate
# (plain copy), so the corners are a mid tone that reads on both.
im -size 13x13 xc:white -fill white -stroke '#8FA2A8' -strokewidth 1 -draw "rectangle 0.5,0.5 12.5,12.5" \
   -fill '#BCC8CC' -stroke none -draw "point 0,0" -draw "point 12,0" -draw "point 0,12" -draw "point 12,12" \
   chk0.miff
im -size 13x13 xc:"$teal" \
   -fill '#6CC2BA' -draw "point 0,0" -draw "point 12,0" -draw "point 0,12" -draw "point 12,12" \
   -fill none -stroke white -strokewidth 1.8 -draw "stroke-linecap round stroke-linejoin round polyline 3,6.5 5.5,9 10,3.8" \
   chk1.miff
im chk0.miff chk1.miff +append -alpha off s208.miff
emit_rgb s208.miff 208

# 209: custom-install link strip, 146 x 24 (73 x 24 each), alpha; on the dark
# band, just right of the install folder (x = folder width / 2 + 244, y 280).
# Drawn onto the band colour, then every pixel that is exactly the band colour
# is made transparent: the antialiased rim is already mixed with the band, so
# the installer's white key leaves no pale fringe.
link_half() {  # COLOUR UNDERLINE OUT
  im -size 73x24 xc:"$band" -font "$font" -pointsize 13 -fill "$1" -gravity west -annotate +2+0 '自定义安装' \
     ${2:+-fill "$1" -draw "rectangle 2,19 66,19"} -fuzz 0 -transparent "$band" "$3"
}
link_half "$link_teal" '' l209n.miff
link_half '#C8F3EC' y l209h.miff
strip l209n.miff l209h.miff s209.miff
emit_rgba s209.miff 209

# 210: frame of the install-folder box, 311 x 32, alpha; at (110,145) on the
# options page, with the edit control (white) inside at (118,152)-(412,175) and
# the change-folder button 211 joined to its right edge at x 421.
im -size 311x32 xc:none -fill white -stroke "$line" -strokewidth 1 -draw "roundrectangle 0.5,0.5 316,31.5 4,4" \
   frame210.miff
emit_rgba frame210.miff 210

# 211: change-folder button strip, 152 x 32 (76 x 32 each), alpha; square on
# the left where it meets the frame 210, rounded on the right.
half_round() {  # TOP BOTTOM OUT
  rounded_box 76 32 4 "$1" "$2" r.miff
  im -size 76x32 gradient:"$1-$2" -crop 8x32+0+0 +repage sq.miff
  im r.miff sq.miff -geometry +0+0 -composite -font "$font" -pointsize 13 -fill white \
     -gravity center -annotate +0+0 '更改路径' "$3"
}
half_round "$teal_hi" "$teal_lo" b211n.miff
half_round "$teal_hov_hi" "$teal_hov_lo" b211h.miff
strip b211n.miff b211h.miff s211.miff
emit_rgba s211.miff 211

# 212: install-now button strip, 288 x 48 (144 x 48 each), alpha; at (350,230)
# on the options page. The body keeps to the top 34 rows so that it ends well
# above the dark band; the rest of the control is transparent.
label_button 144 34 6 "$teal_hi" "$teal_lo" 17 '立即安装' b212n.miff
label_button 144 34 6 "$teal_hov_hi" "$teal_hov_lo" 17 '立即安装' b212h.miff
for s in n h; do im -size 144x48 xc:none b212$s.miff -geometry +0+0 -composite b212$s.miff; done
strip b212n.miff b212h.miff s212.miff
emit_rgba s212.miff 212

# 213, 218-223: progress track and fill. The track (500 x 15) is blended at
# (25,340); the fill pieces are opaque and drawn inside it at rows 341-353:
# left end 218 at x 26, the one-pixel column 219 stretched from x 31, the
# moving head 221-223 (20 x 13) at the fill's front, the end cap 220 at x 519.
# The opaque pieces are cut out of a rendering of the whole bar over the page,
# so their corners match the groove and the track's round ends exactly.
im -size 500x15 xc:none -fill "$groove" -stroke '#CCD8DB' -strokewidth 1 \
   -draw "roundrectangle 0.5,0.5 498.5,13.5 7,7" track213.miff
emit_rgba track213.miff 213
# the bar as it looks on the page, in track coordinates (x 0 = page x 25)
im -size 500x15 xc:"$page" track213.miff -composite bar_empty.miff
fill_pill() {  # RIGHT_EDGE(track x, exclusive) OUT: fill from track x 1 up to RIGHT_EDGE
  local r=$1
  im bar_empty.miff \( -size "$((r - 1))x13" gradient:"$fill_hi-$fill_lo" \
       \( -size "$((r - 1))x13" xc:none -fill white -draw "roundrectangle 0,0 $((r - 2)),12 6,6" \) \
       -compose CopyOpacity -composite \) -geometry +1+1 -compose over -composite "$2"
}
fill_pill 500 bar_full.miff
im bar_full.miff -crop 5x13+1+1 +repage p218.miff;   emit_rgb p218.miff 218
im bar_full.miff -crop 1x13+250+1 +repage p219.miff; emit_rgb p219.miff 219
im bar_full.miff -crop 5x13+494+1 +repage p220.miff; emit_rgb p220.miff 220
# head: the fill's rounded front with one, two or three chevrons; cut where the
# fill ends at page x + 20 for a head at page x 200 (track x 175)
fill_pill 195 bar_head.miff
im bar_head.miff -crop 20x13+175+1 +repage head.miff
head_frame() {  # COUNT OUT
  local args=() x
  for ((x = 0; x < $1; x++)); do
    args+=(-draw "stroke-linecap round stroke-linejoin round polyline $((3 + 4 * x)),3.5 $((6 + 4 * x)),6.5 $((3 + 4 * x)),9.5")
  done
  im head.miff -fill none -stroke 'rgba(255,255,255,0.95)' -strokewidth 1.5 "${args[@]}" "$2"
}
head_frame 1 p221.miff; emit_rgb p221.miff 221
head_frame 2 p222.miff; emit_rgb p222.miff 222
head_frame 3 p223.miff; emit_rgb p223.miff 223

# 214: back link strip, 100 x 25 (50 x 25 each), alpha; at (20,360) on the page.
back_half() {  # COLOUR OUT
  im -size 50x25 xc:none -fill none -stroke "$1" -strokewidth 1.5 \
     -draw "stroke-linecap round stroke-linejoin round polyline 9,8 5,12.5 9,17" \
     -stroke none -fill "$1" -font "$font" -pointsize 13 -gravity west -annotate +14+0 '返回' "$2"
}
back_half "$ink_soft" k214n.miff
back_half "$teal_text" k214h.miff
strip k214n.miff k214h.miff s214.miff
emit_rgba s214.miff 214

mark 16 mark16.miff
# 215: background of the cancel confirmation and the message dialog,
# 300 x 150, alpha (opaque inside the window region, whose corners are cut by
# 2 pixels at the top and 3 at the bottom). Green texts sit on the white.
# The dialog blends it onto a black surface without premultiplying, so every
# pixel shows its colour as stored: the cut-off corners carry the border
# colour rather than black in case the region keeps a pixel of them.
im -size 300x150 xc:none -fill white -stroke '#BFCED2' -strokewidth 1 \
   -draw "polygon 0.5,2.5 2.5,0.5 297.5,0.5 299.5,2.5 299.5,146.5 296.5,149.5 3.5,149.5 0.5,146.5" \
   -stroke none -fill "$teal" -draw "polygon 1,2.5 2.5,1 297.5,1 299,2.5 299,3 1,3" \
   mark16.miff -geometry +10+10 -composite \
   -background '#BFCED2' -alpha background \
   dlg215.miff
emit_rgba dlg215.miff 215

# 216/217/228/229/230: the dialogs' 72 x 26 buttons (144 x 26 strips), alpha.
dlg_button() {  # TEXT PRIMARY(1|0) ID
  if [[ $2 == 1 ]]; then
    label_button 72 26 4 "$teal_hi" "$teal_lo" 13 "$1" n.miff
    label_button 72 26 4 "$teal_hov_hi" "$teal_hov_lo" 13 "$1" h.miff
  else
    label_button 72 26 4 "$slate_hi" "$slate_lo" 13 "$1" n.miff
    label_button 72 26 4 "$slate_hov_hi" "$slate_hov_lo" 13 "$1" h.miff
  fi
  strip n.miff h.miff "s$3.miff"
  emit_rgba "s$3.miff" "$3"
}
dlg_button '取消安装' 0 216
dlg_button '继续安装' 1 217
dlg_button '是' 1 228
dlg_button '否' 0 229
dlg_button '确定' 1 230

# 225: finish notice, 306 x 93, alpha (opaque inside the cut-corner region,
# blended without premultiplying like 215; the window is shown at most
# 153/255 opaque over the desktop, so it is a dark card with large text).
mark 40 mark40.miff
im -size 306x93 xc:none -fill "$band" -stroke '#2D5360' -strokewidth 1 \
   -draw "polygon 0.5,2.5 2.5,0.5 303.5,0.5 305.5,2.5 305.5,90.5 303.5,92.5 2.5,92.5 0.5,90.5" \
   -stroke none -fill "$teal" -draw "circle 48,46.5 48,26.5" \
   -fill none -stroke white -strokewidth 3.2 \
   -draw "stroke-linecap round stroke-linejoin round polyline 38.5,47 45.5,54 58,40" \
   -stroke none -font "$font" -fill white -stroke white -strokewidth 0.6 -pointsize 22 \
   -gravity northwest -annotate +84+18 '安装完成' \
   -stroke none -fill '#9CCFC8' -pointsize 13 -annotate +85+54 '澈禾已准备就绪，即将为您启动' \
   -background '#2D5360' -alpha background \
   fin225.miff
emit_rgba fin225.miff 225

# 226: picture in the middle of the progress page, 470 x 170, alpha; at
# (30,100). A headline and three feature tiles; kept above row 164 so it
# ends before the dark band.
im -size 470x170 xc:none -font "$font" \
   -fill "$ink" -stroke "$ink" -strokewidth 0.6 -pointsize 22 -gravity north -annotate +0+6 '一键接入 全球加速网络' \
   -stroke none -fill "$ink_soft" -pointsize 13 -annotate +0+44 '多线路智能调度，游戏、视频、办公都更流畅' \
   -gravity northwest \
   -fill white -stroke "$line" -strokewidth 1 \
   -draw "roundrectangle 0.5,80.5 145.5,162.5 8,8" \
   -draw "roundrectangle 162.5,80.5 307.5,162.5 8,8" \
   -draw "roundrectangle 324.5,80.5 469.5,162.5 8,8" \
   -stroke none -fill "$teal_soft" \
   -draw "circle 73,108 73,90" -draw "circle 235,108 235,90" -draw "circle 397,108 397,90" \
   -fill none -stroke "$teal" -strokewidth 2.2 \
   -draw "stroke-linecap round stroke-linejoin round polyline 63,117 63,106 73,99 83,106 83,97" \
   -draw "stroke-linecap round line 73,99 73,117" \
   -fill "$teal" -stroke none -draw "circle 63,117 63,114.5" -draw "circle 73,117 73,114.5" -draw "circle 83,97 83,94.5" \
   -draw "polygon 238,96 226,111 234,111 231,121 244,105 236,105 239,96" \
   -draw "path 'M 397,96 L 407,100 L 407,108 Q 407,116 397,121 Q 387,116 387,108 L 387,100 Z'" \
   -fill none -stroke white -strokewidth 2 \
   -draw "stroke-linecap round stroke-linejoin round polyline 392.5,108.5 396,112 402,105" \
   -stroke none -fill "$ink" -pointsize 14 -gravity north \
   -annotate -162+132 '智能选路' -annotate +0+132 '超低延迟' -annotate +162+132 '安全加密' \
   pic226.miff
emit_rgba pic226.miff 226

# 227: notice (slogan) of the welcome page, 240 x 73, palette with
# transparency; at (155,97) on the light body, above the install button.
im -size 240x73 xc:none -font "$font" -gravity north \
   -fill "$ink" -stroke "$ink" -strokewidth 0.8 -pointsize 28 -annotate +0+4 '让网络快人一步' \
   -stroke none -fill "$ink_soft" -pointsize 13 -annotate +0+48 '智能加速 · 稳定低延迟 · 安全可靠' \
   notice227.miff
emit_palette notice227.miff 227

# 231: picture of the user-agreement viewer's error state, 69 x 90, alpha;
# over light grey RGB(237,237,237), above the error text at row 190 of the
# viewer. A wireless signal with a red "no connection" badge.
im -size 69x90 xc:none -fill none -stroke '#A3B3B8' -strokewidth 5 \
   -draw "stroke-linecap round stroke-linejoin round $(arc_polyline 34 62 26 225 315)" \
   -draw "stroke-linecap round stroke-linejoin round $(arc_polyline 34 62 15 225 315)" \
   -stroke none -fill '#A3B3B8' -draw "circle 34,62 34,57.5" \
   -fill '#E5534B' -draw "circle 52,72 52,61.5" \
   -fill none -stroke white -strokewidth 2.2 \
   -draw "stroke-linecap round line 48.5,68.5 55.5,75.5" -draw "stroke-linecap round line 55.5,68.5 48.5,75.5" \
   pic231.miff
emit_rgba pic231.miff 231

# 232: small title picture of the user-agreement viewer, 20 x 20, alpha.
mark 20 mark20.miff
emit_rgba mark20.miff 232

# 233: background of the post-install options dialog, 400 x 300, baseline
# JPEG. Dark slate RGB(17,30,38) with the start button 234 at (127,200), the
# check box at (116,260) and the close button 235 at (370,1) on flat slate.
mark 52 mark52.miff
im -size 400x300 xc:"$dlg_dark" \
   \( -size 260x200 radial-gradient:'#1C4A50-#111E26' \) -geometry +70-40 -compose over -composite \
   mark52.miff -geometry +174+34 -composite \
   -font "$font" -fill white -stroke white -strokewidth 0.7 -pointsize 24 -gravity north -annotate +0+100 '安装完成' \
   -stroke none -fill '#8FB8B3' -pointsize 13 -annotate +0+140 '澈禾已成功安装到您的电脑' \
   -gravity northwest -fill '#7F969D' -pointsize 12 -annotate +12+8 '澈禾 安装向导' \
   -fill none -stroke '#2A3E48' -strokewidth 1 -draw "rectangle 0,0 399,299" \
   bg233.miff
im bg233.miff -strip -sampling-factor 1x1 -interlace none -quality 92 "$out/233.jpg"

# 234: start button strip of the post-install dialog, 292 x 46 (146 x 46 each),
# 24-bit BMP without alpha: the corners are drawn onto the dialog's slate.
for s in n h; do
  if [[ $s == n ]]; then label_button 146 46 7 "$teal_hi" "$teal_lo" 20 '立即体验' b.miff
  else label_button 146 46 7 "$teal_hov_hi" "$teal_hov_lo" 20 '立即体验' b.miff; fi
  im -size 146x46 xc:"$dlg_dark" b.miff -composite b234$s.miff
done
im b234n.miff b234h.miff +append -alpha off -type TrueColor BMP3:"$out/234.bmp"

# 235: close button of the post-install dialog, 116 x 29: four 29 x 29 frames
# (normal, hover, pressed, disabled), palette with transparency; at (370,1)
# on the slate. Drawn onto the slate, then the slate itself is made transparent.
x_frame() {  # BACKGROUND(or none) GLYPH OUT
  local bg=()
  [[ $1 != none ]] && bg=(-fill "$1" -draw "roundrectangle 3,3 25,25 4,4")
  im -size 29x29 xc:"$dlg_dark" "${bg[@]}" -fill none -stroke "$2" -strokewidth 1.6 \
     -draw "stroke-linecap round line 10,10 19,19" -draw "stroke-linecap round line 19,10 10,19" \
     -fuzz 0 -transparent "$dlg_dark" "$3"
}
x_frame none '#9FB2B8' x0.miff
x_frame '#E5534B' white x1.miff
x_frame '#C2413A' '#F3D6D4' x2.miff
x_frame none '#3C515A' x3.miff
im x0.miff x1.miff x2.miff x3.miff -background none +append s235.miff
emit_palette s235.miff 235

# Application icon (resource 128): the brand mark at 16, 32, 48 and 256.
mark 16 i16.png; mark 32 i32.png; mark 48 i48.png; mark 256 i256.png
for f in i16 i32 i48 i256; do im $f.png -strip "${png_chunks[@]}" PNG32:$f.png; done
im i16.png i32.png i48.png i256.png "${png_chunks[@]}" ICO:"$icon_out"

echo "draw_skin: wrote $(ls "$out" | grep -cE '^[0-9]{3}\.(png|jpg|bmp)$') pictures to $out and $icon_out"
