// A streaming reader of multipart/related bodies (WADO-RS answers).
#include "MultipartReader.h"

#include <QList>
#include <algorithm>

namespace {

// A part's headers end at a blank line; more than this before one is not a header block.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

}  // namespace

CMultipartReader::CMultipartReader(QByteArray boundary, std::function<bool(QByteArray part)> part)
    : m_delimiter("\r\n--" + boundary), m_part(std::move(part)) {
    // The first delimiter may open the body without the line break before it.
    m_buffer = "\r\n";
}

QByteArray CMultipartReader::Boundary(const QByteArray& contentType) {
    for (QByteArray parameter : contentType.split(';')) {
        parameter = parameter.trimmed();
        if (parameter.toLower().startsWith("boundary=")) {
            QByteArray value = parameter.mid(9).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
                value = value.mid(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

bool CMultipartReader::Feed(const QByteArray& bytes) {
    if (m_state == EState::Failed) {
        return false;
    }
    if (m_state == EState::Done) {
        return true;  // the epilogue is ignored
    }
    m_buffer.append(bytes);
    while (Step()) {
    }
    return m_state != EState::Failed;
}

bool CMultipartReader::Fail(const std::string& reason) {
    m_state = EState::Failed;
    m_error = reason;
    m_buffer.clear();
    return false;
}

// One move of the state machine; false when it needs more bytes or has stopped.
bool CMultipartReader::Step() {
    switch (m_state) {
        case EState::Preamble:
        case EState::Body: {
            const qsizetype at = m_buffer.indexOf(m_delimiter, m_scanFrom);
            if (at < 0) {
                m_scanFrom = std::max<qsizetype>(0, m_buffer.size() - m_delimiter.size() + 1);
                return false;
            }
            if (m_state == EState::Body) {
                ++m_parts;
                if (!m_part(m_buffer.left(at))) {
                    return Fail("the receiver refused part " + std::to_string(m_parts));
                }
            }
            m_buffer.remove(0, at + m_delimiter.size());
            m_scanFrom = 0;
            m_state = EState::AfterDelimiter;
            return true;
        }
        case EState::AfterDelimiter:
            if (m_buffer.size() < 2) {
                return false;
            }
            if (m_buffer.startsWith("--")) {
                m_state = EState::Done;
                m_buffer.clear();
                return false;
            }
            {
                // Transport padding (spaces, tabs) may follow a delimiter before its line break.
                const qsizetype end = m_buffer.indexOf("\r\n");
                if (end < 0) {
                    return m_buffer.size() > kMaxHeaderBytes ? Fail("a delimiter line never ends") : false;
                }
                if (!m_buffer.left(end).trimmed().isEmpty()) {
                    return Fail("text after a delimiter");
                }
                m_buffer.remove(0, end + 2);
            }
            m_state = EState::Headers;
            return true;
        case EState::Headers: {
            // A part without headers starts with the blank line itself.
            const qsizetype end = m_buffer.startsWith("\r\n") ? -2 : m_buffer.indexOf("\r\n\r\n");
            if (end == -1) {
                return m_buffer.size() > kMaxHeaderBytes ? Fail("a part's headers never end") : false;
            }
            m_buffer.remove(0, end + 4);
            m_scanFrom = 0;
            m_state = EState::Body;
            return true;
        }
        case EState::Done:
        case EState::Failed:
            return false;
    }
    return false;
}
