#include "DocumentPages.h"

#include "viewer/PageLoader.h"

QImage CDocumentPages::Page(int index, std::string& error) const {
    // A page the loader holds (or is decoding) is taken from it; any other is decoded here and
    // dropped once rendered, so that saving every page of a long series does not fill the
    // loader's cache.
    std::shared_ptr<const CFrame> frame;
    if (m_loader.Holds(index)) {
        frame = m_loader.Wait(index, error);
    } else {
        auto decoded = std::make_shared<CFrame>();
        if (m_document.DecodePage(index, *decoded, error)) {
            frame = std::move(decoded);
        }
    }
    if (!frame) {
        return {};
    }
    QImage image = RenderFrame(*frame, m_document.DisplayParameters(index), m_voi).image;
    if (m_inverted) {
        image.invertPixels();
    }
    return image;
}
