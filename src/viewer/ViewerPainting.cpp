// How the viewer control paints: the page, scaled smoothly, on black; a corner overlay with
// the patient, the study date, the page number, the zoom and the window; messages for files and
// pages that cannot be shown.
#include <QFileInfo>
#include <QPainter>
#include <cmath>

#include "viewer/ImageViewerControl.h"
#include "viewer/PageLoader.h"
#include "viewer/SeriesReader.h"

namespace {

// Inset in pixels between the viewport's edge and any message or overlay text; PaintMessage and
// PaintOverlay both shrink the viewport rectangle by it on all four sides.
constexpr int kMargin = 6;

// The text is drawn twice, first in translucent black one pixel down and to the right, then in
// light grey in its real place, so it stays readable over both bright and dark parts of the image;
// the pen is left light grey afterwards.
void DrawShadowedText(QPainter& painter, const QRect& area, int flags, const QString& text) {
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(area.translated(1, 1), flags, text);
    painter.setPen(QColor(235, 235, 235));
    painter.drawText(area, flags, text);
}

// Whole numbers print without a fraction and other values with up to six significant digits:
// 400.0000001 gives "400", 40.5 gives "40.5" and 1234567.8 gives "1.23457e+06".
QString NumberText(double value) {
    return std::fabs(value - std::round(value)) < 1e-6 ? QString::number(std::llround(value))
                                                       : QString::number(value, 'g', 6);
}

}  // namespace

// The order of checks decides what is shown: with no document, the reading progress or the last
// error; with an empty document, a message and the overlay; otherwise the page or its load error,
// then the overlay. The black fill comes first so that every branch paints over a clean
// background.
void CImageViewerControl::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::black);
    if (!m_document) {
        if (m_seriesReader) {
            // Until the reader reports a positive total, the message says files are still being
            // looked for rather than showing "0 of 0".
            const int total = m_seriesReader->FilesToRead();
            PaintMessage(painter,
                         total > 0
                             ? tr("Reading %1 of %2 files...").arg(m_seriesReader->FilesRead()).arg(total)
                             : tr("Looking for files..."));
        } else if (!m_lastError.empty()) {
            // The error appears under the bare file name of m_path, which is the first path of the
            // series, not under its full path.
            PaintMessage(painter, QString("%1\n%2").arg(QFileInfo(QString::fromStdString(m_path)).fileName(),
                                                        QString::fromStdString(m_lastError)));
        }
        return;
    }
    if (m_document->PageCount() == 0) {
        PaintMessage(painter, "This file holds no image.");
        PaintOverlay(painter);
        return;
    }
    // A page error is only looked up while the current page is not the rendered one; once
    // m_renderedPage equals m_page, the screen image counts as current.
    const std::string pageError = m_renderedPage == m_page ? std::string() : m_loader->Error(m_page);
    if (!pageError.empty()) {
        PaintMessage(painter, QString::fromStdString(pageError));
    } else if (!m_screenImage.isNull()) {
        const QRectF target = ImageRect();
        const double scale = Scale();
        // The reduced copy is kept in m_scaledImage and rebuilt only when the scale differs from
        // m_scaledFor, so repaints at 0.5 reuse it while a zoom to 0.25 rebuilds it.
        if (scale < 1) {
            // Reduced once with area averaging: sampling alone would alias fine detail.
            if (m_scaledImage.isNull() || m_scaledFor != scale) {
                m_scaledImage = m_screenImage.scaled(target.size().toSize(), Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
                m_scaledFor = scale;
            }
            painter.drawImage(target.topLeft(), m_scaledImage);
        } else {
            // At a scale of 1 or more, the full image is stretched into the target rectangle at
            // paint time with smooth filtering, and no copy is cached.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_screenImage);
        }
    }
    // The overlay is drawn last so that it sits above the image or the message.
    PaintOverlay(painter);
}

void CImageViewerControl::PaintMessage(QPainter& painter, const QString& text) const {
    const QRect area = viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    DrawShadowedText(painter, area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void CImageViewerControl::PaintOverlay(QPainter& painter) const {
    if (!m_overlayShown) {
        return;
    }
    QFont font = painter.font();
    // The font shrinks to 90 percent but never below 7 points: 10 points gives 9, while 7.5 points
    // gives 7.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.9));
    painter.setFont(font);
    const QRect area = viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);

    QStringList topLeft;
    // An empty patient name or study date is skipped, so no blank line is left at the top.
    for (const std::string& line : {m_document->PatientName(), m_document->StudyDate()}) {
        if (!line.empty()) {
            topLeft << QString::fromStdString(line);
        }
    }
    DrawShadowedText(painter, area, Qt::AlignLeft | Qt::AlignTop, topLeft.join('\n'));

    QStringList bottomLeft;
    if (PageCount() > 0) {
        // Pages are shown counting from 1, while m_page counts from 0.
        bottomLeft << QString("Page %1 / %2").arg(m_page + 1).arg(PageCount());
        if (m_renderedPage != m_page) {
            bottomLeft << "Loading...";
        }
    }
    DrawShadowedText(painter, area, Qt::AlignLeft | Qt::AlignBottom, bottomLeft.join('\n'));

    QStringList bottomRight;
    if (PageCount() > 0) {
        // The zoom is rounded to a whole percent: a scale of 0.125 shows "Zoom 13%".
        bottomRight << QString("Zoom %1%").arg(std::lround(Scale() * 100));
    }
    // The window is shown only while the rendered page is the current one, so the values never
    // belong to the page that came before.
    if (m_rendered.window && m_renderedPage == m_page) {
        bottomRight << QString("W %1  C %2")
                           .arg(NumberText(m_rendered.window->width), NumberText(m_rendered.window->centre));
    }
    DrawShadowedText(painter, area, Qt::AlignRight | Qt::AlignBottom, bottomRight.join('\n'));
}
