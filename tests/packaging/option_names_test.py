#!/usr/bin/env python3
"""The options and event names agree in the manual, the manual page and
--help (and the names --events accepts), so that none of the three drifts.

Each source is read by line rules on its own fixed structure: the manual's
"### " headings under "## Options" and "## Event names", the manual page's
.TP headings under OPTIONS and EVENTS, and --help's option column and its
--events list.

usage: option_names_test.py MANUAL.md PAGE.1 VELNOR-TABLE
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")
EVENT = re.compile(r"^[a-z]+(?:_[a-z]+)*$")


def manual_names(path):
    options, events, section = set(), set(), None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                section = line[3:].strip()
            elif line.startswith("### ") and section == "Options":
                # The heading's words before any value: "--place NAME, -q".
                for part in line[4:].split(","):
                    options.update(OPTION.findall(part.split()[0] if part.split() else ""))
            elif line.startswith("### ") and section == "Event names":
                events.update(name.strip(" `\n") for name in line[4:].split(","))
    return options, events


def page_names(path):
    options, events, section, heading = set(), set(), None, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(".SH "):
                section, heading = line[4:].strip('"'), False
            elif line == ".TP":
                heading = True
            elif heading:
                heading = False
                text = re.sub(r"\\f[BIRP]", "", line.replace("\\-", "-"))
                words = re.findall(r'"[^"]*"|\S+', text)[1:]
                if section == "OPTIONS":
                    # The macro's words alternate name and value: each name
                    # starts a word of its own.
                    for word in words:
                        word = word.strip('"').strip().strip(",")
                        if OPTION.fullmatch(word.split()[0] if word.split() else ""):
                            options.add(word.split()[0])
                elif section == "EVENTS":
                    events.update(w.strip('"').strip(", ") for w in words if w.strip('"').strip(", "))
    return options, events


def help_names(program):
    text = subprocess.run([program, "--help"], check=True, capture_output=True,
                          text=True).stdout
    options, entries, current = set(), {}, None
    for line in text.splitlines():
        m = re.match(r"^  (-\S+)(.*)$", line)
        if m:
            names = m.group(1).split(",")
            options.update(names)
            current = names[-1]
            entries[current] = m.group(2)
        elif current and re.match(r"^ {20,}\S", line):
            entries[current] += " " + line.strip()
        else:
            current = None
    listed = entries["--events"].split("separated:", 1)[1].split("(default", 1)[0]
    while "(" in listed:
        listed = re.sub(r"\([^()]*\)", "", listed)
    events = {name.strip() for name in listed.split(",") if name.strip()}
    return options, events


def accepted_events(program):
    # The refusal of an unknown name lists every name the program takes.
    run = subprocess.run([program, "--latitude", "0N", "--longitude", "0E", "--zone", "0",
                          "--year", "2027", "--month", "1", "--format", "csv",
                          "--events", "no_such_event"], capture_output=True, text=True)
    if run.returncode != 2 or "list of " not in run.stderr:
        sys.exit("unexpected refusal of --events no_such_event: %r" % run.stderr)
    return set(run.stderr.split("list of ", 1)[1].split())


def compare(kind, sources):
    failed = False
    everything = set().union(*sources.values())
    for name in sorted(everything):
        missing = [source for source, names in sources.items() if name not in names]
        if missing:
            failed = True
            present = [source for source in sources if source not in missing]
            print("%s %s is in %s but not in %s" % (kind, name, ", ".join(present),
                                                    ", ".join(missing)))
    return failed


def main():
    manual, page, program = sys.argv[1:4]
    manual_options, manual_events = manual_names(manual)
    page_options, page_events = page_names(page)
    help_options, help_events = help_names(program)
    for kind, names in (("option", help_options), ("event", help_events | manual_events)):
        if not names:
            sys.exit("no %s names read: the structure the rules expect has changed" % kind)
    for name in manual_events | page_events | help_events:
        if not EVENT.match(name):
            sys.exit("event heading %r is not one name or a comma-separated list" % name)
    failed = compare("option", {"the manual": manual_options, "the manual page": page_options,
                                "--help": help_options})
    failed |= compare("event", {"the manual": manual_events, "the manual page": page_events,
                                "--help": help_events,
                                "the names --events takes": accepted_events(program)})
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
