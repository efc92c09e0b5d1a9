#!/usr/bin/python3
"""Writes the seeds of the frame decoders' fuzz targets: the first frame of each small compressed file that
python3-pydicom ships, and of lossless JPEG and JPEG-LS files DCMTK makes from two of its native
ones, behind the eight bytes that choose the decoder and declare the layout (see
targets/FrameDecoderFuzz.cpp).

Usage: make_codec_seeds.py OUTPUT_FOLDER
"""
import os
import struct
import subprocess
import sys
import tempfile

import pydicom
import pydicom.data
from pydicom.encaps import generate_pixel_data_frame

# Transfer syntax to the decoder's index in the target.
DECODERS = {
    "1.2.840.10008.1.2.4.50": 0, "1.2.840.10008.1.2.4.51": 0, "1.2.840.10008.1.2.4.55": 0,
    "1.2.840.10008.1.2.4.57": 1, "1.2.840.10008.1.2.4.70": 1,
    "1.2.840.10008.1.2.4.80": 2, "1.2.840.10008.1.2.4.81": 2,
    "1.2.840.10008.1.2.4.90": 3, "1.2.840.10008.1.2.4.91": 3,
}
PHOTOMETRICS = ["MONOCHROME2", "MONOCHROME1", "RGB", "YBR_FULL", "YBR_FULL_422", "YBR_RCT", "YBR_ICT",
                "PALETTE COLOR"]
LARGEST_STREAM = 24 * 1024


def seed(dataset, stream):
    decoder = DECODERS[str(dataset.file_meta.TransferSyntaxUID)]
    photometric = str(dataset.get("PhotometricInterpretation", "MONOCHROME2"))
    flags = (1 if dataset.BitsAllocated > 8 else 0) | (2 if dataset.get("PixelRepresentation", 0) else 0)
    header = struct.pack("<BHHBBB", decoder, dataset.Rows, dataset.Columns,
                         1 if dataset.get("SamplesPerPixel", 1) == 3 else 0, flags,
                         PHOTOMETRICS.index(photometric) if photometric in PHOTOMETRICS else 0)
    return header + stream


# Native files of the corpus compressed here: (file, tool, options).
COMPRESSED = [
    ("MR_small.dcm", "dcmcjpeg", ["+e1"]),
    ("MR_small.dcm", "dcmcjpeg", ["+el", "+sv", "5"]),
    ("SC_rgb_small_odd.dcm", "dcmcjpeg", ["+e1"]),
    ("SC_rgb_small_odd.dcm", "dcmcjpls", ["+en"]),
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    folder = os.path.join(os.path.dirname(pydicom.data.__file__), "test_files")
    scratch = tempfile.mkdtemp()
    paths = [os.path.join(folder, name) for name in sorted(os.listdir(folder))]
    for name, tool, options in COMPRESSED:
        path = os.path.join(scratch, os.path.splitext(name)[0] + "_" + tool + "".join(options) + ".dcm")
        subprocess.run([tool] + options + [os.path.join(folder, name), path], check=True)
        paths.append(path)
    for path in paths:
        name = os.path.basename(path)
        try:
            dataset = pydicom.dcmread(path)
            if str(dataset.file_meta.TransferSyntaxUID) not in DECODERS:
                continue
            stream = next(generate_pixel_data_frame(dataset.PixelData))
        except Exception:  # files the corpus holds to be unreadable
            continue
        if len(stream) <= LARGEST_STREAM:
            with open(os.path.join(out, os.path.splitext(name)[0] + ".seed"), "wb") as file:
                file.write(seed(dataset, stream))
    for name in os.listdir(scratch):
        os.remove(os.path.join(scratch, name))
    os.rmdir(scratch)


if __name__ == "__main__":
    main()
