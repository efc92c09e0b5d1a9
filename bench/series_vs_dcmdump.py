#!/usr/bin/python3
"""vitrine-export against dcmdump over the same series of 500 single-frame 512 x 512 16-bit files.

Writes the series with vitrine-dicomgen (shuffled file names), then times, alternating in the
same run, one process of each side over the whole folder:
    vitrine-export pages FOLDER
    dcmdump -q +P 0020,0032 +sd +r FOLDER
and prints the median times and their ratio; the target is that ours takes at most half of
dcmdump's time. Both sides read the files from the page cache: one warm-up run each comes first.

usage: series_vs_dcmdump.py --export PATH --dicomgen PATH [--folder DIR] [--runs N]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SLICES = 500


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("failed: " + " ".join(command))
    return seconds, result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--export", required=True, help="the vitrine-export program")
    parser.add_argument("--dicomgen", required=True, help="the vitrine-dicomgen program")
    parser.add_argument("--folder", help="where to write the series (default: a temporary folder)")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    temporary = None if args.folder else tempfile.mkdtemp(prefix="series-bench-")
    folder = args.folder or os.path.join(temporary, "series")
    try:
        if not os.path.exists(os.path.join(folder, "IM%05d" % SLICES)):
            subprocess.run([args.dicomgen, folder, "--slices", str(SLICES), "--shuffle"], check=True)
        ours = [args.export, "pages", folder]
        theirs = ["dcmdump", "-q", "+P", "0020,0032", "+sd", "+r", folder]
        _, pages = timed(ours)
        _, positions = timed(theirs)
        print("vitrine-export pages: %s slices; dcmdump: %d positions" %
              (pages.decode().strip(), positions.decode().count("ImagePositionPatient")))
        our_times, their_times = [], []
        for _ in range(args.runs):
            our_times.append(timed(ours)[0])
            their_times.append(timed(theirs)[0])
        ours_ms = statistics.median(our_times) * 1000
        theirs_ms = statistics.median(their_times) * 1000
        print("median of %d runs: vitrine-export pages %.1f ms, dcmdump -q +P 0020,0032 %.1f ms" %
              (args.runs, ours_ms, theirs_ms))
        print("ratio ours / dcmdump: %.2f (target: at most 0.50)" % (ours_ms / theirs_ms))
    finally:
        if temporary:
            shutil.rmtree(temporary, ignore_errors=True)


if __name__ == "__main__":
    main()
