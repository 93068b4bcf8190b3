#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/TARGET/.

Each seed is a mode byte (see ReaderFuzz.cpp) and then the bytes of a small
file of the document format, built here from the byte layout: one month with
times, codes, texts and a shown extra row, and every later section, so that
the fuzzer starts from inputs that reach the end of both layouts.
"""

import pathlib
import struct
import zlib

MARKER = 6543247.0


def font(name):
    units = name.encode("utf-16-le")
    return struct.pack("<BiB", 1, -16777208, len(name)) + units + struct.pack("<BiiB", 0, 96, 10, 1)


def wide(text):
    units = text.encode("utf-16-le")
    return struct.pack("<i", len(units) // 2) + units


def leading_settings():
    out = font("Arial") + font("Arial")
    out += struct.pack("<12d", 1, 1, 1, 12.5, 1.5, 2, 1.25, 1.1, 1.2, 1.3, 10, 5)
    out += wide("EUR \u20ac") + wide("J\u00fcrgen \U0001F600")
    out += struct.pack("<4i", 0, 0xFF, 0xFF00, 0xFF0000)
    return out + bytes(i % 2 for i in range(27))


def monday_break_and_overtime():
    return struct.pack("<dBBB6d", 0.5 / 24, 1, 0, 1, 8, 9, 10, 1.25, 1.5, 2)


def currency_column_to_sum_format(with_header=True):
    out = b"\x01" + struct.pack("<6d", *(k / 96 for k in range(6)))
    if with_header:
        out += wide("Kopf") + font("Courier") + b"\x01"
    return out


def month_of_times():
    out = bytearray()
    for k in range(310):
        for c in range(6):
            shown = 1 if (k == 31 and c == 1) else 0
            if k == 30 and c < 2:
                out += bytes([shown, 1]) + struct.pack("<di", (8 + 4.5 * c) / 24, 0)
            elif k == 31 and c == 5:
                out += bytes([shown, 1]) + struct.pack("<di", 0.0, 5)
            elif k == 40:
                out += bytes([shown, 1]) + struct.pack("<di", 0.0, 1)
            else:
                out += bytes([shown, 0])
    return bytes(out)


def month_of_texts(text):
    out = bytearray()
    for k in range(310):
        out += b"\x01" + wide(text) if k in (30, 31) else b"\x00"
    return bytes(out)


def block(month_bytes):
    """A block of 1,212 month flags with March 2024 holding `month_bytes`."""
    out = bytearray()
    for y in range(2000, 2101):
        for m in range(1, 13):
            if month_bytes and y == 2024 and m == 3:
                out += b"\x01" + month_bytes
            else:
                out += b"\x00"
    return bytes(out)


def day_counts_to_holiday_ticks():
    out = b"\x01\x00" + struct.pack("<d", 30) + b"\x01\x01" + struct.pack("<4d", 8, 8, 1.5, 2)
    out += struct.pack("<ii", 9, 2) + b"\x01"
    return out + bytes(1 - i % 2 for i in range(30))


def carry_over_to_the_end():
    carry = [2.5 if (y, m) == (2024, 3) else 0.0 for y in range(2000, 2101) for m in range(1, 13)]
    out = struct.pack("<1212d", *carry)
    out += b"\x01" + struct.pack("<3d", 22 / 24, 6 / 24, 1.25)
    return out + b"\x01\x00" + struct.pack("<ii", 3, 7) + b"\x01"


def setting(name, value):
    return bytes([len(name)]) + name.encode("ascii") + struct.pack("<I", len(value)) + value


def own_holidays():
    """Berlin's Frauentag from 2019 and a day 39 days after Easter, unticked."""
    out = struct.pack("<i", 2)
    out += wide("Frauentag") + bytes([0, 3, 8]) + struct.pack("<iii", 0, 2019, 2100) + b"\x01"
    out += wide("Ausflug") + bytes([1, 1, 1]) + struct.pack("<iii", 39, 2000, 2030) + b"\x00"
    return out


def version_content(year, month, values):
    return struct.pack("<iiI", year, month, len(values)) + b"".join(values)


def version_record(year, month, values):
    content = version_content(year, month, values)
    return b"VERS" + struct.pack("<I", len(content)) + content


def document_record(values):
    content = struct.pack("<I", len(values)) + b"".join(values)
    return b"DOCU" + struct.pack("<I", len(content)) + content


def extension_records():
    records = version_record(2000, 1, [setting("pay.hourlyWage", struct.pack("<d", 11.5)),
                                       setting("breaks.monday", struct.pack("<d", 0.25 / 24))])
    return records + version_record(2026, 7, [setting("ownHolidays", own_holidays())])


def pending_typing(year, month, row, column, text):
    units = text.encode("utf-16-le")
    return b"Rerareraveded offene Eingabe 1\n" + struct.pack("<5i", year, month, row, column, len(units) // 2) + units


def write_seeds(target, seeds):
    folder = pathlib.Path(__file__).resolve().parent / "seeds" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)
        print(target, name, len(data))


def extension(sections):
    """The block after the last section: an older version (another wage and
    Monday break) and the newest, which adds own holidays."""
    records = extension_records()
    head = b"RRVX\r\n\x1a\n" + struct.pack("<iII", 1, zlib.crc32(sections), len(records))
    return head + records + struct.pack("<I", zlib.crc32(head + records))


def main():
    head = leading_settings() + monday_break_and_overtime() + currency_column_to_sum_format()
    write_seeds("ReaderFuzz", {
        # Current layout, one month of times and texts, cut after section 24.
        "current-one-month": b"\x01" + head + block(month_of_times()) + block(month_of_texts("Arzt 10 \u20ac"))
        + block(month_of_texts("T-\U0001F600-42")) + day_counts_to_holiday_ticks(),
        # Current layout, texts only, with every section to the last.
        "current-all-sections": b"\x01" + head + block(b"") + block(month_of_texts("\u00e4\u00f6\u00fc"))
        + block(b"") + day_counts_to_holiday_ticks() + carry_over_to_the_end(),
        # Every section, then the extension block with two versions and own holidays.
        "current-extension": b"\x01" + head + block(b"") + block(b"") + block(b"") + day_counts_to_holiday_ticks()
        + carry_over_to_the_end() + extension(struct.pack("<d", MARKER) + head + block(b"") + block(b"") + block(b"")
                                               + day_counts_to_holiday_ticks() + carry_over_to_the_end()),
        # Old layout (the harness puts the empty time block first), ending after section 8.
        "old-settings": b"\x02" + leading_settings(),
        # Old layout with the harness's empty text block after section 9 and every later section.
        "old-all-sections": b"\x03" + struct.pack("<H", len(leading_settings() + monday_break_and_overtime()))
        + leading_settings() + monday_break_and_overtime() + currency_column_to_sum_format(False) + day_counts_to_holiday_ticks() + carry_over_to_the_end(),
        # A marker the reader refuses, given whole.
        "refused-marker": b"\x00" + struct.pack("<d", 6543246.0) + head,
        # The harness frames these records with the right checksums.
        "block-records": b"\x04" + extension_records(),
        "block-unknown-record": b"\x04" + b"NEXT" + struct.pack("<I", 3) + b"abc" + extension_records(),
        # Document-wide settings: names that no such setting has are passed over.
        "block-document-record": b"\x04" + extension_records()
        + document_record([setting("name", wide("Anna")), setting("later.setting", b"\x01")]),
        # One VERS record's content, framed by the harness.
        "block-one-version": b"\x05" + version_content(2000, 1, [setting("ownHolidays", own_holidays()),
                                                               setting("pay.hourlyWage", struct.pack("<d", 12))]),
    })
    write_seeds("LockFuzz", {
        "lock": b"user=anna\nhost=buero\npid=4242\nsince=2026-07-03T08:12:00\n",
        "rich-text": b"user=<h1>Ihr Konto wurde gesperrt</h1>\x1b[2J\nhost=x\npid=-1\n",
        "no-owner": b"pid=12\nsince=\n",
    })
    write_seeds("PendingTypingFuzz", {
        "remark": pending_typing(2026, 7, 20, 7, "Zahnarzt \u20ac \U0001F600"),
        "time": pending_typing(2000, 1, 0, 0, "074"),
        "last-cell": pending_typing(2100, 12, 309, 7, ""),
    })
    # Steps of 6 bytes: sides, row, column, value, code, second character.
    write_seeds("MergeFuzz", {
        "both-sides": bytes([7, 10, 0, 80, 1, 0, 2, 10, 0, 90, 1, 0, 4, 20, 6, 65, 0, 66, 6, 30, 8, 100, 0, 0]),
        "conflict": bytes([1, 5, 7, 70, 0, 0, 2, 5, 7, 71, 0, 0, 4, 5, 7, 72, 0, 0, 10, 40, 1, 50, 3, 0]),
    })


if __name__ == "__main__":
    main()
