#!/usr/bin/env python3
"""The screenshot of the whole screen against ImageMagick's picture of the same display.

screenshot_probe.exe shows a coloured window, captures the screen into a BMP file and
waits; meanwhile `import -window root` photographs the X display. Both pictures must
agree pixel for pixel (but where the probe drew a mouse cursor in), and the window must
be in the screenshot where it was put.

Usage: screen_capture_test.py WINE PROBE WORK_FOLDER
"""
import os
import struct
import subprocess
import sys

WINDOW = (200, 150, 320, 240)  # x, y, width, height
COLOR = (0xC8, 0x32, 0x14)
CURSOR_BOX = 64  # a cursor drawn in lies within this square around its position


ATTEMPTS = 3


def read_bmp(path):
    """Width, height and a function giving the RGB of (x, y) from the top."""
    data = open(path, "rb").read()
    assert data[:2] == b"BM", "not a BMP file"
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    assert bits == 32 and height > 0, (bits, height)

    def at(x, y):
        i = offset + ((height - 1 - y) * width + x) * 4
        return data[i + 2], data[i + 1], data[i]

    return width, height, at


def read_ppm(path):
    data = open(path, "rb").read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        start = i
        while not data[i:i + 1].isspace():
            i += 1
        fields.append(data[start:i])
    i += 1
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])

    def at(x, y):
        j = i + (y * width + x) * 3
        return tuple(data[j:j + 3])

    return width, height, at


def compare_once(wine, probe, work):
    """One screenshot of the probe's and one of ImageMagick's: None when they agree, else
    what differs."""
    ours_path = os.path.join(work, "ours.bmp")
    theirs_path = os.path.join(work, "import.ppm")
    for path in (ours_path, theirs_path):
        if os.path.exists(path):
            os.remove(path)
    x, y, w, h = WINDOW
    color = "%02X%02X%02X" % COLOR
    child = subprocess.Popen([wine, probe, "screen", str(x), str(y), str(w), str(h), color, "Z:" + ours_path],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    facts = {}
    try:
        for line in child.stdout:
            words = line.split()
            if words == ["ready"]:
                break
            if words:
                facts[words[0]] = [int(v) for v in words[1:]]
        else:
            sys.exit("the probe took no screenshot: %s" % facts)
        subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:" + theirs_path], check=True, timeout=60)
    finally:
        if child.poll() is None:
            child.stdin.write("done\n")
            child.stdin.close()
        child.wait(timeout=60)

    width, height, ours = read_bmp(ours_path)
    their_width, their_height, theirs = read_ppm(theirs_path)
    assert (width, height) == (their_width, their_height), ((width, height), (their_width, their_height))
    left, top = facts["origin"]
    drawn, cursor_x, cursor_y = facts["cursor"]

    def near_cursor(px, py):
        return drawn and abs(px + left - cursor_x) < CURSOR_BOX and abs(py + top - cursor_y) < CURSOR_BOX

    different = [(px, py) for py in range(height) for px in range(width)
                 if ours(px, py) != theirs(px, py) and not near_cursor(px, py)]
    if different:
        px, py = different[0]
        return ("%d pixels differ from ImageMagick's, the first at (%d, %d): %s against %s"
                % (len(different), px, py, ours(px, py), theirs(px, py)))

    inside = [(px, py) for py in range(y - top, y - top + h) for px in range(x - left, x - left + w)
              if not near_cursor(px, py)]
    wrong = [p for p in inside if ours(*p) != COLOR]
    if wrong or not inside:
        sys.exit("the window is not where it was put: %d of its pixels differ" % len(wrong))
    ring = [(x - left - 1, y - top - 1), (x - left + w, y - top + h)]
    if all(ours(*p) == COLOR for p in ring):
        sys.exit("the window's colour reaches beyond its rectangle")
    print("%dx%d screenshot equals ImageMagick's; the window at (%d, %d)" % (width, height, x, y))
    return None


def main():
    wine, probe, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    # Tests that take no turn on the shared display may show a window between the two
    # photographs; a difference counts only when it is there on every try.
    for _ in range(ATTEMPTS):
        difference = compare_once(wine, probe, work)
        if difference is None:
            return
        print(difference)
    sys.exit(difference)

if __name__ == "__main__":
    main()
