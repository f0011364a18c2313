#!/usr/bin/env python3
"""Draws the program's icon from scratch: a red ball with a white "15", the ball of the window's
own icon. Writes hd15x5.svg and the PNGs hd15x5-48.png and hd15x5-256.png beside itself. The
digits are strokes, not text, so the picture needs no font. Run it from anywhere."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BOX = 256  # the drawing's own units; the PNGs scale it
BALL = (128.0, 128.0, 120.0)  # centre x, y and radius
SHADE_CENTRE, SHADE_RADIUS = (90.0, 77.0), 179.0
LIGHT, DARK = (255, 150, 140), (190, 20, 20)
STROKE = 24.0

# "1": a flag and a stem; "5": a bar, a stem and a bowl (an arc of 250 degrees).
ONE = [(62.0, 94.0), (88.0, 70.0), (88.0, 186.0)]
BOWL_CENTRE, BOWL_RADIUS, BOWL_FROM, BOWL_TO = (154.0, 146.0), 40.0, -115.0, 135.0


def bowl_point(degrees):
    a = math.radians(degrees)
    return (BOWL_CENTRE[0] + BOWL_RADIUS * math.cos(a), BOWL_CENTRE[1] + BOWL_RADIUS * math.sin(a))


BOWL_START, BOWL_END = bowl_point(BOWL_FROM), bowl_point(BOWL_TO)
FIVE = [(186.0, 70.0), (142.0, 70.0), BOWL_START] + [
    bowl_point(BOWL_FROM + (BOWL_TO - BOWL_FROM) * k / 64) for k in range(1, 65)
]


def svg():
    f = lambda p: "%.1f,%.1f" % p
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{BOX}" height="{BOX}" viewBox="0 0 {BOX} {BOX}">
  <defs>
    <radialGradient id="shade" gradientUnits="userSpaceOnUse" cx="{SHADE_CENTRE[0]}" cy="{SHADE_CENTRE[1]}" r="{SHADE_RADIUS}">
      <stop offset="0" stop-color="rgb{LIGHT}"/>
      <stop offset="1" stop-color="rgb{DARK}"/>
    </radialGradient>
  </defs>
  <circle cx="{BALL[0]}" cy="{BALL[1]}" r="{BALL[2]}" fill="url(#shade)"/>
  <g fill="none" stroke="#fff" stroke-width="{STROKE}" stroke-linecap="round" stroke-linejoin="round">
    <path d="M{f(ONE[0])} L{f(ONE[1])} L{f(ONE[2])}"/>
    <path d="M{f(FIVE[0])} L{f(FIVE[1])} L{f(BOWL_START)} A{BOWL_RADIUS},{BOWL_RADIUS} 0 1 1 {f(BOWL_END)}"/>
  </g>
</svg>
"""


def segment_distance(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def stroke_distance(p):
    return min(
        segment_distance(p, line[i], line[i + 1]) for line in (ONE, FIVE) for i in range(len(line) - 1)
    )


def clamp(v):
    return max(0.0, min(1.0, v))


def pixel(x, y, unit):
    """RGBA of one pixel: coverage from the distance to each edge, in pixels."""
    p = (x, y)
    ball = clamp((BALL[2] - math.hypot(x - BALL[0], y - BALL[1])) / unit + 0.5)
    if ball == 0:
        return (0, 0, 0, 0)
    t = clamp(math.hypot(x - SHADE_CENTRE[0], y - SHADE_CENTRE[1]) / SHADE_RADIUS)
    shade = [LIGHT[i] + (DARK[i] - LIGHT[i]) * t for i in range(3)]
    ink = clamp((STROKE / 2 - stroke_distance(p)) / unit + 0.5)
    colour = [round(c + (255 - c) * ink) for c in shade]
    return (*colour, round(255 * ball))


def png(size):
    unit = BOX / size
    rows = b""
    for y in range(size):
        row = b"\0"
        for x in range(size):
            row += bytes(pixel((x + 0.5) * unit, (y + 0.5) * unit, unit))
        rows += row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def main():
    with open(os.path.join(HERE, "hd15x5.svg"), "w") as out:
        out.write(svg())
    for size in (48, 256):
        with open(os.path.join(HERE, f"hd15x5-{size}.png"), "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
