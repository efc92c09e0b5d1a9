#!/usr/bin/python3
"""Runs every CTest test of a sanitized build, each with a report folder of its own, so that a report
written by any process the test started (the decoder process included, whose crashes the viewer
survives by design) fails the test that caused it.

    run_tests.py BUILD_FOLDER
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The decoder process runs the third-party decoders so that their crashes end it and not the viewer;
# tests feed it code streams that crash them on purpose. A report from it (told by the program name in
# the report file's name) whose fault lies inside a system library, the first frame below the
# sanitizer's own and the C library's, is such a contained crash; so is a failed internal check of the
# sanitizer's allocator, whose books only uninstrumented code can have overwritten. These are shown and
# fail nothing; every other report of the decoder process counts.
DECODER_PROCESS = "vitrine-codec"

# Tests that mean nothing in this build, with the reason.
EXCLUDED = {
    # Installs and packages the ordinary build; what it checks is the layout, not memory.
    "install_layout": "checks the installed layout and the package, not the code",
}


def sanitizer_environment(reports):
    environment = dict(os.environ)
    environment["QT_QPA_PLATFORM"] = "offscreen"
    # allocator_may_return_null: a refused huge allocation fails as it does outside the sanitizer
    # (std::bad_alloc), which the engine handles; the tests check that it does. log_exe_name: the
    # report file names its program.
    environment["ASAN_OPTIONS"] = ":".join([
        "log_path=" + os.path.join(reports, "asan"),
        "log_exe_name=1",
        "allocator_may_return_null=1",
    ])
    environment["UBSAN_OPTIONS"] = ":".join([
        "log_path=" + os.path.join(reports, "ubsan"),
        "log_exe_name=1",
        "print_stacktrace=1",
        "halt_on_error=1",
    ])
    environment["LSAN_OPTIONS"] = "suppressions=" + os.path.join(HERE, "lsan.supp") + ":print_suppressions=0"
    return environment


def contained_decoder_crash(file_name, report):
    """True for a report of the decoder process whose fault lies in a third-party library."""
    if DECODER_PROCESS not in file_name:
        return False
    if re.search(r"AddressSanitizer: CHECK failed: sanitizer_allocator", report):
        return True
    for line in report.splitlines():
        if not re.match(r"^\s*#\d+ ", line) or "libsanitizer" in line or "/libc.so" in line:
            continue
        module = re.search(r"\((/[^()+]*)\+0x[0-9a-f]+\)\s*$", line)
        return bool(module) and module.group(1).startswith(("/lib/", "/usr/lib/"))
    return False


def run_test(build, name, reports_root):
    reports = os.path.join(reports_root, name)
    os.makedirs(reports)
    result = subprocess.run(
        ["ctest", "--test-dir", build, "-R", "^%s$" % re.escape(name), "--output-on-failure"],
        env=sanitizer_environment(reports), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    texts = []
    contained = []
    for report in sorted(os.listdir(reports)):
        with open(os.path.join(reports, report), errors="replace") as f:
            text = f.read()
        (contained if contained_decoder_crash(report, text) else texts).append("---- %s\n%s" % (report, text))
    return name, result.returncode, result.stdout.decode(errors="replace"), texts, contained


def main():
    build = os.path.abspath(sys.argv[1])
    listing = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                        check=True, capture_output=True).stdout)
    names = [test["name"] for test in listing["tests"]]
    for name, reason in EXCLUDED.items():
        if name in names:
            print("skipped %s: %s" % (name, reason))
    names = [name for name in names if name not in EXCLUDED]
    reports_root = os.path.join(build, "sanitizer-reports")
    shutil.rmtree(reports_root, ignore_errors=True)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        futures = [pool.submit(run_test, build, name, reports_root) for name in names]
        for future in concurrent.futures.as_completed(futures):
            name, status, output, reports, contained = future.result()
            verdict = "passed"
            if contained:
                verdict += " (%d contained crash(es) of a third-party decoder)" % len(contained)
            if status != 0:
                verdict = "FAILED"
            if reports:
                verdict = "FAILED with %d sanitizer report(s)" % len(reports)
            print("%-28s %s" % (name, verdict), flush=True)
            if not verdict.startswith("passed"):
                failed.append(name)
                print(output)
                print("\n".join(reports))
    print("%d of %d tests passed in the sanitized build" % (len(names) - len(failed), len(names)))
    if failed:
        print("failed: " + " ".join(sorted(failed)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
