#!/usr/bin/env python3
"""THBTable.FIL byte for byte, by a reader and writer of its own that shares no code with the
programs: the default table built block by block equals what `thbtool init` writes; a table
with records of several subjects out of order, bytes behind texts' lengths, filler slots
holding leftovers, scattered choice entries, odd printer codes and a formula slot loads whole;
and every kind of damage a reader meets (stray bytes, blocks out of order, given twice, missing
or cut short, slots of no subject in use, an end tag early, bytes behind the end block) loads
exactly as the loading steps below say, as `thbtool dump` shows it.

Usage: table_bytes.py THBTOOL"""
import sys

SUBJECTS = 18
FIELDS = 18
SUBJ = 600
FDEF = 31
WIN = 52
CHOICE = 2652
PRN = 47
FORM = 937
CHUNK = 3072
SLOT = 256
MARKER = b"*End of Tallyvane Holdings Book "
END = bytes([21, 32]) + MARKER
assert len(END) == 34

TEXT, DMY, MY, NUM, DOL, PHONE, CHOICE_T = 4, 5, 6, 7, 8, 9, 10
FORMULA, SUBTOTAL, ACCUM = 1, 2, 3


def pstr(cap, text, tail=b""):
    if isinstance(text, str):
        text = text.encode("cp437")
    assert len(text) <= cap
    body = text + tail
    body = body + bytes(cap - len(body))
    assert len(body) == cap
    return bytes([len(text)]) + body


def blank_def():
    d = bytearray(FDEF)
    d[7] = 32
    return bytes(d)


def field_def(ftype, row, col, length, p2, seq, pos, title, flag=32, pline=0, pcol=0):
    return bytes([ftype, row, col, length, p2, seq, pos, flag, pline, pcol]) + pstr(20, title)


def subject(title, fields, free=0):
    """fields: list of tuples (type, row, col, len, p2, pos, title); sequence = line."""
    out = pstr(40, title) + bytes([free])
    for i in range(FIELDS):
        if i < len(fields):
            f = fields[i]
            if isinstance(f, bytes):
                out += f
            else:
                t, row, col, ln, p2, pos, ti = f
                out += field_def(t, row, col, ln, p2, i + 1, pos, ti)
        else:
            out += blank_def()
    assert len(out) == SUBJ
    return out


def free_subject():
    return subject("", [], free=1)


def T(title, row, col, ln, pos, t=TEXT):
    return (t, row, col, ln, 0, pos, title)


def A(title, row, col, fld):
    return (ACCUM, row, col, fld, 0, 0, title)


def S(title, row, col, fld, brk):
    return (SUBTOTAL, row, col, fld, brk, 0, title)


DEFAULT_SUBJECTS = [
    ("Insurance Policies", [
        T("      Company:", 2, 2, 30, 1), T("     Policy #:", 4, 2, 20, 31),
        T("     Coverage:", 6, 2, 10, 51, DOL), T("      Premium:", 8, 2, 6, 61, DOL),
        T(" Date Expires:", 10, 2, 6, 67, DMY), T("      Comment:", 12, 2, 30, 73),
        S("Coverage by Company:", 6, 41, 3, 1), S("Premium by Company:", 8, 41, 4, 1),
        A("Total Coverage:", 14, 2, 3), A("Total Premium:", 14, 41, 4)]),
    ("Art, Jewelry & Collectibles", [
        T("Item:", 2, 2, 20, 1), T("Description:", 4, 2, 40, 21), T("Location:", 6, 2, 15, 61),
        T("Acquired:", 8, 2, 6, 76, DMY), T("Acquired From:", 10, 2, 20, 82),
        T("Cost:", 12, 2, 10, 102, DOL), T("Value:", 14, 2, 10, 112, DOL),
        A("Total Cost:", 12, 41, 6), A("Total Value:", 14, 41, 7)]),
    ("Household Inventory", [
        T("Location:", 2, 2, 15, 1), T("Item:", 4, 2, 20, 16), T("Serial Number:", 4, 41, 20, 36),
        T("Description:", 6, 2, 40, 56), T("Acquired:", 8, 2, 6, 96, DMY),
        T("Acquired From:", 10, 2, 20, 102), T("Cost:", 12, 2, 10, 122, DOL),
        T("Value:", 14, 2, 10, 132, DOL), A("Total Cost:", 12, 41, 7), A("Total Value:", 14, 41, 8),
        S("Cost by Room:", 15, 2, 7, 1), S("Value by Room:", 15, 41, 8, 1)]),
    ("Credit Card Inventory", [
        T("Card Number:", 2, 2, 20, 1), T("Company/Bank:", 4, 2, 25, 21),
        T("Expires:", 6, 2, 4, 46, MY), T("Telephone Number:", 8, 2, 10, 50, PHONE),
        T("Credit Limit:", 10, 2, 6, 60, DOL), A("Total Credit:", 10, 41, 5)]),
    ("Safe Deposit Boxes", [
        T("Name of Bank:", 2, 2, 20, 1), T("Branch:", 2, 41, 20, 21), T("Address:", 4, 2, 20, 41),
        T("Telephone Number:", 4, 41, 10, 61, PHONE), T("Number of Box:", 6, 2, 10, 71),
        T("Location of Keys:", 8, 2, 20, 81), T("In Name Of:", 10, 2, 20, 101),
        T("Who else has access:", 12, 2, 20, 121)]),
    ("Safe Deposit Box Inventory", [
        T("Name of Bank:", 2, 2, 20, 1), T("Number of Box:", 4, 2, 10, 21),
        T("Date Deposited:", 6, 2, 6, 31, DMY), T("Item:", 8, 2, 40, 37),
        T("Number:", 10, 2, 10, 77, NUM), T("Date Removed:", 12, 2, 6, 87, DMY),
        T("Comment:", 14, 2, 40, 93)]),
    ("Video Cassette Recordings", [
        T("Recording Title:", 2, 2, 40, 1), T("Description:", 4, 2, 40, 41),
        T("Rating:", 6, 2, 4, 81), T("Date Recorded:", 8, 2, 6, 85, DMY),
        T("Tape Position:", 10, 2, 4, 91, NUM), T("Movie Length:", 10, 41, 4, 95, NUM)]),
    ("Book Inventory", [
        T("Book Title:", 2, 2, 40, 1), T("    Author:", 4, 2, 20, 41), T("   Subject:", 6, 2, 30, 61),
        T("Cost:", 8, 2, 6, 91, DOL), T("Value:", 10, 2, 6, 97, DOL),
        A("Total Cost:", 8, 41, 4), A("Total Value:", 10, 41, 5)]),
    ("Computer Inventory", [
        T("System:", 2, 2, 20, 1), T("Component:", 4, 2, 40, 21), T("Serial Number:", 6, 2, 20, 61),
        T("Model:", 8, 2, 10, 81), T("Cost:", 10, 2, 6, 91, DOL), T("Value:", 12, 2, 6, 97, DOL),
        A("Total Cost:", 10, 41, 5), A("Total Value:", 12, 41, 6),
        S("Cost by System:", 14, 2, 5, 1), S("Value by System:", 14, 41, 6, 1)]),
    ("Software Inventory", [
        T("Name:", 2, 2, 40, 1), T("Company:", 4, 2, 20, 41), T("Category:", 6, 2, 30, 61),
        T("Cost:", 8, 2, 6, 91, DOL), T("Value:", 10, 2, 6, 97, DOL),
        A("Total Cost:", 8, 41, 4), A("Total Value:", 10, 41, 5)]),
    ("Investment Portfolio", [
        T("Fund/Stock Name:", 2, 2, 20, 1), T("Account Number:", 4, 2, 15, 21),
        T("As Of Date:", 4, 41, 6, 36, DMY), T("Company:", 6, 2, 20, 42),
        (CHOICE_T, 8, 2, 1, 1, 62, "Investment Type:"), (CHOICE_T, 8, 41, 1, 2, 63, "Keogh/IRA:"),
        T("Date Invested:", 10, 2, 6, 64, DMY), T("Telephone Number:", 10, 41, 10, 70, PHONE),
        T("Investment:", 12, 2, 10, 80, DOL), T("Value:", 14, 2, 10, 90, DOL),
        A("Total Investment:", 12, 41, 9), A("Total Value:", 14, 41, 10)]),
]

DEFAULT_WINDOWS = [
    ("Title", 1, 1, 3, 80, "7 112 0 7 0 0 0 0 47 0 0"),
    ("Main Menu", 4, 23, 11, 32, "7 112 14 112 0 0 0 0 47 112 0"),
    ("Data Window", 4, 1, 19, 80, "2 7 112 7 14 79 0 0 47 16 0"),
    ("Disk Warning", 4, 10, 3, 44, "4 71 0 71 0 0 0 0 47 71 0"),
    ("Back Ground", 4, 1, 19, 80, "0 16 0 16 0 0 0 0 47 17 0"),
    ("Choice", 7, 60, 15, 19, "4 32 2 32 0 0 0 0 47 32 0"),
    ("[ Output ]", 7, 60, 6, 17, "5 48 3 48 48 3 0 0 47 62 0"),
    ("[ Menu Defaults ]", 1, 1, 23, 80, "2 14 64 14 0 32 0 0 47 14 0"),
    ("[ Delete Subjects ]", 4, 10, 9, 32, "2 7 74 7 0 0 0 0 47 4 0"),
    ("[ Subjects ]", 4, 16, 9, 32, "2 7 74 7 0 0 0 0 47 4 0"),
    ("[ Help ]", 10, 20, 12, 43, "3 32 2 32 0 0 0 0 47 32 0"),
    ("Dummy", 4, 41, 18, 40, "0 0 0 0 0 0 0 0 47 0 0"),
    ("Status Area", 23, 1, 3, 80, "0 112 0 112 0 116 0 0 47 0 0"),
]

DEFAULT_MENUS = [
    ("Fund", [" ", "Bond Fund", "Cert of Deposit", "Mutual Fund", "Money Market", "Stock"]),
    ("Keogh/IRA", [" ", "Keogh Fund", "IRA Fund"]),
    ("Frequency", ["None", "Daily", "Weekly", "Monthly", "Quarterly", "Semi-annual", "Annual",
                   "Other"]),
]

EPSON = [55, 80, b"\x1b@", b"\x0c", b"\x0e", b"\x14", b"\x0f", b"\x12", b"\x1b-\x01",
         b"\x1b-\x00", b"0000"]


def windows(rows=DEFAULT_WINDOWS):
    out = b""
    for name, top, left, h, w, rest in rows:
        nums = [int(x) for x in rest.split()]
        assert len(nums) == 11
        out += bytes([top, left, h, w] + nums) + pstr(36, name)
    assert len(out) == 676
    return out


def choice_table(menus=DEFAULT_MENUS, layout=None):
    """layout: optional list of (slot index 0..99, menu, code, text) overriding the default
    placement (entries of the menus in slots 1.. in order)."""
    names = b"".join(pstr(20, m[0]) for m in menus) + b"".join(
        pstr(20, "") for _ in range(12 - len(menus)))
    slots = [bytes(24)] * 100
    if layout is None:
        layout = []
        i = 0
        for mi, (_, entries) in enumerate(menus):
            for k, e in enumerate(entries):
                layout.append((i, mi + 1, chr(65 + k), e))
                i += 1
    for idx, menu, code, text in layout:
        slots[idx] = bytes([menu]) + pstr(1, code) + pstr(20, text)
    out = names + b"".join(slots)
    assert len(out) == CHOICE
    return out


def printer(codes=EPSON):
    out = bytes([codes[0], codes[1]]) + b"".join(pstr(4, c) for c in codes[2:])
    assert len(out) == PRN
    return out


def formulas(slots=()):
    """slots: list of (slot 1..24, subject, field, text)."""
    body = [bytes(39)] * 24
    for n, subj, fld, text in slots:
        body[n - 1] = bytes([subj, fld]) + pstr(36, text)
    out = bytes([len(slots)]) + b"".join(body)
    assert len(out) == FORM
    return out


def default_subjects():
    s = [subject(t, f) for t, f in DEFAULT_SUBJECTS]
    return s + [free_subject() for _ in range(SUBJECTS - len(s))]


def header(subjects=None, win=None, ch=None, prn=None, form=None):
    subjects = subjects or default_subjects()
    out = b""
    for b in range(6):
        out += bytes([16]) + b"".join(subjects[3 * b:3 * b + 3])
    out += bytes([20]) + (win or windows())
    out += bytes([18]) + (ch or choice_table())
    out += bytes([19]) + (prn or printer())
    out += bytes([17]) + (form or formulas())
    assert len(out) == 15122
    return out


def record(subj, text, tail=b""):
    if isinstance(text, str):
        text = text.encode("cp437")
    return bytes([subj]) + pstr(254, text, tail)


def records_section(recs, filler=None):
    """recs: 256-byte slots in file order; filler(k) -> 256 bytes for the k-th filler slot."""
    out = b""
    for r in recs:
        assert len(r) == SLOT
        out += r
    if len(recs) % 12:
        for k in range(12 - len(recs) % 12):
            out += filler(k) if filler else bytes([22]) + bytes(255)
    return out


def table(recs=(), filler=None, **kw):
    return header(**kw) + records_section(list(recs), filler) + END


# ---------------------------------------------------------------- decoding


class Decoded:
    pass


def unpstr(b):
    n = b[0]
    return bytes(b[1:1 + n]), n


def decode_strict(data):
    """Decode a file as the writers write it; returns (model, problems)."""
    p = []
    d = Decoded()
    pos = 0
    d.subjects = []
    for blk in range(6):
        if data[pos] != 16:
            p.append(f"byte {pos}: tag {data[pos]} where subject block {blk} belongs")
        body = data[pos + 1:pos + 1801]
        for k in range(3):
            d.subjects.append(body[600 * k:600 * k + 600])
        pos += 1801
    for tag, size, name in ((20, 676, "windows"), (18, 2652, "choices"), (19, 47, "printer"),
                            (17, 937, "formulas")):
        if data[pos] != tag:
            p.append(f"byte {pos}: tag {data[pos]} where {name} block belongs")
        setattr(d, name, data[pos + 1:pos + 1 + size])
        pos += 1 + size
    assert pos == 15122
    d.records = []
    d.fillers = []
    rest = data[pos:]
    if len(rest) < 34 or rest[-34:] != END:
        p.append("file does not end with the end block")
    sect = rest[:-34]
    if len(sect) % CHUNK:
        p.append(f"record section {len(sect)} bytes, not whole chunks")
    seen_filler = False
    for i in range(0, len(sect), SLOT):
        s = sect[i:i + SLOT]
        if s[0] == 22:
            seen_filler = True
            d.fillers.append((i // SLOT, s))
        else:
            if seen_filler:
                p.append(f"slot {i // SLOT}: record after a filler slot")
            if s[0] > 17:
                p.append(f"slot {i // SLOT}: first byte {s[0]}")
            d.records.append(s)
    if d.fillers and (len(d.records) % 12 == 0):
        p.append("filler slots although the records fill whole chunks")
    if len(sect) != ((len(d.records) + 11) // 12) * CHUNK:
        p.append("chunk count does not match the record count")
    # records in ascending subject order
    subs = [r[0] for r in d.records]
    if subs != sorted(subs):
        p.append("records not grouped by ascending subject")
    # definitions' own invariants
    for si, s in enumerate(d.subjects):
        if s[41] not in (0, 1):
            p.append(f"subject {si}: free flag {s[41]}")
        if s[41] == 1:
            if s[0] != 0:
                p.append(f"subject {si}: free but titled")
    for si, s in enumerate(d.subjects):
        if s[41] == 1 and any(r[0] == si for r in d.records):
            p.append(f"records of free subject {si}")
    return d, p


def load_model(data):
    """The loading algorithm of thb, applied to any bytes: returns subjects (titles and free
    flags), window/choice/printer/formula blocks as loaded, and the lists (per subject, the
    256-byte records in file order), plus whether the lists were prepared."""
    subj = [bytearray(pstr(40, "") + b"\x01" + blank_def() * 18) for _ in range(18)]
    win = bytes(676)
    ch = bytes(2652)
    prn = printer()
    form = bytearray(937)
    pos = 0
    nsub = 0
    lists = None
    n = len(data)

    def take(k):
        nonlocal pos
        b = data[pos:pos + k]
        pos += len(b)
        return b

    while True:
        if pos >= n:
            break
        tag = data[pos]
        pos += 1
        if tag == 21:
            break
        if tag == 16:
            b = take(1800)
            if nsub < 6:
                # a short read fills as far as it goes
                for k in range(3):
                    part = b[600 * k:600 * k + 600]
                    s = subj[3 * nsub + k]
                    s[:len(part)] = part
                nsub += 1
        elif tag == 20:
            b = take(676)
            win = b + win[len(b):]
        elif tag == 18:
            b = take(2652)
            ch = b + ch[len(b):]
        elif tag == 19:
            b = take(47)
            prn = b + prn[len(b):]
        elif tag == 17:
            b = take(937)
            form[:len(b)] = b
            lists = {i: [] for i in range(18) if subj[i][41] == 0}
            while True:
                c = take(3072)
                if not c or c[0] == 21:
                    return subj, win, ch, prn, bytes(form), lists
                for k in range(0, len(c) - len(c) % 256, 256):
                    s = c[k:k + 256]
                    if s[0] == 21:
                        return subj, win, ch, prn, bytes(form), lists
                    if s[0] in lists:
                        lists[s[0]].append(s)
        # any other byte: skipped
    lists = {i: [] for i in range(18) if subj[i][41] == 0}
    return subj, win, ch, prn, bytes(form), lists



def clean_file(model):
    """The file a save of a loaded model writes: the blocks in their order, the records of
    subject 0 up to 17 in list order, filler slots, the end block."""
    subj, win, ch, prn, form, lists = model
    out = b""
    for b in range(6):
        out += bytes([16]) + b"".join(bytes(subj[3 * b + k]) for k in range(3))
    out += bytes([20]) + win + bytes([18]) + ch + bytes([19]) + prn + bytes([17]) + form
    recs = [r for i in range(18) if i in lists for r in lists[i]]
    return out + records_section(recs) + END


def validate(data):
    """Every byte of a file the programs wrote, against the format and the definitions'
    invariants. Returns a list of problems (empty when the file is as described)."""
    d, p = decode_strict(data)
    form = d.formulas
    taken = [(form[1 + 39 * i], form[2 + 39 * i]) for i in range(24)]
    if form[0] != sum(1 for s, f in taken if f != 0):
        p.append(f"formula count {form[0]} but {sum(1 for s, f in taken if f)} slots taken")
    first_free = None
    for si, s in enumerate(d.subjects):
        if s[0] > 40:
            p.append(f"subject {si}: title length {s[0]}")
        if s[41] == 1:
            if first_free is None:
                first_free = si
            if s[42:] != blank_def() * 18:
                p.append(f"subject {si}: free slot with field definitions")
            continue
        if first_free is not None:
            p.append(f"subject {si} in use behind free slot {first_free}")
        pos = 1
        ended = False
        for j in range(18):
            f = s[42 + 31 * j:42 + 31 * j + 31]
            ftype = f[0]
            if ended or ftype == 0:
                ended = True
                if f != blank_def():
                    p.append(f"subject {si} field {j + 1}: not the blank definition: {f.hex()}")
                continue
            if f[5] != j + 1:
                p.append(f"subject {si} field {j + 1}: sequence {f[5]}")
            if f[10] > 20:
                p.append(f"subject {si} field {j + 1}: title length {f[10]}")
            if ftype >= 4 and ftype <= 10:
                fixed = {5: 6, 6: 4, 9: 10, 10: 1}.get(ftype)
                if fixed and f[3] != fixed:
                    p.append(f"subject {si} field {j + 1}: length {f[3]} for type {ftype}")
                if f[6] != pos:
                    p.append(f"subject {si} field {j + 1}: position {f[6]}, expected {pos}")
                pos = f[6] + f[3]
                if ftype != 10 and f[4] != 0:
                    p.append(f"subject {si} field {j + 1}: second parameter {f[4]}")
            elif ftype in (1, 2, 3):
                if f[6] != 0:
                    p.append(f"subject {si} field {j + 1}: position {f[6]} on a computed field")
                if ftype == 1:
                    n = f[3]
                    if not 1 <= n <= 24 or taken[n - 1] != (si, j + 1):
                        p.append(f"subject {si} field {j + 1}: formula slot {n} holds {taken[n - 1] if 1 <= n <= 24 else None}")
            else:
                p.append(f"subject {si} field {j + 1}: type {ftype}")
        if pos - 1 > 254:
            p.append(f"subject {si}: layout {pos - 1} characters")
    for i, (s, f) in enumerate(taken):
        if f:
            sd = d.subjects[s] if s < 18 else None
            if sd is None or sd[41] != 0 or sd[42 + 31 * (f - 1)] != 1 or sd[42 + 31 * (f - 1) + 3] != i + 1:
                p.append(f"formula slot {i + 1}: owner subject {s} field {f} is no formula field naming it")
        elif form[1 + 39 * i:40 + 39 * i] != bytes(39):
            p.append(f"formula slot {i + 1}: free but not zero: {form[1 + 39 * i:40 + 39 * i].hex()}")
    ch = d.choices
    for m in range(12):
        if ch[21 * m] > 20:
            p.append(f"choice menu {m + 1}: name length {ch[21 * m]}")
    count = [0] * 13
    for e in range(100):
        slot = ch[252 + 24 * e:276 + 24 * e]
        if slot[0] > 12:
            p.append(f"choice slot {e + 1}: menu {slot[0]}")
        elif slot[0]:
            count[slot[0]] += 1
            if slot[1] != 1 or slot[2] != 64 + count[slot[0]]:
                p.append(f"choice slot {e + 1}: code {slot[1:3].hex()} for entry {count[slot[0]]} of menu {slot[0]}")
            if ch[21 * (slot[0] - 1)] == 0:
                p.append(f"choice slot {e + 1}: entry of unnamed menu {slot[0]}")
        elif slot != bytes(24) and slot != bytes([0]) + pstr(1, " ") + pstr(20, " "):
            p.append(f"choice slot {e + 1}: free slot holding {slot.hex()}")
    for m in range(1, 13):
        if count[m] > 12:
            p.append(f"choice menu {m}: {count[m]} entries")
    for k in range(9):
        if d.printer[2 + 5 * k] > 4:
            p.append(f"printer code {k}: length {d.printer[2 + 5 * k]}")
    for w in range(13):
        if d.windows[52 * w + 15] > 36:
            p.append(f"window {w + 1}: name length")
    for r in d.records:
        if r[0] < 18 and d.subjects[r[0]][41] != 0:
            p.append(f"record of free subject {r[0]}")
    return d, p


# ---------------------------------------------------------------- the checks


def crafted_table():
    """Records of four subjects out of order, a short text with bytes behind its length, an
    empty one, nine filler slots holding leftovers; a subject of our own with a formula in
    slot 3 and a choice on menu 4, whose entries lie in slots 41, 21 and 91 (so "Green" is its
    first); printer codes with bytes behind their lengths; bytes behind titles and names."""
    subs = default_subjects()
    fields = [T("Qty:", 2, 2, 5, 1, NUM), T("Price:", 4, 2, 8, 6, DOL),
              (FORMULA, 6, 2, 3, 0, 0, "Amount:"), (CHOICE_T, 8, 2, 1, 4, 14, "Colour:"),
              T("Name:", 10, 2, 12, 15)]
    s11 = bytearray(subject("Stock Ledger", fields))
    s11[13:41] = bytes(range(200, 228))
    s11[42 + 31 * 4 + 17:42 + 31 * 5] = b"XYZXYZXYZXYZXY"
    subs[11] = bytes(s11)
    win = bytearray(windows())
    win[52 * 11 + 21:52 * 11 + 26] = b"junk!"
    layout = [(i, m, c, e) for i, (m, c, e) in enumerate(
        (mi + 1, chr(65 + k), e) for mi, (_, es) in enumerate(DEFAULT_MENUS)
        for k, e in enumerate(es))]
    layout += [(40, 4, "B", "Red"), (20, 4, "A", "Green"), (90, 4, "C", "Blue")]
    ch = bytearray(choice_table(DEFAULT_MENUS + [("Colour", [])], layout))
    ch[252 + 24 * 50:252 + 24 * 51] = bytes([0]) + pstr(1, " ") + pstr(20, " ")
    prn = bytearray(printer([66, 132, b"\x1b@", b"\x0c", b"\x0e", b"\x14", b"\x0f", b"\x12",
                             b"\x1b-1", b"\x1b-0", b"AB"]))
    prn[45:47] = b"\xfe\xfd"

    def full(s, *values):
        text = "".join(values)
        return record(s, text.ljust(254))

    recs = [
        full(2, "Kitchen".ljust(15), "Toaster"), full(0, "Zeta Insurance".ljust(30), "P-77"),
        full(11, "    3", "    1250", "\x02", "bolts"),
        record(0, "Acme Mutual".ljust(30) + "P-1", b"\x01\x02\x03tail bytes"),
        full(2, "Attic".ljust(15), "Trunk"), full(11, "   10", "     499", "\x01", "nuts"),
        record(11, "   10     499 ", b"short record tail"), full(2, "Kitchen".ljust(15), "Kettle"),
        full(7, "Dune".ljust(40), "Frank Herbert"), full(0, "Acme Mutual".ljust(30), "P-2"),
        full(2, "Cellar".ljust(15), "Wine"), full(10, "Index".ljust(20), "A-1".ljust(15), "010188"),
        record(2, ""), full(11, "    1", "      99", " ", "washer"), full(0, "Beta"),
    ]
    leftovers = [b"\x16" + recs[k][1:] for k in (0, 5, 9)]
    return table(recs, lambda k: leftovers[k % 3], subjects=subs, win=bytes(win), ch=bytes(ch),
                 prn=bytes(prn), form=formulas([(3, 11, 3, "F1*F2")]))


def damaged_tables(good):
    """Each kind of damage the loading steps name, made from a good table with records."""
    head, rest = good[:15122], good[15122:-34]
    sizes = [1801] * 6 + [677, 2653, 48, 938]
    bl, at = [], 0
    for n in sizes:
        bl.append(head[at:at + n])
        at += n
    j = b"".join
    return {
        "stray bytes between header blocks": j(bl[:3]) + b"\x00\x07\xff" + j(bl[3:7]) + b"\x2a"
        + j(bl[7:]) + rest + END,
        "header blocks in another order": j(bl[:6]) + bl[8] + bl[7] + bl[6] + bl[9] + rest + END,
        "subject blocks behind the others": bl[0] + j(bl[6:9]) + j(bl[1:6]) + bl[9] + rest + END,
        "no window block": j(bl[:6]) + j(bl[7:]) + rest + END,
        "no formula block": j(bl[:9]) + rest + END,
        "no choice or printer block": j(bl[:7]) + bl[9] + rest + END,
        "cut in the choice block": j(bl[:7]) + bl[7][:1000],
        "cut in a subject block": j(bl[:3]) + bl[3][:700],
        "cut in a chunk": head + rest[:3072 + 700],
        "cut on a slot boundary": head + rest[:3072 + 512],
        "no end block": head + rest,
        "slots of a free subject and of none": head + bytes([13]) + rest[1:256] + bytes([18])
        + rest[257:512] + bytes([20]) + rest[513:768] + bytes([23]) + rest[769:1024]
        + bytes([255]) + rest[1025:] + END,
        "a seventh subject block": j(bl[:6]) + bl[3] + j(bl[6:]) + rest + END,
        "bytes after the end block": good + b"trailing",
        "an end tag inside a chunk": head + rest[:768] + bytes([21]) + rest[769:] + END,
        "an end block at a chunk's start": head + rest[:3072] + END + rest[3072:] + END,
        "an end tag among the headers": j(bl[:8]) + bytes([21]) + j(bl[8:]) + rest + END,
        "a window block given twice": j(bl[:7]) + bl[6][:10] + bytes(667) + j(bl[7:]) + rest + END,
    }


def main():
    import os
    import subprocess
    import tempfile
    thbtool = sys.argv[1]
    failures = []

    def run(*args):
        return subprocess.run([thbtool, *args], capture_output=True)

    with tempfile.TemporaryDirectory() as tmp:
        # The default table, as described block by block, is what init writes.
        init = run("init", tmp)
        written = open(os.path.join(tmp, "THBTable.FIL"), "rb").read()
        expected = table()
        if init.returncode != 0 or written != expected:
            first = next((i for i, (a, b) in enumerate(zip(written, expected)) if a != b), None)
            failures.append(f"init: {len(written)} bytes, first difference at {first}")
        _, problems = validate(written)
        failures += [f"init: {p}" for p in problems]

        def put(name, data):
            path = os.path.join(tmp, name)
            open(path, "wb").write(data)
            return path

        # A sound table with everything in it loads without a word and as the model says.
        good = crafted_table()
        path = put("good.FIL", good)
        check = run("check", path)
        if check.returncode != 0 or b"no anomalies" not in check.stdout:
            failures.append(f"crafted table: check said {check.stdout.decode(errors='replace')}")
        model = load_model(good)
        counts = {i: len(r) for i, r in model[5].items()}
        for i, n in counts.items():
            line = f"subject {i} ".encode()
            found = [l for l in check.stdout.splitlines() if l.startswith(line)]
            if len(found) != 1 or not found[0].endswith(f" {n} record{'s' * (n != 1)}".encode()):
                failures.append(f"crafted table: subject {i} expected {n} records: {found}")
        if run("dump", path).stdout != run("dump", put("clean.FIL", clean_file(model))).stdout:
            failures.append("crafted table: its dump differs from its clean form's")
        menu4 = [l for l in run("dump", path).stdout.splitlines() if l.startswith(b"choice menu 4 ")]
        if menu4 != [b'choice menu 4 "Colour": A="Green" B="Red" C="Blue"']:
            failures.append(f"crafted table: menu 4 in slot order expected, dump says {menu4}")

        # Every kind of damage loads as the loading steps say, and is named.
        for name, data in damaged_tables(good).items():
            path = put("damaged.FIL", data)
            clean = put("clean.FIL", clean_file(load_model(data)))
            got, want = run("dump", path), run("dump", clean)
            if got.returncode != 0 or got.stdout != want.stdout:
                failures.append(f"{name}: loads otherwise than described")
            reordered = name.startswith(("header blocks in", "subject blocks behind"))
            if run("check", path).returncode != (0 if reordered else 1):
                failures.append(f"{name}: check's exit status")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    import sys
    sys.exit(main())
