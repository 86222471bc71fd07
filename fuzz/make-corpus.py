#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from the test fixtures and the
bundled resources: python3 fuzz/make-corpus.py (from the project's root)."""
import glob, hashlib, json, os, re

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
corpus = os.path.join(root, "fuzz", "corpus")
DECODERS = 23  # the length of the table in reply_records.cpp


def write(target, data):
    if isinstance(data, str):
        data = data.encode()
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()[:16]), "wb") as f:
        f.write(data)


literals = []
for path in sorted(glob.glob(os.path.join(root, "tests", "**", "*.cpp"), recursive=True)):
    for text in re.findall(r'R"\((.*?)\)"', open(path, encoding="utf-8").read(), re.S):
        try:
            value = json.loads(text)
        except ValueError:
            continue
        if isinstance(value, (dict, list)) and len(text) >= 12 and text not in literals:
            literals.append(text)

for k, text in enumerate(literals):
    write("reply_records", bytes([k % DECODERS]) + text.encode())
    if '"status' in text or '"description"' in text:
        write("error_body", text)
    if k % 6 == 0:
        write("user_defaults", b"key\0" + text.encode())
    if k % 3 == 0:
        write("json_text", text)
for text in ['{"a":1,"b":[-0,1.5e-3,18446744073709551616,-9223372036854775809],"a":null}',
             '"\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00 caf\u00e9 \U0001F600"',
             '\ufeff [true,false,null,1E+2,0.1]', '[[[[[[[[[[{"x":[]}]]]]]]]]]]',
             # Past sixteen keys the reader finds earlier ones by a table: duplicates on both sides.
             '{' + ''.join('"k%d":%d,' % (i, i) for i in range(40)) + '"k3":{"k3":1,"k3":2},"k30":[],"k3":0}']:
    write("json_text", text)

for path in glob.glob(os.path.join(root, "resources", "*.plist")):
    write("property_list", open(path, "rb").read())
for path in glob.glob(os.path.join(root, "resources", "*.lproj", "*.strings")):
    data = open(path, "rb").read()
    write("strings_table", data)
    # Short pieces too, so that mutations start from small inputs.
    for line in data.splitlines()[:40]:
        if line.strip():
            write("strings_table", line + b"\n")
            write("template_filler", b"\x02" + line + b"\0Mona\0" + b"42")

for text in ["#FF0000", "FF0000", "#ff000080", "#abc", "0x1A2B3C", "#", "", "#GGHHII", " #00FF00 "]:
    write("color", text)
for text in ["%@ and %@", "%2$@ %1$@", "100%% sure", "%d %s %@", "%@", "%9$@"]:
    write("template_filler", b"\x02" + text.encode() + b"\0first\0second")
for address, name, value in [
    ("https://pay.example.test/zidedova-api/api/merchant/info", "accountNumber", "M+1/2"),
    ("http://127.0.0.1:8080/path?a=1&b=2#frag", "a", "x y"),
    ("https://user:pw@host.test:443/p%20q?x", "x", "%zz"),
    ("mailto:someone@example.test", "q", "\u00e9\u0661"),
]:
    write("url_query", f"{address}\0{name}\0\x01{value}")
for seed in [b"\x01M1\0\x01R1\0\x01key-9\0\x01Mona\0\x01m@x.io\0\x01010\0\x01C1\0" + b"\x40\x69\x10\x00\x00\x00\x00\x00",
             b"\x01" + "\u0645\u062a\u062c\u0631".encode() + b"\0\x00\0\x01\0"]:
    for case in range(7):
        write("request_builders", seed + b"\x00" * 16 + b"\x014111111111111111\0\x0107\0\x012030\0\x01123\0\x01tok\0"
              + b"\x01Nile St$#!$Floor 3\0\x01Ali\0CARD\0extra\0" + b"\x00" * 8 + bytes([case]) + b"\x01coupon\0x")
# The field targets: typing digits one by one (piece i is the digit i), a "/"
# (10) and a point (12), one step as [op 0 = type][piece][1 = no paste].
def typing(pieces, field=None):
    steps = b""
    for piece in pieces:
        steps += (bytes([field]) if field is not None else b"") + bytes([0, piece, 1])
    return steps
sixteen = [4, 1, 1, 1] * 4
for field in range(3):
    write("card_row_fields", b"\x00" + typing(sixteen if field == 0 else [1, 2, 3, 4], field))
write("card_row_fields", b"\x01" + typing([5], 0) + bytes([1, 3]) + bytes([1, 4, 0, 2]) + typing([9], 1))
for field in range(4):
    write("add_card_fields", typing(sixteen if field == 0 else [1, 2, 3, 4], field))
write("add_card_fields", typing([9, 8, 1, 8, 0, 0], 0))
for account in [b"\x00\x01\x00\x00\x01\x00\x00\x01", b"\x03\x01\x03\x01\x01\x03\x01\x02"]:
    write("points_field", account + typing([1, 0, 12, 5]) + b"\x07")
for text in ['{"results":[{"address_components":[{"long_name":"Egypt","types":["country"]},{"long_name":7,"types":["administrative_area_level_1","administrative_area_level_2"]}],"formatted_address":"12 Nile St"}]}',
             '{"results":[]}', '{"results":[{"formatted_address":5}]}', '[]', '{"predictions":[{"place_id":"p1"}]}']:
    write("maps_replies", text)
# The pages of the web view's tests, with scripts on and off.
for path in sorted(glob.glob(os.path.join(root, "tests", "**", "*.cpp"), recursive=True)):
    for text in re.findall(r'R"html\((.*?)\)html"', open(path, encoding="utf-8").read(), re.S):
        for scripting in (b"\x00", b"\x01"):
            write("web_page", scripting + text.encode() + b"\0form input[type=hidden], #code\0" + b"123456\0document.title")
print(len(literals), "fixture bodies")
