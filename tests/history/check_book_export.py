#!/usr/bin/env python3
"""Reads the word book's exports back as their programs do and checks every field: the TSV with a
reader that follows Anki's text importer, the CSV with Python's csv module, as spreadsheets read
it. Usage: check_book_export.py BOOK_EXPORT_TOOL"""
import csv
import html
import json
import os
import re
import subprocess
import sys
import tempfile
import time

LABELS = [["en-uk", "英語→ウクライナ語"], [None, "（既定）"]]


def entry(word, dict_value="en-uk", added=1_700_000_000, rows=None, example=""):
    return {"word": word, "dict": dict_value, "added": added,
            "rows": rows if rows is not None else [["body", [[False, word + " "], [True, "訳"]]]],
            "example": example}


BOOK = [
    entry("слово", rows=[["head", [[False, "сло́во"]]], ["body", [[False, "1. "], [True, "言葉"], [False, " (n)"]]]]),
    # Every character that could break a field or a line of either format.
    entry('a\tb "c", d\ne', None, 1_700_000_060,
          [["head", [[True, "見出し\tタブ"]]], ["body", [[False, "<b>&amp;</b>\r\n\"x\""]]], ["body", []]]),
    entry("", "uk-en", 0, []),
    # What a spreadsheet would run as a formula, and what Anki would skip as a comment line.
    entry("=1+1"), entry("+380"), entry("-minus"), entry("@user"), entry("\tтаб"), entry("\rcr"),
    entry("#tag"), entry('#"q"', rows=[]),
    entry("формула", rows=[["body", [[False, "=HYPERLINK(\"x\")"]]]]),
    # Control characters never reach a file raw.
    entry("nul\0end", rows=[["body", [[False, "esc\x1b[31m"], [True, "c1\x85\x9f"], [False, "del\x7f\x01"]]]]),
    entry("\0=lead"),
    # The sentence a word came from, with what could break its field.
    entry("кіт", example="Мій кіт спить.\tА пес — ні!"),
    entry("#приклад", example="#коментар? «Ні»."),
]

HEAD = '<div style="color:#1f4e8c;font-weight:bold">'
JA = '<span style="color:#0b6b3a">'
FORMULA_LEADS = "=+-@\t\r"


def shown(text):
    """Control characters but tab, line feed and carriage return, written out."""
    out = []
    for c in text:
        if (ord(c) < 0x20 and c not in "\t\n\r") or ord(c) == 0x7F:
            out.append("\\x%02x" % ord(c))
        elif 0x80 <= ord(c) <= 0x9F:
            out.append("\\u%04x" % ord(c))
        else:
            out.append(c)
    return "".join(out)


def expected_field_html(text):
    return html.escape(shown(text)).replace("\t", "&#9;").replace("\n", "<br>").replace("\r", "&#13;")


def expected_back(rows):
    out = []
    for kind, pieces in rows:
        out.append(HEAD if kind == "head" else "<div>")
        for is_ja, text in pieces:
            escaped = expected_field_html(text)
            out.append(JA + escaped + "</span>" if is_ja else escaped)
        out.append("</div>")
    return "".join(out)


def expected_cell(text):
    text = shown(text)
    return "'" + text if text[:1] and text[0] in FORMULA_LEADS else text


def plain(rows):
    return "\n".join("".join(text for _, text in pieces) for _, pieces in rows)


def minutes(seconds):
    return time.strftime("%Y-%m-%d %H:%M", time.localtime(seconds))


def csv_records(text, delimiter):
    """Records as the Rust csv crate reads them with Anki's settings (no header record, '#' as
    the comment byte): a record that starts with '#' is skipped to the end of its line, empty
    lines are skipped, a field that starts with a double quote is quoted and "" inside it is one
    quote mark."""
    records, i, n = [], 0, len(text)
    while i < n:
        if text[i] == "#":
            end = text.find("\n", i)
            i = n if end < 0 else end + 1
            continue
        if text[i] in "\r\n":
            i += 1
            continue
        record = []
        while True:
            field = []
            if i < n and text[i] == '"':
                i += 1
                while True:
                    assert i < n, "a quoted field is not closed"
                    if text[i] == '"':
                        if text[i + 1:i + 2] == '"':
                            field.append('"')
                            i += 2
                            continue
                        i += 1
                        break
                    field.append(text[i])
                    i += 1
                assert i == n or text[i] in delimiter + "\r\n", "text after a closing quote"
            else:
                while i < n and text[i] not in delimiter + "\r\n":
                    field.append(text[i])
                    i += 1
            record.append("".join(field))
            if i < n and text[i] == delimiter:
                i += 1
                continue
            i += 2 if text[i:i + 2] == "\r\n" else 1
            break
        records.append(record)
    return records


def anki_read(text):
    """A text file as Anki's importer (2.1.55 and later) takes it: the "#key:value" lines at the top
    set the options, the separator before the columns that it splits; the notes are the records."""
    options = {}
    for line in text.split("\n"):
        if not line.startswith("#"):
            break
        key, colon, value = line[1:].partition(":")
        if not colon:
            continue
        key = key.strip().lower()
        if key == "columns":
            value = csv_records(value, {"tab": "\t"}.get(options.get("separator", "").strip().lower(), ","))[0]
        options[key] = value
    return options, csv_records(text, "\t" if options.get("separator", "").strip().lower() == "tab" else ",")


def check_tsv(path):
    raw = open(path, "rb").read()
    assert not raw.startswith(b"\xef\xbb\xbf"), "TSV begins with a byte-order mark"
    text = raw.decode("utf-8")
    options, notes = anki_read(text)
    assert options.get("separator") == "tab", options
    assert options.get("html") == "true", options
    # The fields of Anki's basic note type in Japanese ("基本": 表面, 裏面), so that Anki maps the
    # columns to them by name, and the example sentence.
    assert options.get("columns") == ["表面", "裏面", "例文"], options
    assert len(notes) == len(BOOK), (len(notes), notes)
    for note, e in zip(notes, BOOK):
        assert len(note) == 3, note
        front, back, example = note
        assert example == expected_field_html(e["example"]), (example, e["example"])
        assert front == expected_field_html(e["word"]), (front, e["word"])
        assert back == expected_back(e["rows"]), (back, expected_back(e["rows"]))
        # A card program renders the back: its text is the rows' text.
        rendered = html.unescape(re.sub(r"<[^>]+>", "", back.replace("<br>", "\n")))
        assert rendered == "".join(shown(t) for _, p in e["rows"] for _, t in p), rendered
    assert not re.search(r"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]", text), "a control character reached the TSV"


def check_csv(path):
    raw = open(path, "rb").read()
    assert not raw.startswith(b"\xef\xbb\xbf")
    assert raw.endswith(b"\r\n") and b"\r\n" in raw
    assert not re.search(r"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]", raw.decode("utf-8")), "a control character reached the CSV"
    with open(path, encoding="utf-8", newline="") as f:
        records = list(csv.reader(f, strict=True))
    assert records[0] == ["単語", "辞書", "追加日時", "結果"], records[0]
    assert len(records) == len(BOOK) + 1, len(records)
    labels = {value: label for value, label in LABELS}
    for record, e in zip(records[1:], BOOK):
        dict_cell = labels.get(e["dict"], e["dict"] or "")
        expected = [expected_cell(e["word"]), expected_cell(dict_cell), minutes(e["added"]), expected_cell(plain(e["rows"]))]
        assert record == expected, (record, expected)
        for cell in record:
            assert not cell[:1] or cell[0] not in FORMULA_LEADS, ("a cell a spreadsheet would run", cell)
    # Each cell that had to be defused is quoted, its "'" inside the quotes.
    for word in ("=1+1", "+380", "-minus", "@user", "\tтаб", "\rcr"):
        assert ('"\'' + word + '"').encode() in raw, word


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        book, tsv, csv_path = (os.path.join(folder, name) for name in ("book.json", "book.tsv", "book.csv"))
        with open(book, "w", encoding="utf-8") as out:
            json.dump({"labels": LABELS, "book": BOOK}, out, ensure_ascii=False)
        subprocess.run([tool, book, tsv, csv_path], check=True)
        check_tsv(tsv)
        check_csv(csv_path)
    print("book exports read back as Anki and the csv module read them")


if __name__ == "__main__":
    main()
