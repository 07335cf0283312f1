#!/usr/bin/python3
"""Reads a sample file with the journeys' reader: its status (attribute 3), the preparation degas flag of
its information and its log entries ("log YYYY-MM-DD HH:MM:SS text", local time fields as stored)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "journeys", "lib"))
from sample_records import decode_payload  # noqa: E402
from subset_file import read_container  # noqa: E402

with open(sys.argv[1], "rb") as f:
    container = read_container(f.read())
s = {"attributes": dict(container["attributes"])}
for type_number in (301, 705):
    if type_number in container["payloads"]:
        name, value = decode_payload(type_number, container["payloads"][type_number])
        s[name] = value
print("status %s" % s["attributes"].get(3, ""))
print("prep %d" % s["info"]["prep_degas_flag"])
for e in s.get("log", {}).get("entries", []):
    t = e["time"]
    print("log %04d-%02d-%02d %02d:%02d:%02d %s" % (t["year"] + 1900, t["mon"] + 1, t["mday"], t["hour"], t["min"],
                                                   t["sec"], e["text"]))
