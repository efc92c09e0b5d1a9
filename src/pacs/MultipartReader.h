#pragma once

#include <QByteArray>
#include <functional>
#include <string>

// Reads a multipart/related body as it arrives, handing over each part's body as soon as its
// closing delimiter is in. Only the part being read is held, so a series of any length streams
// through in the memory of one instance.
class CMultipartReader {
public:
    // `part` receives each complete part; false from it stops the reading (an error).
    CMultipartReader(QByteArray boundary, std::function<bool(QByteArray part)> part);

    // The boundary of a Content-Type header value (`multipart/related; boundary=...`), or empty.
    static QByteArray Boundary(const QByteArray& contentType);

    // Takes the next bytes of the body; false once the body is malformed or a part was refused.
    bool Feed(const QByteArray& bytes);
    // True when the closing delimiter has been read: a body cut before it lost its last part.
    bool IsComplete() const { return m_state == EState::Done; }
    const std::string& Error() const { return m_error; }
    int PartCount() const { return m_parts; }

private:
    enum class EState { Preamble, AfterDelimiter, Headers, Body, Done, Failed };
    bool Step();
    bool Fail(const std::string& reason);

    QByteArray m_delimiter;  // "\r\n--boundary"
    std::function<bool(QByteArray)> m_part;
    QByteArray m_buffer;
    // Where searching m_buffer for the delimiter goes on, so that each byte is looked at once.
    qsizetype m_scanFrom = 0;
    EState m_state = EState::Preamble;
    std::string m_error;
    int m_parts = 0;
};
