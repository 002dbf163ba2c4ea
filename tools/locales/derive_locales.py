#!/usr/bin/env python3
"""Derives data/locales.tsv, the number, currency, time and date formats of
each language, from the glibc locale sources (Debian package `locales`,
/usr/share/i18n/locales/).

Usage: tools/locales/derive_locales.py [data/languages.tsv] [locale folder] > data/locales.tsv

The committed table is what the build reads; this script only documents where
its values came from and lets a reviewer derive them again. Rules:
- ThousandSeparator, DecimalSeparator: LC_NUMERIC thousands_sep, decimal_point
  (an empty value stays empty: the program then keeps the separator it had).
- CurrencyDecimals, CurrencyString: LC_MONETARY frac_digits, currency_symbol.
- TimeSeparator: the mark between hours and minutes of LC_TIME t_fmt; ":" when
  that is not a single punctuation mark (Japanese writes hours as a word).
- ShortDateFormat: LC_TIME d_fmt in Qt's date-format notation.
- LongDateFormat: LC_TIME date_fmt without its time and zone fields, with full
  day and month names, in Qt's notation.
"""
import os
import re
import sys
import unicodedata

FOLDER = "/usr/share/i18n/locales"


def decode(text):
    return re.sub(r"<U([0-9A-Fa-f]{4,8})>", lambda m: chr(int(m.group(1), 16)), text)


def read_category(locale, category, folder):
    """Keyword -> value text of one category (escapes resolved), following `copy` lines."""
    path = os.path.join(folder, locale)
    lines = open(path, encoding="utf-8").read().split("\n")
    escape, comment = "\\", "%"
    values = {}
    inside = False
    joined = []
    buf = ""
    for line in lines:
        if line.startswith("escape_char"):
            escape = line.split()[1]
        elif line.startswith("comment_char"):
            comment = line.split()[1]
        if line.rstrip().endswith(escape) and not line.rstrip().endswith(escape * 2):
            buf += line.rstrip()[:-1]
            continue
        joined.append(buf + line)
        buf = ""
    for line in joined:
        s = line.strip()
        if not s or s.startswith(comment):
            continue
        if s == category:
            inside = True
            continue
        if inside and s.startswith("END " + category):
            break
        if not inside:
            continue
        key, _, rest = s.partition(" ")
        key = key.split("\t")[0]
        rest = s[len(key):].strip()
        if key == "copy":
            base = read_category(rest.strip('"'), category, folder)
            base.update(values)
            values = base
            continue
        values[key] = re.sub(re.escape(escape) + "(.)", r"\1", rest)
    return values


def string_value(raw):
    if raw is None:
        return ""
    m = re.match(r'"(.*)"', raw)
    return decode(m.group(1)) if m else decode(raw)


QT = {"d": "dd", "-d": "d", "e": "d", "m": "MM", "-m": "M", "Y": "yyyy", "y": "yy", "C": "",
      "b": "MMM", "h": "MMM", "B": "MMMM", "a": "ddd", "A": "dddd", "Ey": "yy", "EY": "yyyy",
      "Od": "dd", "Oe": "d", "Om": "MM", "Oy": "yy", "-e": "d", "-y": "yy", "F": "yyyy-MM-dd", "D": "MM/dd/yy",
      "x": None}
TIME_FIELDS = {"H", "M", "S", "T", "R", "Z", "z", "p", "P", "r", "I", "l", "k", "OH", "OM", "OS", "OI",
               "-H", "-I", "-M", "-S", "-l", "-k"}
TOKEN = re.compile(r"%([-_0^#]?[EO]?[A-Za-z])")


def tokens(fmt):
    out, pos = [], 0
    for m in TOKEN.finditer(fmt):
        if m.start() > pos:
            out.append(("lit", fmt[pos:m.start()]))
        out.append(("fld", m.group(1)))
        pos = m.end()
    if pos < len(fmt):
        out.append(("lit", fmt[pos:]))
    return out


def quote(text):
    # ASCII letters are format letters in Qt's notation: quote the words holding them.
    return re.sub(r"([^\s']*[A-Za-z][^\s']*)", r"'\1'", text)


def to_qt(toks, d_fmt_tokens):
    out = ""
    for kind, value in toks:
        if kind == "lit":
            out += quote(value)
        elif value == "x":
            out += to_qt(d_fmt_tokens, d_fmt_tokens)
        else:
            out += QT.get(value, QT.get(value.lstrip("-_0^#"), ""))
    return out


def long_date(date_fmt, d_fmt):
    toks = tokens(date_fmt)
    kinds = []
    for kind, value in toks:
        if kind == "fld":
            kinds.append("time" if value in TIME_FIELDS else "date")
        else:
            kinds.append("lit")
    kept = []
    for i, (kind, value) in enumerate(toks):
        if kinds[i] == "time":
            continue
        if kinds[i] == "date":
            if value in ("a", "b", "h"):
                value = {"a": "A", "b": "B", "h": "B"}[value]
            kept.append((kind, value))
            continue
        before = kinds[i - 1] if i > 0 else None
        after = kinds[i + 1] if i + 1 < len(toks) else None
        if before in ("date", None) and after in ("date", None):
            kept.append((kind, value))
        elif before == "date":
            # A mark that closes the date (a full stop, a bracket, a counter word) stays;
            # the words that introduce the time do not.
            kept.append((kind, value.split()[0] if value.split() and not value[0].isspace() else ""))
        elif after == "date" and kept:
            kept.append((kind, " "))
    text = to_qt(kept, tokens(d_fmt))
    text = re.sub(r"\s+", " ", text).strip(" ,\u060c")
    return text


def time_separator(t_fmt):
    if "%T" in t_fmt or "%R" in t_fmt or "%r" in t_fmt:
        return ":"
    m = re.search(r"%-?O?[HIkl](.*?)%-?O?M", t_fmt)
    if m and len(m.group(1)) == 1 and unicodedata.category(m.group(1)).startswith("P"):
        return m.group(1)
    return ":"


def main():
    languages = sys.argv[1] if len(sys.argv) > 1 else "data/languages.tsv"
    folder = sys.argv[2] if len(sys.argv) > 2 else FOLDER
    rows = [l.rstrip("\n").split("\t") for l in open(languages, encoding="utf-8") if not l.startswith("#")]
    header, rows = rows[0], rows[1:]
    name_at, locale_at = header.index("name"), header.index("locale")
    print("# Number, currency, time and date formats per language, derived from the glibc locale sources")
    print("# by tools/locales/derive_locales.py. Dates use Qt's format notation (dd, MM, yyyy, ddd, MMMM, ...).")
    print("\t".join(["name", "ThousandSeparator", "DecimalSeparator", "CurrencyDecimals", "CurrencyString",
                     "TimeSeparator", "ShortDateFormat", "LongDateFormat"]))
    for row in rows:
        loc = row[locale_at]
        num = read_category(loc, "LC_NUMERIC", folder)
        mon = read_category(loc, "LC_MONETARY", folder)
        tim = read_category(loc, "LC_TIME", folder)
        thousands = string_value(num.get("thousands_sep"))
        decimal = string_value(num.get("decimal_point")) or "."
        digits = (mon.get("frac_digits") or "2").split()[0]
        currency = string_value(mon.get("currency_symbol"))
        d_fmt = string_value(tim.get("d_fmt"))
        t_fmt = string_value(tim.get("t_fmt"))
        date_fmt = string_value(tim.get("date_fmt")) or "%a %b %e %H:%M:%S %Z %Y"
        short = to_qt(tokens(d_fmt), tokens(d_fmt))
        print("\t".join([row[name_at], thousands, decimal, digits, currency, time_separator(t_fmt), short,
                         long_date(date_fmt, d_fmt)]))


if __name__ == "__main__":
    main()
