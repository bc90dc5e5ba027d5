#!/usr/bin/env python3
"""Writes a contact file of 20 sample contacts, for the demo and pictures.

Usage: scripts/sample-contacts.py <path of the Contacts$<id>.dat to write>
The format is the address book's own: a 2-byte count, then 29 strings per
contact, each a 1-byte length and its bytes.
"""
import struct
import sys

FIELDS = ["FirstName", "LastName", "MiddleName", "DisplayName", "Nickname", "Email",
          "HomeStreet", "HomeCity", "HomeZip", "HomeState", "HomeCountry", "HomePhone",
          "HomeFax", "HomeMobile", "HomeWebPage", "WorkStreet", "WorkCity", "WorkZip",
          "WorkState", "WorkCountry", "WorkWebPage", "WorkPhone", "WorkFax", "WorkMobile",
          "WorkCompany", "WorkJobTitle", "WorkDept", "WorkOffice", "Notes"]

PEOPLE = [
    ("Alice", "Morgan", "J", "Ally", "Portland", "OR", "Acme Tools"),
    ("Bernard", "Okafor", "", "Bernie", "Austin", "TX", ""),
    ("Chloe", "Nguyen", "T", "", "Seattle", "WA", "Harbor Bank"),
    ("Daniel", "Schmidt", "", "Dan", "Denver", "CO", ""),
    ("Elena", "Rossi", "M", "", "Boston", "MA", "Rossi & Sons"),
    ("Farid", "Haddad", "", "", "Detroit", "MI", ""),
    ("Grace", "Kim", "S", "Gracie", "Chicago", "IL", "Lakeside Clinic"),
    ("Hiroshi", "Tanaka", "", "", "San Jose", "CA", "Bay Robotics"),
    ("Isabel", "Costa", "", "Izzy", "Miami", "FL", ""),
    ("Jamal", "Carter", "R", "", "Atlanta", "GA", "Peach Logistics"),
    ("Katarina", "Novak", "", "Kat", "Cleveland", "OH", ""),
    ("Liam", "O'Brien", "P", "", "Albany", "NY", "Hudson Print"),
    ("Maria", "Garcia", "L", "", "Phoenix", "AZ", ""),
    ("Noah", "Fischer", "", "", "Madison", "WI", "Dairyland Co-op"),
    ("Olivia", "Brown", "A", "Liv", "Raleigh", "NC", ""),
    ("Pavel", "Ivanov", "", "", "Newark", "NJ", "Garden State Power"),
    ("Quinn", "Murphy", "", "Q", "Omaha", "NE", ""),
    ("Rosa", "Martinez", "E", "", "Tucson", "AZ", "Desert Water"),
    ("Samuel", "Adams", "", "Sam", "Salem", "MA", ""),
    ("Tara", "Singh", "K", "", "Fresno", "CA", "Valley Farms"),
]


def record(i, person):
    first, last, middle, nick, city, state, company = person
    values = dict.fromkeys(FIELDS, "")
    values.update(FirstName=first, LastName=last, MiddleName=middle, Nickname=nick,
                  Email=f"{first.lower()}.{last.lower().replace(chr(39), '')}@example.com",
                  HomeStreet=f"{100 + 7 * i} Maple Avenue\r\nApt {i + 1}", HomeCity=city,
                  HomeZip=f"{10000 + 1234 * i:05d}"[:5], HomeState=state, HomeCountry="USA",
                  HomePhone=f"(555) 01{i:02d}-{1000 + 37 * i}",
                  HomeMobile=f"555-02{i:02d}-{2000 + 53 * i}" if i % 3 else "")
    if company:
        values.update(WorkCompany=company, WorkPhone=f"1-555-03{i:02d}-{3000 + 11 * i}",
                      WorkCity=city, WorkState=state, WorkJobTitle="Manager",
                      WorkWebPage=f"http://www.{company.split()[0].lower()}.example/")
    out = b""
    for field in FIELDS:
        data = values[field].encode("cp1252")
        out += bytes([len(data)]) + data
    return out


def main():
    body = b"".join(record(i, p) for i, p in enumerate(PEOPLE))
    with open(sys.argv[1], "wb") as f:
        f.write(struct.pack("<H", len(PEOPLE)) + body)


if __name__ == "__main__":
    main()
