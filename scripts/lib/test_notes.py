#!/usr/bin/env python3
"""Lists the cases of a test run that passed only on a second run and the
cases that were skipped, from the JUnit files ctest wrote (--output-junit,
with the passed tests' whole output), so that neither goes unseen.

    test_notes.py <label>=<junit.xml> [...]

A retry is the line cmake/wine/run.sh prints when a failed program passed on
its second run ("run.sh: FLAKY ..."); a skip is GoogleTest's "[  SKIPPED ]"
line of one case, with the reason GTEST_SKIP() gave (the line before it).
Prints one line per finding under each label, or that there were none.
"""
import re
import sys
import xml.etree.ElementTree as ET

SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+) \(\d+ ms\)$")


def findings(path):
    retried, skipped = [], []
    for case in ET.parse(path).getroot().iter("testcase"):
        test = case.get("name")
        out = case.find("system-out")
        lines = (out.text or "").replace("\r", "").split("\n") if out is not None else []
        for i, line in enumerate(lines):
            if line.startswith("run.sh: FLAKY "):
                retried.append(f"{test}: {line[len('run.sh: FLAKY '):]}")
            match = SKIPPED.match(line)
            if match:
                reason = lines[i - 1].strip() if i > 0 else ""
                if reason.endswith(": Skipped") or reason.startswith("[ RUN"):
                    reason = "no reason given"
                skipped.append(f"{test}: {match.group(1)}: {reason}")
    return retried, skipped


def main(args):
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 64
    for arg in args:
        label, _, path = arg.partition("=")
        try:
            retried, skipped = findings(path)
        except (OSError, ET.ParseError) as error:
            print(f"  {label}: no JUnit output to read ({error})")
            continue
        if not retried and not skipped:
            print(f"  {label}: no case retried, none skipped")
        for line in retried:
            print(f"  {label}: RETRIED  {line}")
        for line in skipped:
            print(f"  {label}: SKIPPED  {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
