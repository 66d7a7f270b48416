#!/usr/bin/env python3
"""Draws the enemy pictures: one SVG per kind and strength under assets/sprites/enemies.

Usage: tools/make_enemy_sprites.py   (writes <kind>_<tier>.svg and prints the file names)
Each kind keeps its shape; the strength shows in its colours, its gear and the rank badge.
"""
import colorsys
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sprites", "enemies")


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, max(0, min(1, l)), max(0, min(1, s)))
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def lerp(a, b, t):
    return a + (b - a) * t


def grad(gid, x1, y1, x2, y2, stops):
    s = "".join('<stop offset="%g" stop-color="%s"/>' % (o, c) for o, c in stops)
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
            % (gid, x1, y1, x2, y2, s))


def rgrad(gid, cx, cy, r, stops):
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%s"/>' % (o, c, a) for o, c, a in stops)
    return '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g">%s</radialGradient>' % (
        gid, cx, cy, r, s)


BANDS = [("#b87333", "#7a4a1f"), ("#d9dde6", "#8a93a3"), ("#ffd34d", "#b8860b"), ("#ff4d6d", "#9d0f2b")]


def badge(t):
    """The rank: a band colour for each three strengths, one to three pips inside it."""
    band = min(t // 3, 3)
    light, dark = BANDS[band]
    pips = 3 if t == 9 else t % 3 + 1
    out = ['<g transform="translate(92 98)">',
           '<path d="M-16 -12 H16 V6 L0 16 L-16 6 Z" fill="%s" stroke="#1a1a22" stroke-width="3" stroke-linejoin="round"/>' % dark,
           '<path d="M-12 -8 H12 V4 L0 11 L-12 4 Z" fill="%s"/>' % light]
    for i in range(pips):
        x = (i - (pips - 1) / 2) * 7
        out.append('<circle cx="%g" cy="-1" r="2.6" fill="#1a1a22"/>' % x)
    out.append("</g>")
    return "".join(out)


def ground(defs):
    defs.append(rgrad("shadow", 60, 108, 40, [(0, "#000000", 0.45), (1, "#000000", 0)]))
    return '<ellipse cx="60" cy="108" rx="40" ry="8" fill="url(#shadow)"/>'


def aura(defs, t, colour):
    if t < 7:
        return ""
    defs.append(rgrad("aura", 60, 58, 56, [(0, colour, 0.0), (0.7, colour, 0.18 + 0.06 * (t - 7)), (1, colour, 0)]))
    return '<circle cx="60" cy="58" r="56" fill="url(#aura)"/>'


def eyes(x1, x2, y, r, t, base):
    glow = ["#fff6c8", "#ffe14d", "#ff9a3c", "#ff3b3b", "#c64dff"][min(t // 2, 4)] if t >= 2 else base
    out = []
    for x in (x1, x2):
        if t >= 2:
            out.append('<circle cx="%g" cy="%g" r="%g" fill="%s" opacity="0.35"/>' % (x, y, r * 2, glow))
        out.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y, r, glow))
    return "".join(out)


def zombie(t):
    defs, body = [], []
    f = t / 9.0
    skin = hsl(lerp(100, 160, f), lerp(0.35, 0.45, f), lerp(0.55, 0.38, f))
    skin_dark = hsl(lerp(100, 160, f), 0.4, lerp(0.36, 0.22, f))
    shirt = hsl(lerp(30, 0, f) + (200 if t >= 5 else 0), 0.35, lerp(0.45, 0.3, f))
    defs.append(grad("skin", 30, 20, 90, 80, [(0, skin), (1, skin_dark)]))
    defs.append(grad("shirt", 20, 70, 100, 110, [(0, shirt), (1, hsl(0, 0, 0.12))]))
    body.append(aura(defs, t, "#7dff8a"))
    body.append(ground(defs))
    # shoulders in a torn shirt
    body.append('<path d="M18 108 C20 82 36 72 60 72 C84 72 100 82 102 108 Z" fill="url(#shirt)" stroke="#14161c" stroke-width="3"/>')
    body.append('<path d="M40 108 L46 94 L50 108 M70 108 L76 90 L82 108" fill="#14161c" opacity="0.5"/>')
    # arms reaching forward
    body.append('<path d="M24 92 C14 84 12 74 18 68" stroke="url(#skin)" stroke-width="10" fill="none" stroke-linecap="round"/>')
    body.append('<path d="M96 92 C106 84 108 74 102 68" stroke="url(#skin)" stroke-width="10" fill="none" stroke-linecap="round"/>')
    # head
    body.append('<path d="M36 44 C36 22 48 14 60 14 C74 14 86 22 85 44 C85 60 76 74 60 74 C44 74 36 60 36 44 Z" fill="url(#skin)" stroke="#14161c" stroke-width="3"/>')
    body.append('<path d="M42 26 C50 18 70 16 80 26" stroke="%s" stroke-width="4" fill="none" opacity="0.6"/>' % skin_dark)
    body.append('<path d="M44 40 L54 44 M76 40 L66 44" stroke="#14161c" stroke-width="4" stroke-linecap="round"/>')
    body.append(eyes(50, 70, 48, 4, t, "#f4f4e8"))
    body.append('<path d="M48 62 C54 58 66 58 72 62 L70 66 L66 63 L62 67 L58 63 L54 67 L50 64 Z" fill="#2a0f12" stroke="#14161c" stroke-width="2"/>')
    if t >= 3:  # stitches
        body.append('<path d="M74 28 L82 40 M75 33 L80 31 M77 37 L82 35" stroke="#2a1a1a" stroke-width="2"/>')
    if t >= 5:  # bandage
        body.append('<path d="M36 36 C48 30 70 30 86 34 L86 40 C70 36 50 36 36 42 Z" fill="#e8e0cc" stroke="#8c8270" stroke-width="1.5"/>')
    if t >= 7:  # bones through the shoulder
        body.append('<path d="M28 80 L20 70 M92 80 L100 70" stroke="#f0ead8" stroke-width="5" stroke-linecap="round"/>')
    return defs, body


def skull(defs, bone, bone_dark, t, y=0):
    defs.append(grad("bone", 36, 14 + y, 84, 70 + y, [(0, bone), (1, bone_dark)]))
    b = ['<path d="M38 %g C38 %g 48 %g 60 %g C72 %g 82 %g 82 %g C82 %g 76 %g 72 %g L72 %g L48 %g L48 %g C44 %g 38 %g 38 %g Z" '
         'fill="url(#bone)" stroke="#14161c" stroke-width="3"/>' % (
             40 + y, 22 + y, 14 + y, 14 + y, 14 + y, 22 + y, 40 + y, 52 + y, 58 + y, 60 + y, 70 + y, 70 + y, 60 + y,
             58 + y, 52 + y, 40 + y)]
    b.append('<path d="M44 %g C44 %g 56 %g 56 %g C56 %g 44 %g 44 %g Z" fill="#14161c"/>' % (
        42 + y, 36 + y, 36 + y, 44 + y, 52 + y, 50 + y, 42 + y))
    b.append('<path d="M76 %g C76 %g 64 %g 64 %g C64 %g 76 %g 76 %g Z" fill="#14161c"/>' % (
        42 + y, 36 + y, 36 + y, 44 + y, 52 + y, 50 + y, 42 + y))
    if t >= 2:
        b.append(eyes(50, 70, 45 + y, 3, t, "#ffffff"))
    b.append('<path d="M57 %g L60 %g L63 %g Z" fill="#14161c"/>' % (58 + y, 52 + y, 58 + y))
    b.append('<path d="M50 %g V%g M55 %g V%g M60 %g V%g M65 %g V%g M70 %g V%g" stroke="#14161c" stroke-width="2"/>' % (
        (62 + y, 70 + y) * 5))
    return "".join(b)


def helmet(t, y=0):
    if t < 3:
        return ""
    metal = "#8d96a6" if t < 6 else "#d4a72c"
    dark = "#4a5160" if t < 6 else "#7a5a10"
    out = ['<path d="M36 %g C36 %g 48 %g 60 %g C72 %g 84 %g 84 %g L84 %g L36 %g Z" fill="%s" stroke="#14161c" stroke-width="3"/>' % (
        38 + y, 20 + y, 10 + y, 10 + y, 10 + y, 20 + y, 38 + y, 40 + y, 40 + y, metal)]
    out.append('<path d="M58 %g H62 V%g H58 Z" fill="%s"/>' % (12 + y, 40 + y, dark))
    if t >= 6:  # horns
        out.append('<path d="M38 %g C26 %g 22 %g 26 %g C30 %g 34 %g 40 %g Z" fill="#efe6d0" stroke="#14161c" stroke-width="2.5"/>' % (
            28 + y, 24 + y, 12 + y, 4 + y, 14 + y, 20 + y, 24 + y))
        out.append('<path d="M82 %g C94 %g 98 %g 94 %g C90 %g 86 %g 80 %g Z" fill="#efe6d0" stroke="#14161c" stroke-width="2.5"/>' % (
            28 + y, 24 + y, 12 + y, 4 + y, 14 + y, 20 + y, 24 + y))
    return "".join(out)


def ribs(defs, bone, t):
    cloth = hsl(lerp(220, 280, t / 9.0), 0.3, lerp(0.35, 0.22, t / 9.0))
    defs.append(grad("cloth", 20, 72, 100, 110, [(0, cloth), (1, "#101016")]))
    return ('<path d="M22 108 C24 86 38 76 60 76 C82 76 96 86 98 108 Z" fill="url(#cloth)" stroke="#14161c" stroke-width="3"/>'
            '<path d="M48 84 C54 82 66 82 72 84 M46 92 C54 90 66 90 74 92 M48 100 C54 98 66 98 72 100" stroke="%s" stroke-width="4" fill="none" stroke-linecap="round"/>'
            '<path d="M60 78 V106" stroke="%s" stroke-width="4"/>' % (bone, bone))


def skeleton_sword(t):
    defs, body = [], []
    f = t / 9.0
    bone = hsl(lerp(45, 30, f), lerp(0.45, 0.35, f), lerp(0.86, 0.62, f))
    bone_dark = hsl(35, 0.3, lerp(0.6, 0.38, f))
    body.append(aura(defs, t, "#6fd3ff"))
    body.append(ground(defs))
    body.append(ribs(defs, bone, t))
    body.append(skull(defs, bone, bone_dark, t))
    body.append(helmet(t))
    # the sword, held up on the right
    blade = "#dfe6ef" if t < 6 else "#ffe08a"
    length = 44 + 3 * t
    defs.append(grad("blade", 96, 100 - length, 104, 100, [(0, "#ffffff"), (1, blade)]))
    body.append('<g transform="rotate(18 100 96)">')
    body.append('<path d="M96 96 L96 %g L100 %g L104 %g L104 96 Z" fill="url(#blade)" stroke="#14161c" stroke-width="2.5"/>' % (
        100 - length, 92 - length, 100 - length))
    body.append('<path d="M88 96 H112 V102 H88 Z" fill="#6b4b2a" stroke="#14161c" stroke-width="2.5"/>')
    body.append('<path d="M97 102 H103 V114 H97 Z" fill="#3b2a1a" stroke="#14161c" stroke-width="2"/>')
    if t >= 6:
        body.append('<circle cx="100" cy="99" r="3" fill="#ff4d6d"/>')
    body.append("</g>")
    return defs, body


def skeleton_bow(t):
    defs, body = [], []
    f = t / 9.0
    bone = hsl(lerp(48, 20, f), 0.35, lerp(0.84, 0.6, f))
    bone_dark = hsl(30, 0.3, lerp(0.58, 0.36, f))
    hood = hsl(lerp(110, 0, f), lerp(0.25, 0.5, f), lerp(0.3, 0.25, f))
    body.append(aura(defs, t, "#b07dff"))
    body.append(ground(defs))
    body.append(ribs(defs, bone, t))
    # hood behind the skull
    defs.append(grad("hood", 30, 10, 90, 80, [(0, hood), (1, "#0c0c10")]))
    body.append('<path d="M30 60 C26 30 40 8 60 8 C80 8 94 30 90 60 L82 78 L38 78 Z" fill="url(#hood)" stroke="#14161c" stroke-width="3"/>')
    body.append(skull(defs, bone, bone_dark, t, 4))
    # the bow across the left side
    wood = ["#8b5a2b", "#6e6e6e", "#e8e0c8", "#3fd0ff"][min(t // 3, 3)]
    body.append('<path d="M24 20 C4 50 4 80 24 108" stroke="%s" stroke-width="6" fill="none" stroke-linecap="round"/>' % wood)
    body.append('<path d="M24 20 L24 108" stroke="#e8e8e8" stroke-width="1.8"/>')
    body.append('<path d="M24 64 L52 64" stroke="#c8a06a" stroke-width="3"/><path d="M52 64 L44 59 L44 69 Z" fill="#d9dde6"/>')
    if t >= 6:  # a quiver over the shoulder
        body.append('<path d="M86 70 L100 40 L108 44 L94 74 Z" fill="#5a3a22" stroke="#14161c" stroke-width="2"/>'
                    '<path d="M100 40 L98 30 M104 42 L104 32 M107 44 L110 35" stroke="#e8e8e8" stroke-width="2"/>')
    return defs, body


def mech_warrior(t):
    defs, body = [], []
    metals = [("#aeb6c2", "#5b6472"), ("#c98d4a", "#6e4520"), ("#4f5666", "#23262e"), ("#ffd34d", "#9a6b00")]
    light, dark = metals[min(t // 3, 3)]
    visor = ["#59e0ff", "#7dff8a", "#ffb347", "#ff4d4d"][min(t // 3, 3)]
    defs.append(grad("metal", 20, 20, 100, 110, [(0, light), (1, dark)]))
    body.append(aura(defs, t, visor))
    body.append(ground(defs))
    # body and shoulder plates
    body.append('<path d="M26 108 L30 80 L90 80 L94 108 Z" fill="url(#metal)" stroke="#14161c" stroke-width="3"/>')
    body.append('<path d="M14 92 C14 78 22 72 34 72 L40 86 L20 98 Z" fill="url(#metal)" stroke="#14161c" stroke-width="3"/>')
    body.append('<path d="M106 92 C106 78 98 72 86 72 L80 86 L100 98 Z" fill="url(#metal)" stroke="#14161c" stroke-width="3"/>')
    body.append('<circle cx="60" cy="94" r="8" fill="%s" stroke="#14161c" stroke-width="2.5"/>' % visor)
    # head with visor
    body.append('<path d="M38 24 H82 L86 66 H34 Z" fill="url(#metal)" stroke="#14161c" stroke-width="3" stroke-linejoin="round"/>')
    body.append('<path d="M42 38 H78 V50 H42 Z" fill="#0e1118" stroke="#14161c" stroke-width="2"/>')
    body.append('<path d="M44 44 H76" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % visor)
    body.append('<path d="M46 58 H74 M50 62 H70" stroke="%s" stroke-width="2.5"/>' % dark)
    antennas = 1 + t // 4
    for i in range(antennas):
        x = 60 + (i - (antennas - 1) / 2) * 14
        body.append('<path d="M%g 24 V12" stroke="#14161c" stroke-width="3"/><circle cx="%g" cy="10" r="4" fill="%s"/>' % (x, x, visor))
    if t >= 5:  # rivets on the chest plate
        for x in (36, 84):
            body.append('<circle cx="%g" cy="88" r="2.5" fill="%s" stroke="#14161c" stroke-width="1"/>' % (x, light))
    return defs, body


def mech_eye(t):
    defs, body = [], []
    f = t / 9.0
    iris = hsl(lerp(190, 330, f), 0.85, 0.55)
    shell = ["#9aa4b4", "#7b6fa8", "#3d4452", "#d9b24a"][min(t // 3, 3)]
    defs.append(grad("shell", 20, 20, 100, 100, [(0, "#ffffff"), (0.25, shell), (1, "#1a1d24")]))
    defs.append(rgrad("iris", 60, 56, 20, [(0, "#ffffff", 1), (0.3, iris, 1), (1, hsl(lerp(190, 330, f), 0.8, 0.25), 1)]))
    body.append(aura(defs, t, iris))
    body.append(ground(defs))
    spikes = 4 + t // 2
    import math
    for i in range(spikes):
        a = 2 * math.pi * i / spikes - math.pi / 2
        x1, y1 = 60 + 36 * math.cos(a), 56 + 36 * math.sin(a)
        x2, y2 = 60 + 50 * math.cos(a), 56 + 50 * math.sin(a)
        body.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="#14161c" stroke-width="8" stroke-linecap="round"/>'
                    '<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (
                        x1, y1, x2, y2, x1, y1, x2, y2, shell))
    body.append('<circle cx="60" cy="56" r="38" fill="url(#shell)" stroke="#14161c" stroke-width="3"/>')
    body.append('<circle cx="60" cy="56" r="27" fill="#f4f6fa" stroke="#14161c" stroke-width="2.5"/>')
    body.append('<circle cx="60" cy="56" r="18" fill="url(#iris)"/>')
    body.append('<circle cx="60" cy="56" r="7" fill="#0b0b10"/><circle cx="54" cy="50" r="3.5" fill="#ffffff"/>')
    body.append('<path d="M26 46 C34 30 48 24 60 24" stroke="#ffffff" stroke-width="3" fill="none" opacity="0.5"/>')
    if t >= 4:  # lid plates
        body.append('<path d="M33 44 C42 30 78 30 87 44 C78 38 42 38 33 44 Z" fill="%s" stroke="#14161c" stroke-width="2"/>' % shell)
    return defs, body


def wolf(t):
    defs, body = [], []
    furs = [("#9aa0a8", "#5c6068"), ("#a7774a", "#5e3e22"), ("#44464c", "#1c1d22"), ("#e8e8ee", "#9aa0b0"),
            ("#8a2230", "#3a0c14")]
    light, dark = furs[min(t // 2, 4)]
    defs.append(grad("fur", 20, 10, 100, 100, [(0, light), (1, dark)]))
    body.append(aura(defs, t, "#ff5a5a"))
    body.append(ground(defs))
    # ears
    body.append('<path d="M28 44 L30 8 L52 30 Z" fill="url(#fur)" stroke="#14161c" stroke-width="3" stroke-linejoin="round"/>')
    body.append('<path d="M92 44 L90 8 L68 30 Z" fill="url(#fur)" stroke="#14161c" stroke-width="3" stroke-linejoin="round"/>')
    body.append('<path d="M34 36 L34 18 L46 30 Z M86 36 L86 18 L74 30 Z" fill="#e8a0a0" opacity="0.7"/>')
    # head and muzzle
    body.append('<path d="M18 60 C18 36 38 24 60 24 C82 24 102 36 102 60 C102 74 92 84 84 90 L72 106 H48 L36 90 C28 84 18 74 18 60 Z" '
                'fill="url(#fur)" stroke="#14161c" stroke-width="3" stroke-linejoin="round"/>')
    body.append('<path d="M42 70 C44 86 52 100 60 100 C68 100 76 86 78 70 C70 64 50 64 42 70 Z" fill="%s" opacity="0.85"/>' % (
        "#f0ece4" if t // 2 != 3 else "#ffffff"))
    body.append('<path d="M52 74 C56 70 64 70 68 74 C66 80 54 80 52 74 Z" fill="#14161c"/>')
    body.append('<path d="M60 80 V88 M52 90 C56 94 64 94 68 90" stroke="#14161c" stroke-width="2.5" fill="none"/>')
    body.append('<path d="M52 92 L54 98 L56 92 M64 92 L66 98 L68 92" fill="#ffffff" stroke="#14161c" stroke-width="1"/>')
    body.append('<path d="M36 50 L50 56 M84 50 L70 56" stroke="#14161c" stroke-width="4" stroke-linecap="round"/>')
    body.append(eyes(46, 74, 58, 4, t + 2, "#ffd34d"))
    if t >= 4:  # scar
        body.append('<path d="M76 40 L84 62 M78 46 L84 44 M80 52 L86 50" stroke="#3a0c14" stroke-width="2.5"/>')
    if t >= 6:  # spiked collar
        body.append('<path d="M34 96 C48 110 72 110 86 96 L88 104 C72 118 48 118 32 104 Z" fill="#3a2a1e" stroke="#14161c" stroke-width="2"/>')
        for x in (40, 52, 68, 80):
            body.append('<path d="M%g 106 L%g 116 L%g 107 Z" fill="#d9dde6" stroke="#14161c" stroke-width="1"/>' % (x - 3, x, x + 3))
    return defs, body


def spider(_t):
    defs, body = [], []
    defs.append(grad("carapace", 30, 30, 90, 100, [(0, "#5a4a6a"), (1, "#15121c")]))
    body.append(ground(defs))
    for side in (-1, 1):
        for i, (ky, fy) in enumerate(((48, 30), (58, 52), (68, 78), (76, 100))):
            kx = 60 + side * (30 + 4 * i)
            fx = 60 + side * (50 - 2 * i)
            body.append('<path d="M%g %g Q%g %g %g %g" stroke="#14161c" stroke-width="7" fill="none" stroke-linecap="round"/>' % (
                60 + side * 14, 62, kx, ky - 16, fx, fy))
            body.append('<path d="M%g %g Q%g %g %g %g" stroke="#6a5a7a" stroke-width="3" fill="none" stroke-linecap="round"/>' % (
                60 + side * 14, 62, kx, ky - 16, fx, fy))
    body.append('<ellipse cx="60" cy="78" rx="24" ry="26" fill="url(#carapace)" stroke="#14161c" stroke-width="3"/>')
    body.append('<path d="M54 70 L60 84 L66 70 Z" fill="#c0203a"/>')
    body.append('<circle cx="60" cy="48" r="16" fill="url(#carapace)" stroke="#14161c" stroke-width="3"/>')
    for x, y, r in ((53, 44, 3.5), (67, 44, 3.5), (57, 51, 2.2), (63, 51, 2.2)):
        body.append('<circle cx="%g" cy="%g" r="%g" fill="#ff3b3b"/>' % (x, y, r))
    return defs, body


KINDS = [("zombie", zombie, 9), ("skeleton_sword", skeleton_sword, 10), ("skeleton_bow", skeleton_bow, 10),
         ("mech_warrior", mech_warrior, 10), ("mech_eye", mech_eye, 10), ("wolf", wolf, 10), ("spider", spider, 1)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw, tiers in KINDS:
        for t in range(tiers):
            defs, body = draw(t)
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120">'
                   "<defs>%s</defs>%s%s</svg>\n" % ("".join(defs), "".join(body), badge(t) if tiers > 1 else ""))
            path = os.path.join(OUT, "%s_%d.svg" % (name, t))
            with open(path, "w", encoding="utf-8") as f:
                f.write(svg)
            print(os.path.relpath(path, os.path.join(HERE, "..")))


if __name__ == "__main__":
    main()
