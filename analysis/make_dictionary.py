#!/usr/bin/env python3
"""Turns the word dictionary and the unknown-word model of Debian's python3-jieba into the
program's compact dictionary, a C++ source holding one byte array (analysis/WordDictionary.h
describes its layout). Run at build time by CMake; needs only Python's standard library, so the
Windows cross-build runs it on the build machine as well.

    make_dictionary.py DICT.TXT FINALSEG_DIR OUTPUT.cpp
"""
import ast
import math
import os
import struct
import sys

MAGIC = b"QYDICT01"
MIN_FLOAT = -3.14e100  # the unknown-word model's score for a character it never saw
STATES = "BMES"


def is_cut_char(ch):
    """Characters the dictionary cut works on: the unified ideographs of U+4E00..U+9FD5."""
    return "\u4e00" <= ch <= "\u9fd5"


def read_words(path):
    """(word -> frequency, total of every frequency) as the cutter counts them: a later line of
    the same word replaces its frequency, the total counts every line."""
    freq = {}
    total = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.strip().split(" ")
            if len(parts) < 2:
                continue
            word, count = parts[0], int(parts[1])
            freq[word] = count
            total += count
    return freq, total


def build_trie(words):
    """Flat trie of the words in breadth-first order: (first_child, frequency, label) lists."""
    children = [{}]
    node_freq = [0]
    for word, count in words.items():
        node = 0
        for ch in word:
            nxt = children[node].get(ch)
            if nxt is None:
                nxt = len(children)
                children[node][ch] = nxt
                children.append({})
                node_freq.append(0)
            node = nxt
        node_freq[node] = count
    order = [0]
    labels = [0]
    first_child = []
    i = 0
    while i < len(order):
        node = order[i]
        first_child.append(len(order))
        for ch in sorted(children[node]):
            order.append(children[node][ch])
            labels.append(ord(ch))
        i += 1
    first_child.append(len(order))
    freqs = [node_freq[n] for n in order]
    return first_child, freqs, labels


def read_table(path):
    """The dictionary assigned to P in one of the model's Python files."""
    with open(path, encoding="utf-8") as f:
        module = ast.parse(f.read(), path)
    for statement in module.body:
        if isinstance(statement, ast.Assign) and any(
            isinstance(t, ast.Name) and t.id == "P" for t in statement.targets
        ):
            return ast.literal_eval(statement.value)
    raise SystemExit(f"{path}: no table P")


def pad(data, alignment):
    return data + b"\0" * (-len(data) % alignment)


def build_blob(dict_path, finalseg_dir):
    freq, total = read_words(dict_path)
    # Only words of ideographs can meet the cut; the others still count in the total.
    words = {
        w: c for w, c in freq.items() if c > 0 and w and all(is_cut_char(ch) for ch in w)
    }
    first_child, freqs, labels = build_trie(words)
    start = read_table(os.path.join(finalseg_dir, "prob_start.py"))
    trans = read_table(os.path.join(finalseg_dir, "prob_trans.py"))
    emit = read_table(os.path.join(finalseg_dir, "prob_emit.py"))
    chars = sorted({ch for s in STATES for ch in emit.get(s, {}) if len(ch) == 1 and ord(ch) < 0x10000})

    nodes = len(freqs)
    header = MAGIC + struct.pack("<IIdII", nodes, len(words), math.log(total), len(chars), 0)
    header += struct.pack("<4d", *(start.get(s, MIN_FLOAT) for s in STATES))
    header += struct.pack(
        "<16d", *(trans.get(a, {}).get(b, float("-inf")) for a in STATES for b in STATES)
    )
    body = struct.pack(f"<{nodes + 1}I", *first_child)
    body += struct.pack(f"<{nodes}I", *freqs)
    body += pad(struct.pack(f"<{nodes}H", *labels), 8)
    body += pad(struct.pack(f"<{len(chars)}H", *(ord(c) for c in chars)), 8)
    body += struct.pack(
        f"<{4 * len(chars)}d",
        *(emit.get(s, {}).get(c, MIN_FLOAT) for c in chars for s in STATES),
    )
    return header + body, len(words), total


def c_literal_lines(data, width=120):
    """The bytes as C string literal lines: printable characters as they are, others as the
    shortest octal escape that the next character cannot extend."""
    lines = []
    line = []
    length = 0
    after_escape = False
    for b in data:
        ch = chr(b)
        if 0x20 <= b < 0x7F and ch not in '"\\?' and not (after_escape and ch in "01234567"):
            piece = ch
            after_escape = False
        else:
            piece = "\\" + format(b, "o")
            after_escape = True
        line.append(piece)
        length += len(piece)
        if length >= width:
            lines.append('"' + "".join(line) + '"')
            line, length, after_escape = [], 0, False
    if line:
        lines.append('"' + "".join(line) + '"')
    return lines


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    dict_path, finalseg_dir, output = sys.argv[1:]
    blob, word_count, total = build_blob(dict_path, finalseg_dir)
    text = [
        "// Generated at build time by analysis/make_dictionary.py from",
        f"// {os.path.basename(dict_path)} ({word_count} words of ideographs, frequency total {total})"
        " and the unknown-word model of Debian's python3-jieba. Do not edit.",
        '#include "WordDictionary.h"',
        "",
        "#pragma GCC diagnostic ignored \"-Woverlength-strings\"",
        "",
        "namespace queyu {",
        "namespace {",
        "alignas(8) const char kBytes[] =",
    ]
    text += c_literal_lines(blob)
    text += [
        ";",
        "} // namespace",
        "",
        "QByteArrayView builtInDictionaryBytes()",
        "{",
        f"    return QByteArrayView(kBytes, {len(blob)});",
        "}",
        "",
        "} // namespace queyu",
        "",
    ]
    tmp = output + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write("\n".join(text))
    os.replace(tmp, output)


if __name__ == "__main__":
    main()
