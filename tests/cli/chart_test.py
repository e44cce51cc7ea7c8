"""The companion's chart, read as a person's tools read it: parsed by a
standard XML parser, rendered by a real SVG renderer, and compared with the
figures of the report that the same loan gives.

    chart_test.py PROGRAM...   (the command that starts korvane-cli)
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

PROGRAM = sys.argv[1:]
SVG = "{http://www.w3.org/2000/svg}"
POINTS_MAX = 2048
EXAMPLE = ["--solve", "payment", "--principal", "100000", "--apr", "6", "--months", "360",
           "--first-payment", "2025-02"]
WORDS = {"infinity", "-infinity", "nan", "-nan", "overflow", "-overflow"}


def run(*args):
    return subprocess.run(PROGRAM + list(args), capture_output=True, timeout=60)


def chart(*args):
    done = run(*args, "--format", "svg")
    assert done.returncode == 0, done.stderr.decode()
    return done.stdout


def report(*args):
    """The report's summary line and its rows as (date, four amount texts)."""
    done = run(*args)
    assert done.returncode == 0, done.stderr.decode()
    lines = done.stdout.decode().split("\r\n")
    rows = []
    for line in lines[6:]:
        if line:
            fields = line.split()
            rows.append((" ".join(fields[:2]), fields[2:]))
    return lines[2], rows


def points(path):
    return [tuple(map(float, p.split(","))) for p in re.findall(r"-?[\d.]+,-?[\d.]+", path.get("d"))]


def series(root, name):
    return next(p for p in root.iter(SVG + "path") if p.get("id") == name)


THIN_SPACE = "\u2009"


def ticks(root, panel=0):
    """The (value, y) of each labelled tick of the amount axis of a panel (0: the lines, 1: the payments)."""
    group = [g for g in root.iter(SVG + "g") if g.get("class") == "axis-left"][panel]
    return [(float(t.text.replace(THIN_SPACE, "")), float(t.get("y")) - 4)
            for t in group.iter(SVG + "text") if t.get("class") == "tick"]


def value_at(axis_ticks, y):
    """The amount that height y stands for, from two of the axis's labels."""
    (v0, y0), (v1, y1) = axis_ticks[0], axis_ticks[-1]
    return v0 + (y - y0) * (v1 - v0) / (y1 - y0)


def figure(text):
    return None if text in WORDS else float(text)


class Chart(unittest.TestCase):
    def check_lines_follow_the_report(self, args, thinned):
        root = ET.fromstring(chart(*args))
        summary, rows = report(*args)
        self.assertEqual(root.find(SVG + "text").text, summary)
        self.assertIn(summary, root.find(SVG + "title").text)
        # Both lines stand on the one amount axis of the upper panel.
        for name, column in (("remaining-principal", 2), ("total-interest", 3)):
            with self.subTest(series=name):
                drawn = points(series(root, name))
                if thinned:
                    self.assertLessEqual(len(drawn), POINTS_MAX)
                else:
                    self.assertEqual(len(drawn), len(rows))
                labels = ticks(root)
                values = [figure(r[1][column]) for r in rows]
                span = labels[-1][0] - labels[0][0]
                for want, got in ((values[0], drawn[0]), (values[-1], drawn[-1]),
                                  (min(values), max(drawn, key=lambda p: p[1])),
                                  (max(values), min(drawn, key=lambda p: p[1]))):
                    self.assertAlmostEqual(value_at(labels, got[1]), want, delta=span * 0.002)
                title = series(root, name).find(SVG + "title").text
                self.assertIn(f"from {rows[0][1][column]} in {rows[0][0]}", title)
                self.assertIn(f"to {rows[-1][1][column]} in {rows[-1][0]}", title)
        return root, rows

    def test_example_loan_draws_every_row(self):
        root, rows = self.check_lines_follow_the_report(EXAMPLE, thinned=False)
        labels = [t.text for t in root.iter(SVG + "text") if t.get("class") == "tick"]
        self.assertIn("Jan 2030", labels)
        for value, _ in ticks(root, 0) + ticks(root, 1):
            self.assertEqual(value, round(value))
        amounts = [t.text for t in root.iter(SVG + "text") if t.get("class") == "tick" and "Jan" not in t.text]
        self.assertIn("100" + THIN_SPACE + "000", amounts)
        self.assertIn("600", amounts)
        for text in amounts:
            self.assertRegex(text, "^-?\\d{1,3}(" + THIN_SPACE + "\\d{3})*(\\.\\d+)?$")
        self.assertIn("from Feb 2025 to Jan 2055", root.find(SVG + "desc").text)
        self.assertEqual(len(points(series(root, "principal-part"))), 2 * len(rows))

    def test_every_amount_axis_is_on_the_left(self):
        root = ET.fromstring(chart(*EXAMPLE))
        classes = [g.get("class") for g in root.iter(SVG + "g") if (g.get("class") or "").startswith("axis-")]
        self.assertEqual(classes, ["axis-left", "axis-left", "axis-months"])

    def test_screen_readers_get_the_title_and_description(self):
        root = ET.fromstring(chart(*EXAMPLE))
        self.assertEqual(root.get("role"), "img")
        named = root.get("aria-labelledby").split()
        self.assertEqual(named, [root.find(SVG + "title").get("id"), root.find(SVG + "desc").get("id")])

    def test_longest_schedule_is_thinned_keeping_ends_and_extremes(self):
        args = ["--solve", "months", "--principal", "10000000", "--apr", "0.01", "--payment", "150",
                "--first-payment", "2025-02"]
        document = chart(*args)
        self.assertLess(len(document), 1024 * 1024)
        root, rows = self.check_lines_follow_the_report(args, thinned=True)
        self.assertEqual(len(rows), 65535)
        self.assertIn("Drawn through", root.find(SVG + "desc").text)

    def test_short_schedules_draw(self):
        for months, drawn in (("1", 1), ("0", 0)):
            with self.subTest(months=months):
                args = ["--solve", "payment", "--principal", "1000", "--apr", "5", "--months", months]
                root = ET.fromstring(chart(*args))
                self.assertEqual(len(points(series(root, "remaining-principal"))), drawn)
                self.assertTrue(root.find(SVG + "text").text.startswith("Principal: 1000.00"))

    def test_figures_that_are_words_are_left_out_and_named(self):
        cases = (
            (["--solve", "apr", "--principal", "0", "--payment", "100", "--months", "12"], "Remaining Principal in 12 rows"),
            (["--solve", "payment", "--principal", "1e300", "--apr", "6", "--months", "24"], "(overflow)"),
        )
        for args, named in cases:
            with self.subTest(args=args):
                root = ET.fromstring(chart(*args))
                desc = root.find(SVG + "desc").text
                self.assertIn("Left out of the axes", desc)
                self.assertIn(named, desc)
                for value, _ in ticks(root):
                    self.assertTrue(value == value and abs(value) != float("inf"))

    def test_refused_loan_draws_nothing(self):
        done = run("--solve", "months", "--principal", "100000", "--apr", "6", "--payment", "100", "--format", "svg")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")

    def test_same_loan_gives_the_same_bytes(self):
        self.assertEqual(chart(*EXAMPLE), chart(*EXAMPLE))

    def test_document_is_self_contained(self):
        text = chart(*EXAMPLE).decode()
        self.assertNotIn("<script", text)
        self.assertNotIn("href", text.replace("url(#hatch)", ""))
        root = ET.fromstring(text)
        self.assertEqual(root.get("version"), "1.1")

    def test_renderer_draws_it(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, args in (("example", EXAMPLE), ("empty", ["--solve", "payment", "--months", "0"])):
                with self.subTest(chart=name):
                    svg, png = os.path.join(folder, name + ".svg"), os.path.join(folder, name + ".png")
                    with open(svg, "wb") as out:
                        out.write(chart(*args))
                    done = subprocess.run(["rsvg-convert", svg, "-o", png], capture_output=True)
                    self.assertEqual(done.returncode, 0, done.stderr.decode())
                    self.assertEqual(done.stderr, b"")
                    with open(png, "rb") as image:
                        self.assertEqual(image.read(8), b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
