#!/usr/bin/env python3
"""Parses the report page that crash_report_win_tests wrote (ReportPageFile) with
Python's html.parser and checks that the hostile message stayed text: the page has only
its own elements, the text area holds the report exactly, the paragraph the message."""
import sys
from html.parser import HTMLParser
from pathlib import Path


class PageParser(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.starts = []
        self.ends = []
        self.open = []  # (tag, its number among the elements of that tag)
        self.texts = {}  # (tag, number) -> the text directly inside
        self.attributes = {}
        self.problems = []

    def handle_starttag(self, tag, attrs):
        self.starts.append(tag)
        self.attributes.setdefault(tag, []).append(dict(attrs))
        if tag != "br":
            self.open.append((tag, self.starts.count(tag) - 1))

    def handle_endtag(self, tag):
        self.ends.append(tag)
        if not self.open or self.open[-1][0] != tag:
            self.problems.append(f"</{tag}> closes {self.open[-1] if self.open else None}")
            return
        self.open.pop()

    def handle_data(self, data):
        if self.open:
            self.texts[self.open[-1]] = self.texts.get(self.open[-1], "") + data


def main(folder):
    folder = Path(folder)
    # As bytes: the line breaks are part of what is compared.
    page, report, message = ((folder / name).read_bytes().decode("utf-8")
                             for name in ("page.html", "report.txt", "message.txt"))
    parser = PageParser()
    parser.feed(page)
    parser.close()
    problems = parser.problems
    if parser.open:
        problems.append(f"elements left open: {parser.open}")
    for tag in ("script", "b"):
        if tag in parser.starts:
            problems.append(f"the message made a <{tag}> element")
    counts = {tag: parser.starts.count(tag) for tag in ("html", "title", "p", "br", "button", "textarea")}
    expected = {"html": 1, "title": 1, "p": 2, "br": 1, "button": 2, "textarea": 1}
    if counts != expected:
        problems.append(f"elements {counts}, expected {expected}")
    area = parser.attributes.get("textarea", [{}])[0]
    if area.get("id") != "bugReport" or "readonly" not in area or "visibility:hidden;" not in area.get("style", ""):
        problems.append(f"text area attributes {area}")
    # Browsers drop the line break right after <textarea>.
    shown = parser.texts.get(("textarea", 0), "")
    if shown != "\r\n" + report:
        problems.append("the text area does not hold the report exactly")
    paragraph = parser.texts.get(("p", 0), "")
    if paragraph != message:
        problems.append(f"the message reads {paragraph!r}, expected {message!r}")
    if "caf\u00e9" not in message or "</textarea>" not in message:
        problems.append(f"the test's message lost its hostile parts: {message!r}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
