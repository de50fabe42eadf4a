#!/usr/bin/env python3
"""Builds the gold sets of forms_bench from the Ukrainian manual pages of Debian's manpages-uk.

Run once, by hand; the benchmark reads only the files written here. Needs the Debian packages
manpages-uk, apertium-rus-ukr (its Ukrainian analyser, read by lttoolbox's lt-proc) and hunspell
with hunspell-uk.

- forms_gold.tsv: `form<TAB>lemma<TAB>tokens<TAB>half`, inflected nouns, verbs and adjectives of
  the running text whose lemma the analyser gives unambiguously (participles left out), with how
  often each occurs.
- typos_gold.tsv: `typo<TAB>intended<TAB>kind<TAB>half`, one-edit misspellings of those words that
  Hunspell rejects: a learner's confusions and generic key slips.

`half` is "tune" or "held": the code is tuned on the first half only.
"""

import collections
import glob
import gzip
import os
import random
import re
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ANALYSER = "/usr/share/apertium/apertium-rus-ukr/ukr-rus.automorf.bin"
KEPT_TAGS = ("<n>", "<vblex>", "<vbser>", "<vbmod>", "<adj>")
WORD = re.compile(r"[а-яіїєґА-ЯІЇЄҐ]+(?:['’ʼ][а-яіїєґА-ЯІЇЄҐ]+)?")
FORMS_WANTED = 1500
TYPOS_WANTED = 1500

# The Ukrainian ЙЦУКЕН layout, for slips onto a neighbouring key.
ROWS = ["йцукенгшщзхї", "фівапролджє", "ячсмитьбю"]


def neighbours():
    near = collections.defaultdict(set)
    for r, row in enumerate(ROWS):
        for c, ch in enumerate(row):
            for dr, dc in ((0, -1), (0, 1), (-1, 0), (-1, 1), (1, 0), (1, -1)):
                rr, cc = r + dr, c + dc
                if 0 <= rr < len(ROWS) and 0 <= cc < len(ROWS[rr]):
                    near[ch].add(ROWS[rr][cc])
    return near


def page_text(path):
    env = dict(os.environ, MANWIDTH="2000")
    out = subprocess.run(["man", "-l", path], capture_output=True, text=True, env=env).stdout
    return re.sub(r".\x08", "", out)


def analyse(words):
    out = subprocess.run(["lt-proc", "-w", ANALYSER], input="\n".join(words) + "\n",
                         capture_output=True, text=True).stdout
    return re.findall(r"\^([^$]*)\$", out)


def lemma_of(analysis):
    parts = analysis.split("/")
    readings = parts[1:]
    if not readings or readings[0].startswith("*"):
        return None
    lemmas = {r.split("<", 1)[0] for r in readings}
    if len(lemmas) != 1 or not all(any(t in r for t in KEPT_TAGS) for r in readings):
        return None
    # Apertium gives a participle its verb ("вказаний" → вказати) where Ukrainian dictionaries
    # list it as an adjective of its own: no single right answer, so none is kept.
    if any(tag in r for r in readings for tag in ("<np>", "<abbr>", "<pp>")):
        return None
    # Homonyms carry a number: поділ¹.
    return lemmas.pop().rstrip("¹²³⁴⁵⁶⁷⁸⁹⁰")


def half(word):
    return "held" if zlib.crc32(word.encode()) % 2 else "tune"


def rejected_by_hunspell(words):
    out = subprocess.run(["hunspell", "-d", "uk_UA", "-l"], input="\n".join(words) + "\n",
                         capture_output=True, text=True).stdout
    return set(out.split())


def learner_typos(word):
    pairs = [("и", "і"), ("і", "и"), ("і", "ї"), ("ї", "і"), ("и", "ї"), ("ї", "и"), ("е", "є"), ("є", "е"),
             ("г", "ґ"), ("ґ", "г"), ("ш", "щ"), ("щ", "ш")]
    out = []
    for i, ch in enumerate(word):
        for a, b in pairs:
            if ch == a:
                out.append((word[:i] + b + word[i + 1:], "learner " + a + "/" + b))
        if ch == "ь":
            out.append((word[:i] + word[i + 1:], "learner ь left out"))
        if ch == "'":
            out.append((word[:i] + word[i + 1:], "learner apostrophe left out"))
    for i in range(1, len(word)):
        if word[i - 1] in "дтзсцлн" and word[i] in "аоуеи":
            out.append((word[:i] + "ь" + word[i:], "learner ь put in"))
    return out


def generic_typos(word, near):
    out = []
    for i in range(len(word)):
        if word[i] == "'":
            continue
        out.append((word[:i] + word[i + 1:], "deletion"))
        for n in sorted(near.get(word[i], ())):
            out.append((word[:i] + n + word[i + 1:], "neighbour key"))
            out.append((word[:i] + n + word[i:], "insertion"))
    return out


def main():
    counts = collections.Counter()
    for path in sorted(glob.glob("/usr/share/man/uk/man*/*.gz")):
        for token in WORD.findall(page_text(path)):
            token = token.replace("’", "'").replace("ʼ", "'")
            if token.isupper() and len(token) > 1:
                continue
            counts[token] += 1
    words = sorted(counts)
    lemmas = {a.split("/", 1)[0]: lemma_of(a) for a in analyse(words)}
    gold = [(w, lemmas[w]) for w in words if lemmas.get(w) and lemmas[w] != w.lower()]
    gold.sort(key=lambda p: (-counts[p[0]], p[0]))
    gold = gold[:FORMS_WANTED]
    with open(os.path.join(HERE, "forms_gold.tsv"), "w", encoding="utf-8") as f:
        for form, lemma in gold:
            f.write(f"{form}\t{lemma}\t{counts[form]}\t{half(form)}\n")

    rng = random.Random(20261219)
    near = neighbours()
    sources = sorted({w.lower() for w, _ in gold} | {l for _, l in gold if len(l) > 3})
    proposed = []
    for word in sources:
        learner = learner_typos(word)
        generic = generic_typos(word, near)
        if learner:
            proposed.append((*rng.choice(learner), word))
        if generic:
            proposed.append((*rng.choice(generic), word))
    rejected = rejected_by_hunspell([t for t, _, _ in proposed])
    typos = [(t, w, k) for t, k, w in proposed if t in rejected]
    rng.shuffle(typos)
    typos = sorted(typos[:TYPOS_WANTED])
    with open(os.path.join(HERE, "typos_gold.tsv"), "w", encoding="utf-8") as f:
        for typo, word, kind in typos:
            f.write(f"{typo}\t{word}\t{kind}\t{half(word)}\n")
    print(len(gold), "forms,", len(typos), "typos")


if __name__ == "__main__":
    main()
