#include "DocumentPages.h"

#include "viewer/PageLoader.h"

QImage CDocumentPages::Page(int index, std::string& error) const {
    // A page at hand is taken from the loader; any other is decoded here and dropped once
    // rendered, so that saving every page of a long series does not fill the loader's cache.
    std::shared_ptr<const CFrame> frame = m_loader.Cached(index);
    if (!frame) {
        auto decoded = std::make_shared<CFrame>();
        if (!m_document.DecodePage(index, *decoded, error)) {
            return {};
        }
        frame = std::move(decoded);
    }
    QImage image = RenderFrame(*frame, m_document.DisplayParameters(index), m_voi).image;
    if (m_inverted) {
        image.invertPixels();
    }
    return image;
}
