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

# Tests that mean nothing in this build, with the reason.
EXCLUDED = {
    # Installs and packages the ordinary build; what it checks is the layout, not memory.
    "install_layout": "checks the installed layout and the package, not the code",
}


def sanitizer_environment(reports):
    environment = dict(os.environ)
    environment["QT_QPA_PLATFORM"] = "offscreen"
    # allocator_may_return_null: a refused huge allocation fails as it does outside the sanitizer
    # (std::bad_alloc), which the engine handles; the tests check that it does.
    environment["ASAN_OPTIONS"] = ":".join([
        "log_path=" + os.path.join(reports, "asan"),
        "allocator_may_return_null=1",
    ])
    environment["UBSAN_OPTIONS"] = ":".join([
        "log_path=" + os.path.join(reports, "ubsan"),
        "print_stacktrace=1",
        "halt_on_error=1",
    ])
    environment["LSAN_OPTIONS"] = "suppressions=" + os.path.join(HERE, "lsan.supp") + ":print_suppressions=0"
    return environment


def run_test(build, name, reports_root):
    reports = os.path.join(reports_root, name)
    os.makedirs(reports)
    result = subprocess.run(
        ["ctest", "--test-dir", build, "-R", "^%s$" % re.escape(name), "--output-on-failure"],
        env=sanitizer_environment(reports), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    found = sorted(os.listdir(reports))
    texts = []
    for report in found:
        with open(os.path.join(reports, report), errors="replace") as f:
            texts.append("---- %s\n%s" % (report, f.read()))
    return name, result.returncode, result.stdout.decode(errors="replace"), texts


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
            name, status, output, reports = future.result()
            verdict = "passed"
            if status != 0:
                verdict = "FAILED"
            if reports:
                verdict = "FAILED with %d sanitizer report(s)" % len(reports)
            print("%-28s %s" % (name, verdict), flush=True)
            if verdict != "passed":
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
