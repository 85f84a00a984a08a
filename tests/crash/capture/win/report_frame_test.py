#!/usr/bin/env python3
"""Checks the innermost frame of a real crash report against addr2line.

report_frame_test.py WINE RUNNER CHILD TWIN ADDR2LINE OBJDUMP

The child (flow_crash_child.exe, which carries its own symbol map) crashes on a worker
with an access violation in WriteThroughUnmappedPointer; crash_child_runner.exe starts it
under Wine and prints its exit code as Windows sees it. The report's section of the
crashed thread must begin with a frame in the child that names the faulting function, and
its source file and line must be what addr2line says for the same offset in the child's
twin with DWARF (TWIN, the same code linked before the map was added). The child notes its
module base beside the report, since the image may load anywhere; the twin's base comes
from objdump -p.
"""

import os
import re
import subprocess
import sys
import tempfile

RUN_SECONDS = 150  # the runner gives the child 60 s; Wine's start comes on top
FAULTING_FUNCTION = "WriteThroughUnmappedPointer"

# address, offset in the function, module, unit, line, lines into the function, function
FRAME = re.compile(r"^([0-9a-f]+) \+[0-9a-f]+ (\S+) +(\S+) +(\d+) +\+\d+ (.+)$")


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def run_child(wine, runner, child, folder, report):
    command = [wine, runner, windows_path(folder), windows_path(child), windows_path(report), "worker-av"]
    output = subprocess.run(command, capture_output=True, text=True, timeout=RUN_SECONDS,
                            errors="replace").stdout
    found = re.search(r"^exit code: (\d+)\s*$", output, re.MULTILINE)
    if not found:
        raise AssertionError("the runner did not report the child's exit code: %r" % output)
    return int(found.group(1))


def crashed_thread_section(report):
    """The lines of the first section after the header: the crashed thread's."""
    lines = report.replace("\r\n", "\n").split("\n")
    start = lines.index("") + 1
    end = lines.index("", start)
    return lines[start:end]


def image_base(objdump, program):
    output = subprocess.run([objdump, "-p", program], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", output, re.MULTILINE).group(1), 16)


def addr2line(tool, program, address):
    """Function, file and line of the address."""
    function, place = subprocess.run([tool, "-f", "-C", "-e", program, "%x" % address], check=True,
                                     capture_output=True, text=True).stdout.splitlines()[:2]
    file, _, line = place.split(" ")[0].rpartition(":")
    return function, file, line


def main():
    wine, runner, child, twin, addr2line_tool, objdump = sys.argv[1:7]
    failures = []
    with tempfile.TemporaryDirectory(prefix="report-frame-") as folder:
        report_file = os.path.join(folder, "bugreport.txt")
        exit_code = run_child(wine, runner, child, folder, report_file)
        if exit_code != 0:
            failures.append("the child ended with %d, not 0: a worker's crash lets it go on" % exit_code)
        with open(report_file, encoding="utf-8") as f:
            report = f.read()
        with open(report_file + ".base", encoding="ascii") as f:
            base = int(f.read().strip(), 16)

    section = crashed_thread_section(report)
    frame = FRAME.match(section[1]) if len(section) > 1 else None
    if not frame:
        raise AssertionError("no innermost frame in the crashed thread's section:\n" + "\n".join(section))
    address, module, unit, line, function = frame.groups()
    offset = int(address, 16) - base
    print("innermost frame:", section[1])

    if module != os.path.basename(child):
        failures.append("the innermost frame lies in %s, not in the child" % module)
    if FAULTING_FUNCTION not in function:
        failures.append("the innermost frame names %s, not the faulting function" % function)
    # The message places the fault by module offset too.
    if "(offset $%x)" % offset not in report:
        failures.append("the exception message does not give the offset $%x" % offset)

    reference_function, reference_file, reference_line = addr2line(addr2line_tool, twin,
                                                                   image_base(objdump, twin) + offset)
    print("addr2line:", reference_function, reference_file, reference_line)
    # addr2line gives the function's own name; the report its qualified name and parameters.
    own_name = function.replace("(anonymous namespace)", "").split("(")[0].rpartition("::")[2]
    if own_name != reference_function:
        failures.append("addr2line names %s, the report %s" % (reference_function, function))
    if os.path.basename(reference_file) != unit:
        failures.append("addr2line names the file %s, the report the unit %s" % (reference_file, unit))
    if reference_line != line:
        failures.append("addr2line gives line %s, the report %s" % (reference_line, line))

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
