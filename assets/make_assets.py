#!/usr/bin/env python3
"""Makes the program's own cue sounds (music/*.wav) and ball pictures (CPdata/ball.jpg,
ball1.jpg) from scratch: synthesized tones and shaded spheres. Run it from anywhere; it writes
beside itself. The JPEG step calls ImageMagick's convert."""
import math
import os
import struct
import subprocess
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 22050


def tone(freq, seconds, volume=0.5, shape="sine"):
    samples = []
    count = int(RATE * seconds)
    for i in range(count):
        t = i / RATE
        phase = 2 * math.pi * freq * t
        if shape == "square":
            value = 1.0 if math.sin(phase) >= 0 else -1.0
            value *= 0.5
        else:
            value = math.sin(phase) + 0.25 * math.sin(2 * phase)
        # A short attack and an exponential fade keep the cue free of clicks.
        envelope = min(1.0, i / (0.005 * RATE)) * math.exp(-3.0 * t / seconds)
        samples.append(value * envelope * volume)
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write_wav(name, samples):
    path = os.path.join(HERE, "music", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(
            struct.pack("<h", int(max(-1.0, min(1.0, s)) * 30000)) for s in samples))


def notes(*parts):
    samples = []
    for freq, seconds in parts:
        samples += silence(seconds) if freq == 0 else tone(freq, seconds)
    return samples


CUES = {
    "ok": notes((660, 0.09), (880, 0.16)),
    "error": tone(180, 0.35, 0.45, "square"),
    "start": notes((523, 0.08), (659, 0.08), (784, 0.14)),
    "success": notes((523, 0.09), (659, 0.09), (784, 0.09), (1047, 0.25)),
    "1": tone(740, 0.12, 0.4),
    "2": tone(1200, 0.05, 0.35),
    "3": tone(1500, 0.035, 0.25),
    "haha": notes((784, 0.1), (0, 0.03), (784, 0.1), (0, 0.03), (1047, 0.12), (880, 0.1),
                  (1047, 0.3)),
}


def sphere(path, base, background, size=36):
    """A shaded ball on a flat background, as a binary PPM then JPEG."""
    pixels = bytearray()
    centre = (size - 1) / 2
    radius = size / 2 - 1
    for y in range(size):
        for x in range(size):
            dx, dy = (x - centre) / radius, (y - centre) / radius
            d = math.hypot(dx, dy)
            if d > 1.0:
                pixels += bytes(background)
                continue
            # Light from the upper left, a soft rim and a small highlight.
            light = 0.55 + 0.45 * max(0.0, 1 - math.hypot(dx + 0.35, dy + 0.35))
            glint = max(0.0, 1 - math.hypot(dx + 0.38, dy + 0.42) / 0.28) ** 2
            edge = min(1.0, (1.0 - d) * radius / 1.2)  # antialiased rim
            colour = []
            for c, b in zip(base, background):
                v = c * light + (255 - c * light) * glint
                colour.append(int(b + (min(255, v) - b) * edge))
            pixels += bytes(colour)
    with tempfile.NamedTemporaryFile(suffix=".ppm", delete=False) as ppm:
        ppm.write(b"P6 %d %d 255\n" % (size, size) + bytes(pixels))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["convert", ppm.name, "-quality", "92", path], check=True)
    os.unlink(ppm.name)


def main():
    for name, samples in CUES.items():
        write_wav(name, samples)
    # Numbers 06..10 sit on the grid's light green band, the others on white.
    sphere(os.path.join(HERE, "CPdata", "ball.jpg"), (220, 40, 40), (255, 255, 255))
    sphere(os.path.join(HERE, "CPdata", "ball1.jpg"), (30, 90, 210), (0xE6, 0xFD, 0xE1))


if __name__ == "__main__":
    main()
