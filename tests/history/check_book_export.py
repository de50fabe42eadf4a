#!/usr/bin/env python3
"""Reads the word book's TSV and CSV exports with Python's csv module, as flash-card programs and
spreadsheets do, and checks every field. Usage: check_book_export.py BOOK_EXPORT_TOOL"""
import csv
import html
import json
import os
import re
import subprocess
import sys
import tempfile
import time

BOOK = [
    {"word": "слово", "dict": "en-uk", "added": 1_700_000_000,
     "rows": [["head", [[False, "сло́во"]]], ["body", [[False, "1. "], [True, "言葉"], [False, " (n)"]]]]},
    # Every character that could break a field or a line of either format.
    {"word": 'a\tb "c", d\ne', "dict": None, "added": 1_700_000_060,
     "rows": [["head", [[True, "見出し\tタブ"]]], ["body", [[False, "<b>&amp;</b>\r\n\"x\""]]], ["body", []]]},
    {"word": "", "dict": "uk-en", "added": 0, "rows": []},
]

HEAD = '<div style="color:#1f4e8c;font-weight:bold">'
JA = '<span style="color:#0b6b3a">'


def expected_back(rows):
    out = []
    for kind, pieces in rows:
        out.append(HEAD if kind == "head" else "<div>")
        for is_ja, text in pieces:
            escaped = html.escape(text).replace("\t", "&#9;").replace("\n", "<br>").replace("\r", "&#13;")
            out.append(JA + escaped + "</span>" if is_ja else escaped)
        out.append("</div>")
    return "".join(out)


def plain(rows):
    return "\n".join("".join(text for _, text in pieces) for _, pieces in rows)


def minutes(seconds):
    return time.strftime("%Y-%m-%d %H:%M", time.localtime(seconds))


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        book, tsv, csv_path = (os.path.join(folder, name) for name in ("book.json", "book.tsv", "book.csv"))
        with open(book, "w", encoding="utf-8") as out:
            json.dump(BOOK, out, ensure_ascii=False)
        subprocess.run([tool, book, tsv, csv_path], check=True)

        raw = open(tsv, "rb").read()
        assert not raw.startswith(b"\xef\xbb\xbf"), "TSV begins with a byte-order mark"
        assert raw.count(b"\n") == len(BOOK), "one note per line"
        with open(tsv, encoding="utf-8", newline="") as f:
            notes = list(csv.reader(f, delimiter="\t"))
        assert len(notes) == len(BOOK), notes
        for note, entry in zip(notes, BOOK):
            assert len(note) == 2, note
            front, back = note
            assert "\t" not in front and "\n" not in front
            assert html.unescape(front.replace("<br>", "\n")) == entry["word"], (front, entry["word"])
            assert back == expected_back(entry["rows"]), (back, expected_back(entry["rows"]))
            # A card program renders the back: its text is the rows' text.
            shown = html.unescape(re.sub(r"<[^>]+>", "", back.replace("<br>", "\n")))
            assert shown == "".join(t for _, p in entry["rows"] for _, t in p), shown

        raw = open(csv_path, "rb").read()
        assert not raw.startswith(b"\xef\xbb\xbf")
        with open(csv_path, encoding="utf-8", newline="") as f:
            records = list(csv.reader(f, strict=True))
        assert records[0] == ["word", "dictionary", "added", "result"], records[0]
        assert len(records) == len(BOOK) + 1
        for record, entry in zip(records[1:], BOOK):
            assert record == [entry["word"], entry["dict"] or "", minutes(entry["added"]), plain(entry["rows"])], record
        assert raw.endswith(b"\r\n") and b"\r\n" in raw
    print("book exports read back with the csv module")


if __name__ == "__main__":
    main()
