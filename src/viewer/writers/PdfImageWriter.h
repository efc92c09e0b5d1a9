#pragma once

#include "viewer/writers/ImageWriter.h"

// PDF of our own: one page per picture, the size of the picture at 72 pixels per inch, the
// picture stored losslessly (deflated), grey pages as grey. Each page is written as it comes, so
// a long series needs no more memory than one page; QPdfWriter held every page and took 41 ms
// for one of 512 x 512 grey, converted to RGB.
class CPdfImageWriter : public CImageWriter {
public:
    bool HoldsSeveralPages() const override { return true; }
    bool Write(const CSavePages& pages, QIODevice& device, const CSaveOptions& options,
               std::string& error) const override;
};
