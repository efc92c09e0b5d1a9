#!/usr/bin/python3
"""Writes the seed corpora of the DICOM, TIFF, skin description and character set fuzz targets: small
files in the layouts the readers must handle, from independent writers (pydicom, Pillow) and by hand.
The zip seeds are archives of tests/zip/make_fixtures.py.

    make_seeds.py CORPUS_FOLDER      (the folder holding dicom/, tiff/, skin/, charset/)
"""
import io
import os
import sys

import numpy
import pydicom
from PIL import Image
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import (DeflatedExplicitVRLittleEndian, ExplicitVRBigEndian, ExplicitVRLittleEndian,
                         ImplicitVRLittleEndian, RLELossless)


def image(rows, columns, samples=1, bits=16, signed=False, frames=1, photometric="MONOCHROME2"):
    ds = Dataset()
    ds.PatientName = "Seed^Fuzz"
    ds.Modality = "OT"
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    ds.SOPInstanceUID = "1.2.3.4.5.6"
    ds.Rows, ds.Columns = rows, columns
    ds.SamplesPerPixel = samples
    ds.PhotometricInterpretation = photometric
    ds.BitsAllocated = bits
    ds.BitsStored = bits
    ds.HighBit = bits - 1
    ds.PixelRepresentation = 1 if signed else 0
    if samples > 1:
        ds.PlanarConfiguration = 0
    if frames > 1:
        ds.NumberOfFrames = frames
    dtype = {8: numpy.uint8, 16: numpy.int16 if signed else numpy.uint16}[bits]
    shape = (frames, rows, columns, samples) if frames > 1 else (rows, columns, samples)
    pixels = (numpy.arange(numpy.prod(shape)) * 37 % 251).astype(dtype).reshape(shape)
    if samples == 1:
        pixels = pixels[..., 0]
    ds.PixelData = pixels.tobytes()
    return ds, pixels


def save(ds, path, syntax, pixels=None):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = syntax
    ds.file_meta = meta
    ds.is_little_endian = syntax != ExplicitVRBigEndian
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    if syntax == RLELossless:
        ds.compress(RLELossless, pixels)
    ds.save_as(path, write_like_original=False)


def make_dicom(out):
    ds, _ = image(8, 8)
    for name, syntax in (("explicit_little", ExplicitVRLittleEndian), ("implicit_little", ImplicitVRLittleEndian),
                         ("explicit_big", ExplicitVRBigEndian), ("deflated", DeflatedExplicitVRLittleEndian)):
        save(image(8, 8)[0], os.path.join(out, name + ".dcm"), syntax)
    ds, pixels = image(6, 5, samples=3, bits=8, frames=2, photometric="RGB")
    save(ds, os.path.join(out, "rgb_frames.dcm"), ExplicitVRLittleEndian)
    for name, (ds, pixels) in (("rle_grey", image(7, 9)), ("rle_rgb", image(4, 6, samples=3, bits=8, photometric="RGB")),
                               ("rle_frames", image(4, 4, bits=8, frames=3))):
        save(ds, os.path.join(out, name + ".dcm"), RLELossless, pixels)
    # Signed values with a modality and a VOI LUT, a palette, a nested sequence, character sets.
    ds, _ = image(4, 4, signed=True)
    ds.RescaleSlope, ds.RescaleIntercept = "2", "-1024"
    item = Dataset()
    item.LUTDescriptor = [4, 0, 16]
    item.add_new(0x00283006, "US", [0, 100, 200, 65535])
    ds.VOILUTSequence = Sequence([item])
    save(ds, os.path.join(out, "signed_lut.dcm"), ExplicitVRLittleEndian)
    ds, _ = image(4, 4, bits=8, photometric="PALETTE COLOR")
    for colour in ("Red", "Green", "Blue"):
        setattr(ds, colour + "PaletteColorLookupTableDescriptor", [4, 0, 16])
        setattr(ds, colour + "PaletteColorLookupTableData", bytes(range(8)))
    save(ds, os.path.join(out, "palette.dcm"), ExplicitVRLittleEndian)
    ds, _ = image(2, 2, bits=8)
    ds.SpecificCharacterSet = ["", "ISO 2022 IR 87"]
    ds.PatientName = "Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B".encode("latin-1").decode("latin-1")
    inner = Dataset()
    inner.ReferencedSOPInstanceUID = "1.2.3"
    inner.ContentSequence = Sequence([Dataset()])
    ds.ReferencedImageSequence = Sequence([inner, inner])
    save(ds, os.path.join(out, "charset_sequences.dcm"), ExplicitVRLittleEndian)


def make_tiff(out):
    grey = Image.frombytes("L", (9, 7), bytes(range(63)))
    grey.save(os.path.join(out, "grey8.tif"))
    Image.frombytes("I;16", (5, 4), bytes(range(40))).save(os.path.join(out, "grey16.tif"))
    Image.new("RGB", (6, 5), (10, 200, 30)).save(os.path.join(out, "rgb_lzw.tif"), compression="tiff_lzw")
    Image.new("RGBA", (4, 4), (1, 2, 3, 128)).save(os.path.join(out, "rgba_deflate.tif"),
                                                   compression="tiff_adobe_deflate")
    Image.new("1", (17, 3), 1).save(os.path.join(out, "bilevel_packbits.tif"), compression="packbits")
    pages = [Image.new("L", (3, 3), value) for value in (0, 128, 255)]
    pages[0].save(os.path.join(out, "pages.tif"), save_all=True, append_images=pages[1:])
    Image.new("P", (4, 2), 3).save(os.path.join(out, "palette.tif"))


SKIN = """; a skin description with an entry of every kind
[Screen]
Main=back.bmp
[TRANSPARENT]
COLOR=0xFF00FF
[CONTROL]
CONTROL=10,20,300,200
[ICON]
ICON=icon.bmp,4,4,20,20
[BUTTONINFO]
1=BUTTON_ZOOM25,zoom.bmp,10,10,40,30,Zoom,F
2=BUTTON_PLAY,play.bmp,50,10,80,30,Play,T
[TASKBARBUTTON]
1=TASKBUTTON_EXIT,exit.bmp,200,5,220,25,Close,F
[SLIDERINFO]
1=SLIDER_PROGRESS,channel.bmp,thumb.bmp,thumb2.bmp,10,100,0,0,H,100,Progress
[OPTIONINFO]
1=OPTION_A,opt.bmp,10,40,30,60,Option,F,T
[CHECKINFO]
1=CHECK_A,check.bmp,40,40,60,60,Check,F,F
[CAPTION]
CAPTION=CAPTION,Vitrine,10,2,200,18,Arial,9,0xFFFFFF
[LABELINFO]
1=LABEL_TIME,00:00,10,120,80,135,Arial,8,0x00FF00
[EDITBOXINFO]
1=EDIT_0,10,140,60,160,0x102030,0xFFFFFF,0xFF0000,TRUE
[LISTBOXINFO]
1=LIST_0,10,170,200,260,0x000000,0xFFFFFF,0x0000FF,0xFFFFFF,up.bmp,down.bmp,bar.bmp,thumb.bmp,t.bmp,b.bmp,m.bmp
[COMBOBOXINFO]
1=COMBO_0,drop.bmp,10,270,200,290,0x000000,0xFFFFFF,0x808080,0x000000,0xFFFFFF,0x0000FF,0xFFFFFF,up.bmp,down.bmp,bar.bmp,thumb.bmp,t.bmp,b.bmp,m.bmp
"""


def make_skin(out):
    with open(os.path.join(out, "every_kind.ini"), "w") as f:
        f.write(SKIN)
    with open(os.path.join(out, "extremes.ini"), "wb") as f:
        f.write(b"\xef\xbb\xbf[BUTTONINFO]\r\n1=B,s.bmp,-2147483648,-2147483648,2147483647,2147483647,h,T\r\n"
                b"2 = \"quoted, value\"\r\n[LABELINFO]\r\n1=L,t,0,0,10,10,Arial,-2147483648,0xFFFFFFFF\r\n"
                b"[screen]\r\nmain='b.bmp'\r\n[Screen]\r\nMain=ignored\r\n")


def make_charset(out):
    cases = {
        "latin1": b"ISO_IR 100\nM\xfcller^J\xfcrgen",
        "utf8": "ISO_IR 192\nДобрый^день=山田^太郎".encode("utf-8"),
        "iso2022_jp": b"\\ISO 2022 IR 87\nYamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B",
        "iso2022_kr": b"\\ISO 2022 IR 149\n\x1b$)C\xc8\xab^\xb1\xe6\xb5\xbf",
        "gb18030": "GB18030\nWang^XiaoDong=王^小东".encode("gb18030"),
        "greek": b"ISO_IR 126\n\xc4\xe9\xef\xed\xf5\xf3\xe9\xef\xf2",
        "none": b"\nplain ASCII",
    }
    for name, data in cases.items():
        with open(os.path.join(out, name + ".txt"), "wb") as f:
            f.write(data)


def main():
    root = sys.argv[1]
    for folder, make in (("dicom", make_dicom), ("tiff", make_tiff), ("skin", make_skin), ("charset", make_charset)):
        path = os.path.join(root, folder)
        os.makedirs(path, exist_ok=True)
        make(path)


if __name__ == "__main__":
    main()
