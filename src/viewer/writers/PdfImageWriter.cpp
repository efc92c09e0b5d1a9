// PDF pages of pictures, written object by object as the pages come.
#include "PdfImageWriter.h"

#include <zlib.h>

#include <QByteArray>
#include <vector>

namespace {

// Fast deflate: a page of 512 x 512 grey takes about a millisecond and shrinks a medical image
// nearly as far as the slowest level would.
constexpr int kDeflateLevel = Z_BEST_SPEED;

// Objects 1 to 3 are the catalog, the page tree and the document information; each page then
// has its picture, its content and itself.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kInformation = 3;
constexpr int kFirstPageObject = 4;
// Page index 2 uses objects 10 (picture), 11 (content) and 12 (the page).
constexpr int kObjectsPerPage = 3;

// Offsets are measured from the device position at construction, so the document may start partway
// into the device.
class CPdfStream {
public:
    explicit CPdfStream(QIODevice& device) : m_device(device), m_start(device.pos()) {}

    bool Write(const QByteArray& bytes) { return m_device.write(bytes) == bytes.size(); }

    // Starts object `number`, noting where it begins for the cross-reference table.
    bool BeginObject(int number) {
        // Slots are zero for numbers not yet written; page objects come before objects 1 to 3,
        // which fill the early slots last.
        if (m_offsets.size() < static_cast<std::size_t>(number)) {
            m_offsets.resize(static_cast<std::size_t>(number), 0);
        }
        m_offsets[static_cast<std::size_t>(number - 1)] = m_device.pos() - m_start;
        return Write(QByteArray::number(number) + " 0 obj\n");
    }

    bool Object(int number, const QByteArray& body) {
        return BeginObject(number) && Write(body + "\nendobj\n");
    }

    // /Length counts only data; the newline before endstream lies outside it.
    bool StreamObject(int number, const QByteArray& dictionary, const QByteArray& data) {
        return BeginObject(number) &&
               Write("<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n") &&
               Write(data) && Write("\nendstream\nendobj\n");
    }

    // The cross-reference table and the trailer.
    bool Finish() {
        const qint64 table = m_device.pos() - m_start;
        // The count includes free entry 0; each entry is 20 bytes, with 10-digit offsets.
        QByteArray text = "xref\n0 " + QByteArray::number(static_cast<qulonglong>(m_offsets.size() + 1)) +
                          "\n0000000000 65535 f \n";
        for (const qint64 offset : m_offsets) {
            text += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        }
        text += "trailer\n<< /Size " + QByteArray::number(static_cast<qulonglong>(m_offsets.size() + 1)) +
                " /Root " + QByteArray::number(kCatalog) + " 0 R /Info " + QByteArray::number(kInformation) +
                " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
        return Write(text);
    }

private:
    QIODevice& m_device;
    qint64 m_start;
    // m_offsets[n - 1] holds object n's offset.
    std::vector<qint64> m_offsets;
};

bool Deflated(const QImage& page, QByteArray& out) {
    // Rows are read through constScanLine, so any padding at the ends of QImage lines is not
    // compressed.
    const int rowBytes = page.width() * (page.format() == QImage::Format_Grayscale8 ? 1 : 3);
    z_stream stream{};
    if (deflateInit(&stream, kDeflateLevel) != Z_OK) {
        return false;
    }
    // deflateBound sizes one buffer large enough for the whole page, so no output loop is needed.
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(rowBytes) * page.height())));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    bool ok = true;
    for (int y = 0; y < page.height() && ok; ++y) {
        stream.next_in = const_cast<Bytef*>(page.constScanLine(y));
        stream.avail_in = static_cast<uInt>(rowBytes);
        // Z_FINISH is given with the last row; each row's bytes must all be consumed.
        ok = deflate(&stream, y + 1 == page.height() ? Z_FINISH : Z_NO_FLUSH) != Z_STREAM_ERROR &&
             stream.avail_in == 0;
    }
    // A full buffer counts as a failure, since the stream may then be unfinished.
    ok = ok && stream.avail_out > 0;
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return ok;
}

bool WritePage(CPdfStream& pdf, const QImage& page, int index, std::string& error) {
    QByteArray pixels;
    if (!Deflated(page, pixels)) {
        error = "cannot compress a PDF page";
        return false;
    }
    const QByteArray width = QByteArray::number(page.width());
    const QByteArray height = QByteArray::number(page.height());
    const int picture = kFirstPageObject + kObjectsPerPage * index;
    const QByteArray colours = page.format() == QImage::Format_Grayscale8 ? "/DeviceGray" : "/DeviceRGB";
    // The cm operator scales the picture's unit square to width x height points, and the MediaBox
    // has the same size, so each pixel is one point.
    const QByteArray content = "q " + width + " 0 0 " + height + " 0 0 cm /Picture Do Q";
    const bool written =
        pdf.StreamObject(picture,
                         "/Type /XObject /Subtype /Image /Width " + width + " /Height " + height +
                             " /ColorSpace " + colours + " /BitsPerComponent 8 /Filter /FlateDecode",
                         pixels) &&
        pdf.StreamObject(picture + 1, "", content) &&
        pdf.Object(picture + 2, "<< /Type /Page /Parent " + QByteArray::number(kPageTree) +
                                    " 0 R /MediaBox [0 0 " + width + " " + height +
                                    "] /Resources << /XObject << /Picture " + QByteArray::number(picture) +
                                    " 0 R >> >> /Contents " + QByteArray::number(picture + 1) + " 0 R >>");
    if (!written) {
        error = "cannot write the PDF document";
    }
    return written;
}

}  // namespace

// Writes the header, then each page's three objects, then the page tree, catalog and information,
// then the cross-reference table. A failure leaves what was already written on the device.
bool CPdfImageWriter::Write(const CSavePages& pages, QIODevice& device, const CSaveOptions&,
                            std::string& error) const {
    CPdfStream pdf(device);
    // The second line's bytes above 127 mark the file as binary for programs that look.
    if (!pdf.Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")) {
        error = "cannot write the PDF document";
        return false;
    }
    // Pages are written as they are rendered, so memory does not grow with their number.
    for (int index = 0; index < pages.Count(); ++index) {
        // A null page stops the document, with error as Page left it.
        const QImage page = pages.Page(index, error);
        if (page.isNull() || !WritePage(pdf, page, index, error)) {
            return false;
        }
    }
    QByteArray kids;
    for (int index = 0; index < pages.Count(); ++index) {
        // Each kid is the page object, the third of its index's three.
        kids += QByteArray::number(kFirstPageObject + kObjectsPerPage * index + 2) + " 0 R ";
    }
    // These objects come after the pages; their place in the file does not matter because the
    // cross-reference table gives each offset.
    const bool finished =
        pdf.Object(kPageTree, "<< /Type /Pages /Kids [ " + kids + "] /Count " +
                                  QByteArray::number(pages.Count()) + " >>") &&
        pdf.Object(kCatalog, "<< /Type /Catalog /Pages " + QByteArray::number(kPageTree) + " 0 R >>") &&
        pdf.Object(kInformation, "<< /Creator (Vitrine) /Producer (Vitrine) >>") && pdf.Finish();
    if (!finished) {
        error = "cannot finish the PDF document";
    }
    return finished;
}
