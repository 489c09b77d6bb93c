#!/usr/bin/env python3
"""Makes the program's built-in resources in resources/: the pictures (tool
and palette strips, instrument pictures, paper textures, the splash and the
cursor shapes), the metronome click and the three small text entries.

Every picture is drawn here from plain shapes, so the bytes are the
program's own. Run it again after changing a drawing:
    python3 scripts/make_resources.py
The build embeds whatever lies in resources/; the file "Name.ext" is found
under the resource name "Name_ext".
"""

import math
import os
import struct
import sys
import wave
import zlib

NAMES = [
    "Accordion_01_png", "Acoustic_Guitar_01_png", "Agogo_01_png",
    "Alto_Clarinet_01_png", "Alto_Sax_01_png", "ArticulationTools24_png",
    "Bagpipe_01_png", "Banjo_01_png", "Baritone_Sax_01_png",
    "BarlineTools24_png", "Bassoon_01_png", "Bass_Clarinet_01_png",
    "Bass_Drum_01_png", "Bass_Guitar_01_png", "Bass_Trombone_01_png",
    "Bongos_01_png", "Border_png", "BrassEnsemble_png", "BrowserUpArrow_png",
    "Browser_png", "CAddTieTask_cpp", "Castanet_01_png", "Celeste_01_png",
    "Cello_01_png", "Chimes_01_png", "Chorus_01_png", "Clarinet_01_png",
    "Classical_Guitar_01_png", "Clavinet_01_png", "ClefTools24_png",
    "Congo_Drums_01_png", "Contra_Bassoon_01_png", "CrossHairCursor_png",
    "CTreeNode_cpp", "Cymbals_01_png", "Digits_png", "Double_Bass_01_png",
    "DragCursorLarge_png", "DragCursor_png", "DragEndCursor_png",
    "DragPitchCursor_png", "DragStartCursor_png", "DrumTools24_png",
    "Drum_Set_01_png", "Drum_Set_02_png", "DynamicTools24_png",
    "Electric_Guitar_01_png", "Electric_Guitar_02_png", "English_Horn_01_png",
    "EOS_png", "Eraser1_png", "EraserCursor_png", "Eraser_png",
    "Euphonium_01_png", "Female_Vocal_01_png", "Flugelhorn_01_png",
    "Flute_01_png", "French_Horn_01_png", "Frog_png", "Glockenspiel_01_png",
    "Gong_01_png", "Grand_Piano_01_png", "GraphicTools24_png",
    "Grey_Coarse_Paper_png", "GroupTools24_png", "GuitarTools24_png",
    "Harmonica_01_png", "Harpsicord_01_png", "Harp_01_png", "HeadTools24_png",
    "icons_zip", "Info_png", "InsDel_png", "JazzTools24_png",
    "Kalimba_01_png", "Keyboard_01_png", "Koto_01_png", "Linear_png",
    "Loop_png", "LR5Background_png", "LR5Icon_png", "LR5Splash_png",
    "MainPanKnob_png", "Male_Vocal_01_png", "Maracas_01_png",
    "mEftFilSvLpGs_def", "Metal_png", "Metronome1_png", "Metronome_png",
    "Mixer1_png", "Mixer_png", "Mordents_png", "MovieMarker_png",
    "MuteSolo_png", "NoteTools24_png", "NoteTools_png", "Oboe_01_png",
    "Ocarina_01_png", "Orchestra_png", "Organ_01_png", "OrnamentTools24_png",
    "PanelBackground_png", "Pan_Flute_01_png", "Paper_Buff_png",
    "Paper_Buff_Recycled_png", "Paper_Cream_png", "Paper_Grey_Stone_png",
    "Paper_Moca_Cream_png", "Paper_Off_White_png", "Paper_Old_png",
    "Paper_Old_Rice_png", "Paper_Old_Small_png", "Paper_Silk_png",
    "Paper_White_Cotton_png", "Paper_White_Cream_png",
    "Paper_White_Grainy_png", "Paper_White_Rice_png",
    "Paper_White_Rippled_png", "Paper_White_Rough_png", "Pencil1_png",
    "Pencil_Insert_png", "Pencil_png", "Piccolo_01_png", "PluginSwitch_png",
    "Recorder_01_png", "Refresh_png", "Reverb_png", "Santur_01_png",
    "Sax_01_png", "ScaleCursor_png", "ScoreIcon1_png", "ScoreIcon_png",
    "ScoreLayout_png", "ScoreParts_png", "Scrub_png", "Select1_png",
    "Select_png", "Shakuhachi_01_png", "Shamisen_01_png", "Shanai_01_png",
    "Sitar_01_png", "Snare_Drum_01_png", "Soprano_Sax_01_png",
    "ST5Background_png", "ST5Icon_png", "ST5SESplash_png", "ST5Splash_png",
    "StdToolbar_png", "StringEnsemble_png", "TablatureTools24_png",
    "Taiko_Drum_01_png", "Tambourine_01_png", "Tenor_Sax_01_png", "Thumb_png",
    "Timpani_01_png", "TinkleBell_png", "TracksIcon1_png", "TracksIcon_png",
    "Transport_png", "TransposedParts_png", "Triangle_01_png",
    "Trombone_01_png", "Trumpet_01_png", "Tuba_01_png",
    "Tubular_Bells_01_png", "Tuplet_Styles_png", "Turns_png",
    "Upright_Piano_01_png", "Viola_01_png", "Violin_01_png",
    "Wind_Chimes_01_png", "Woodblock_01_png", "woodblock_wav",
    "WrenchIcon1_png", "WrenchIcon_png", "Xylophone_01_png",
    "ZoomInCursor_png", "ZoomIn_png", "ZoomOutCursor_png", "ZoomOut_png",
]

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def file_name(name):
    stem, ext = name.rsplit("_", 1)
    return stem + "." + ext


class Picture:
    """An RGBA picture with the few drawing operations the resources need."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = [list(colour) for _ in range(width * height)]

    def blend(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            r, g, b, a = colour
            p = self.px[y * self.w + x]
            inv = 255 - a
            out_a = a + p[3] * inv // 255
            if out_a == 0:
                return
            for i, c in enumerate((r, g, b)):
                p[i] = (c * a + p[i] * p[3] * inv // 255) // out_a
            p[3] = out_a

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.blend(i, j, colour)

    def frame(self, x, y, w, h, colour):
        self.rect(x, y, w, 1, colour)
        self.rect(x, y + h - 1, w, 1, colour)
        self.rect(x, y, 1, h, colour)
        self.rect(x + w - 1, y, 1, h, colour)

    def disc(self, cx, cy, r, colour, ring=0):
        for j in range(int(cy - r) - 1, int(cy + r) + 2):
            for i in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(i - cx, j - cy)
                if d <= r and (ring == 0 or d >= r - ring):
                    self.blend(i, j, colour)

    def ellipse(self, cx, cy, rx, ry, colour, tilt=-0.35):
        c, s = math.cos(tilt), math.sin(tilt)
        for j in range(int(cy - rx) - 1, int(cy + rx) + 2):
            for i in range(int(cx - rx) - 1, int(cx + rx) + 2):
                u = (i - cx) * c + (j - cy) * s
                v = -(i - cx) * s + (j - cy) * c
                if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                    self.blend(i, j, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for k in range(steps + 1):
            t = k / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.rect(int(round(x - width / 2 + 0.5)), int(round(y - width / 2 + 0.5)),
                      width, width, colour)

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(self.px[y * self.w + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head)
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# A 5 x 7 pixel alphabet for the few words the pictures carry.
GLYPHS = {
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    " ": ["00000"] * 7,
}


def text(pic, x, y, words, scale, colour):
    for ch in words:
        rows = GLYPHS[ch]
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "1":
                    pic.rect(x + i * scale, y + j * scale, scale, scale, colour)
        x += 6 * scale


def hue(name):
    h = 0
    for c in name:
        h = (h * 31 + ord(c)) & 0xFFFFFFFF
    angle = (h % 360) / 60.0
    k = lambda n: (n + angle) % 6
    f = lambda n: 1 - max(0, min(k(n), 4 - k(n), 1))
    return tuple(int(60 + 150 * f(n)) for n in (5, 3, 1))


def staff(pic, x0, x1, top, gap, colour):
    for k in range(5):
        pic.rect(x0, top + k * gap, x1 - x0, 1, colour)


def note(pic, x, y, gap, colour, up=True):
    pic.ellipse(x, y, gap * 0.62, gap * 0.42, colour)
    stem_x = int(x + gap * 0.55) if up else int(x - gap * 0.6)
    y0, y1 = (int(y - 3.3 * gap), int(y)) if up else (int(y), int(y + 3.3 * gap))
    pic.rect(stem_x, y0, 1 if gap < 8 else 2, y1 - y0, colour)


def splash(title, tint):
    pic = Picture(560, 320)
    for y in range(320):
        for x in range(560):
            t = y / 320
            pic.px[y * 560 + x] = [int(tint[0] * (1 - t) + 18 * t), int(tint[1] * (1 - t) + 20 * t),
                                   int(tint[2] * (1 - t) + 28 * t), 255]
    staff(pic, 40, 520, 150, 12, (220, 220, 230, 200))
    for k, (dx, step) in enumerate([(90, 4), (150, 2), (210, 5), (270, 3), (330, 6), (390, 4), (450, 1)]):
        note(pic, dx, 150 + step * 6, 12, (245, 245, 250, 255), up=step > 3)
    text(pic, 40, 40, title, 6, (250, 250, 255, 255))
    pic.rect(40, 100, 480, 2, (250, 180, 90, 255))
    return pic


def cursor(kind):
    pic = Picture(20, 20)
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)
    if kind == "CrossHairCursor":
        for c, w in ((white, 3), (black, 1)):
            pic.line(9, 0, 9, 14, c, w)
            pic.line(2, 7, 16, 7, c, w)
    elif kind == "EraserCursor":
        for c, grow in ((black, 1), (white, 0)):
            for j in range(6 - grow, 14 + grow):
                pic.rect(3 + (14 - j) // 2 - grow, j, 9 + 2 * grow, 1, c)
        pic.rect(6, 10, 8, 3, (230, 120, 120, 255))
    elif kind in ("ZoomInCursor", "ZoomOutCursor"):
        pic.disc(8, 8, 6.5, white, 3)
        pic.disc(8, 8, 5.5, black, 1)
        pic.line(13, 13, 18, 18, black, 2)
        pic.rect(5, 8, 7, 1, black)
        if kind == "ZoomInCursor":
            pic.rect(8, 5, 1, 7, black)
    elif kind == "ScaleCursor":
        pic.line(3, 3, 15, 15, white, 3)
        pic.line(3, 3, 15, 15, black, 1)
        for (x, y) in ((2, 2), (12, 12)):
            pic.rect(x, y, 5, 5, black)
    else:
        # The drag cursors: a hand of arrows, larger or marked at one end.
        big = kind == "DragCursorLarge"
        reach = 8 if big else 6
        for c, w in ((white, 3), (black, 1)):
            pic.line(9 - reach, 9, 9 + reach, 9, c, w)
            pic.line(9, 9 - reach, 9, 9 + reach, c, w)
        if kind == "DragStartCursor":
            pic.rect(1, 5, 2, 9, black)
        elif kind == "DragEndCursor":
            pic.rect(17, 5, 2, 9, black)
        elif kind == "DragPitchCursor":
            pic.disc(9, 9, 2.5, black)
    return pic


def strip(name, cells, side):
    pic = Picture(cells * side, side)
    base = hue(name)
    for k in range(cells):
        x = k * side
        pic.rect(x + 2, 2, side - 4, side - 4, base + (60,))
        pic.frame(x + 2, 2, side - 4, side - 4, base + (255,))
        gap = max(3, side // 6)
        note(pic, x + side // 2 - gap // 2, side // 2 + gap * ((k % 3) - 1) + gap, gap, (20, 20, 20, 255))
    return pic


def triangle(pic, x0, y0, x1, y1, colour):
    """A triangle pointing right, its flat side at x0 from y0 to y1."""
    mid = (y0 + y1) / 2
    for x in range(x0, x1 + 1):
        half = (y1 - y0) / 2 * (1 - (x - x0) / max(1, x1 - x0))
        pic.rect(x, int(round(mid - half)), 1, max(1, int(round(2 * half))), colour)


def transport():
    """The film transport's strip of 24-pixel cells: play from the beginning,
    play, stop, record, rewind, fast forward; the other cells are empty
    buttons."""
    side, cells = 24, 12
    pic = Picture(cells * side, side)
    face, edge, ink = (225, 228, 232, 255), (110, 116, 124, 255), (30, 34, 40, 255)
    for k in range(cells):
        x = k * side
        pic.rect(x + 1, 1, side - 2, side - 2, face)
        pic.frame(x + 1, 1, side - 2, side - 2, edge)
    pic.rect(6, 6, 2, 12, ink)
    triangle(pic, 9, 6, 18, 18, ink)
    triangle(pic, side + 8, 5, side + 18, 19, (20, 110, 40, 255))
    pic.rect(2 * side + 7, 7, 10, 10, ink)
    pic.disc(3 * side + 11.5, 11.5, 5, (200, 30, 30, 255))
    for k in (4, 5):
        x = k * side
        if k == 4:
            for i in range(2):
                x0 = x + 5 + i * 7
                for c in range(8):
                    pic.rect(x0 + c, int(12 - c * 5 / 7), 1, max(1, int(c * 10 / 7)), ink)
        else:
            triangle(pic, x + 5, 7, x + 11, 17, ink)
            triangle(pic, x + 12, 7, x + 18, 17, ink)
    return pic


def movie_marker(side=48):
    """A marker flag on a pole over a film strip."""
    pic = Picture(side, side)
    pic.rect(4, 34, side - 8, 10, (40, 40, 44, 255))
    for i in range(6, side - 6, 6):
        pic.rect(i, 36, 3, 2, (230, 230, 230, 255))
        pic.rect(i, 40, 3, 2, (230, 230, 230, 255))
    pic.rect(14, 6, 3, 30, (60, 60, 64, 255))
    for y in range(6, 22):
        w = int(22 * (1 - abs(y - 14) / 16))
        pic.rect(17, y, w, 1, (220, 40, 40, 255))
    return pic


def icon(name, side=48):
    pic = Picture(side, side)
    base = hue(name)
    pic.disc(side / 2 - 0.5, side / 2 - 0.5, side / 2 - 1, base + (255,))
    pic.disc(side / 2 - 0.5, side / 2 - 0.5, side / 2 - 1, (255, 255, 255, 90), 2)
    h = 0
    for c in name:
        h = (h * 131 + ord(c)) & 0xFFFF
    gap = side // 8
    note(pic, side / 2 - gap / 2, side / 2 + gap * (h % 3), gap, (255, 255, 255, 255))
    return pic


def paper(name, side=64):
    tones = {"Buff": (240, 220, 180), "Cream": (250, 240, 210), "Grey": (200, 200, 196),
             "Moca": (225, 205, 170), "Off": (245, 243, 235), "Old": (232, 215, 175),
             "Silk": (250, 248, 240), "White": (252, 252, 250), "Coarse": (190, 190, 190)}
    tone = next((v for k, v in tones.items() if k in name), (245, 240, 230))
    pic = Picture(side, side)
    seed = 0
    for c in name:
        seed = (seed * 31 + ord(c)) & 0x7FFFFFFF
    for i in range(side * side):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        d = (seed >> 16) % 13 - 6
        pic.px[i] = [max(0, min(255, t + d)) for t in tone] + [255]
    return pic


def background(name, side=128):
    pic = Picture(side, side)
    base = hue(name)
    for y in range(side):
        for x in range(side):
            t = (x + y) / (2 * side)
            pic.px[y * side + x] = [int(c * (0.35 + 0.3 * t)) for c in base] + [255]
    return pic


def fader_thumb(width=16, height=22):
    """The mixer fader's cap: drawn 12 pixels into a 40-pixel fader with its
    middle row on the value, so it stays within the fader beside the meter."""
    pic = Picture(width, height)
    for y in range(height):
        shade = int(225 - 110 * y / (height - 1))
        for x in range(1, width - 1):
            pic.blend(x, y, (shade, shade, shade, 255))
    pic.frame(0, 0, width, height, (40, 40, 40, 255))
    for corner in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
        pic.px[corner[1] * width + corner[0]] = [0, 0, 0, 0]
    pic.rect(1, 1, width - 2, 1, (255, 255, 255, 160))
    pic.rect(1, height // 2 - 1, width - 2, 2, (20, 20, 20, 255))
    for y in (height // 2 - 5, height // 2 + 4):
        pic.rect(3, y, width - 6, 1, (90, 90, 90, 200))
    return pic


def std_toolbar():
    """The standard tool bar's ten 24-pixel cells: new page, open folder,
    disk, empty, plus, empty, printer, cross, arrow up, arrow down."""
    side, cells = 24, 10
    pic = Picture(cells * side, side)
    face, edge, ink = (225, 228, 232, 255), (110, 116, 124, 255), (30, 34, 40, 255)
    paper, green, red = (255, 255, 255, 255), (20, 120, 40, 255), (190, 30, 30, 255)
    for k in range(cells):
        x = k * side
        pic.rect(x + 1, 1, side - 2, side - 2, face)
        pic.frame(x + 1, 1, side - 2, side - 2, edge)
    # 0: a new page, its corner folded, a green plus.
    pic.rect(6, 4, 10, 15, paper)
    pic.frame(6, 4, 10, 15, ink)
    pic.line(12, 4, 15, 7, ink)
    pic.rect(13, 13, 7, 2, green)
    pic.rect(15, 11, 2, 7, green)
    # 1: an open folder.
    x = side
    pic.rect(x + 4, 7, 6, 2, (200, 160, 60, 255))
    pic.rect(x + 4, 9, 15, 10, (230, 190, 80, 255))
    pic.frame(x + 4, 9, 15, 10, ink)
    # 2: a disk with its label and shutter.
    x = 2 * side
    pic.rect(x + 5, 5, 14, 14, (50, 80, 150, 255))
    pic.rect(x + 8, 5, 8, 5, (200, 205, 210, 255))
    pic.rect(x + 7, 12, 10, 7, paper)
    pic.frame(x + 5, 5, 14, 14, ink)
    # 4: a green plus.
    x = 4 * side
    pic.rect(x + 6, 11, 12, 3, green)
    pic.rect(x + 10, 7, 3, 12, green)
    # 6: a printer with its sheet.
    x = 6 * side
    pic.rect(x + 8, 4, 8, 6, paper)
    pic.frame(x + 8, 4, 8, 6, ink)
    pic.rect(x + 4, 10, 16, 7, (140, 146, 154, 255))
    pic.frame(x + 4, 10, 16, 7, ink)
    pic.rect(x + 7, 15, 10, 5, paper)
    pic.frame(x + 7, 15, 10, 5, ink)
    # 7: a red cross.
    x = 7 * side
    pic.line(x + 6, 6, x + 17, 17, red, 2)
    pic.line(x + 17, 6, x + 6, 17, red, 2)
    # 8 and 9: arrows up and down.
    for k, up in ((8, True), (9, False)):
        x = k * side
        for r in range(7):
            y = 5 + r if up else 18 - r
            pic.rect(x + 12 - r, y, 2 * r + 1, 1, ink)
        pic.rect(x + 10, 12 if up else 6, 5, 6, ink)
    return pic


def picture(name):
    stem = name[:-4]
    if stem == "Thumb":
        return fader_thumb()
    if stem == "Transport":
        return transport()
    if stem == "StdToolbar":
        return std_toolbar()
    if stem == "MovieMarker":
        return movie_marker()
    if stem.endswith("Cursor") or stem == "DragCursorLarge":
        return cursor(stem)
    if stem == "ST5Splash":
        return splash("STAVERLY 5", (40, 60, 110))
    if stem == "ST5SESplash":
        return splash("STAVERLY SE", (60, 40, 100))
    if stem == "LR5Splash":
        return splash("STAVERLY", (30, 80, 70))
    if stem.endswith("Tools24") or stem in ("Transport", "Tuplet_Styles", "Digits",
                                            "MuteSolo", "InsDel", "Mordents", "Turns", "NoteTools"):
        return strip(stem, 12, 24)
    if stem.startswith("Paper_") or stem == "Grey_Coarse_Paper":
        return paper(stem)
    if "Background" in stem or stem in ("Border", "Metal"):
        return background(stem)
    return icon(stem)


def click(path):
    rate, length = 44100, 0.04
    frames = bytearray()
    for k in range(int(rate * length)):
        t = k / rate
        value = math.sin(2 * math.pi * 1250 * t) * math.exp(-t * 120) * 0.8
        frames += struct.pack("<h", int(value * 32767))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def main():
    os.makedirs(OUT, exist_ok=True)
    if len(NAMES) != 180 or len(set(NAMES)) != 180:
        sys.exit("the resource list must hold 180 different names")
    for name in NAMES:
        path = os.path.join(OUT, file_name(name))
        if name.endswith("_png"):
            with open(path, "wb") as out:
                out.write(picture(name).png())
        elif name.endswith("_wav"):
            click(path)
        elif name.endswith("_zip"):
            with open(path, "wb") as out:  # an empty archive: its end record alone
                out.write(b"PK\x05\x06" + b"\x00" * 18)
        else:
            with open(path, "w") as out:
                out.write("// not used by the program\n")


if __name__ == "__main__":
    main()
