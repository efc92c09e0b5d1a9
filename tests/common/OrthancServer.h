#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <string>

// A real Orthanc for one test program or benchmark: its own configuration and storage in a
// scratch folder, HTTP and DICOM on free ports of 127.0.0.1, the DICOMweb plugin loaded, and
// stopped with the object (a crash of the owner stops it too). Any Orthanc already running on the
// machine, on its default ports, is left alone. HTTP requires the user "vitrine" with `Password()`.
class COrthancServer {
public:
    COrthancServer();
    ~COrthancServer();
    COrthancServer(const COrthancServer&) = delete;
    COrthancServer& operator=(const COrthancServer&) = delete;

    // Starts it and waits until it answers; false with a reason (its log included) otherwise.
    bool Start(std::string& error);
    void Stop();

    static QString User() { return QStringLiteral("vitrine"); }
    static QString Password() { return QStringLiteral("s3cret-pw"); }
    static QString AeTitle() { return QStringLiteral("ORTHANC"); }
    // "http://127.0.0.1:PORT/dicom-web", without credentials.
    QString WebRoot() const;
    // The same with the user and password in it.
    QString WebRootWithCredentials() const;
    // "dicom://ORTHANC@127.0.0.1:PORT".
    QString DimseAddress() const;
    quint16 HttpPort() const { return m_httpPort; }

    // Stores a DICOM file through the REST API.
    bool Upload(const QByteArray& file, std::string& error);
    // GET on the REST API (for example "/statistics"); the body, empty on failure.
    QByteArray Get(const QString& path);

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_httpPort = 0;
    quint16 m_dicomPort = 0;
};
