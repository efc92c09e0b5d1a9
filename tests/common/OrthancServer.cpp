// Starts and stops a private Orthanc for tests and benchmarks.
#include "OrthancServer.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#ifndef ORTHANC_EXECUTABLE
// The program name is used as given, so it is looked up on the search path unless the build
// defines a full path in its place.
#define ORTHANC_EXECUTABLE "Orthanc"
#endif
#ifndef ORTHANC_DICOMWEB_PLUGIN
// Written into the configuration's plugin list exactly as given; a bare file name relies on the
// server's own library lookup.
#define ORTHANC_DICOMWEB_PLUGIN "libOrthancDicomWeb.so"
#endif

namespace {

// Used twice in Start: once for the process to start and once for the server to answer, so a
// failing start can take up to about a minute.
constexpr int kStartMs = 30000;

// Listening on port 0 of the loopback address lets the system pick an unused port; the port is
// only read, and the probe closes it when it goes out of scope.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// One request on the REST API, waited for.
QByteArray Request(const QString& method, const QUrl& url, const QByteArray& body, int* status) {
    // A manager local to each call, so requests share no connections or state.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // Every request carries basic authentication with the fixed user and password, because the
    // configuration written by Start turns authentication on.
    request.setRawHeader(
        "Authorization",
        "Basic " + (COrthancServer::User() + ":" + COrthancServer::Password()).toUtf8().toBase64());
    // The DICOM content type is sent on GET requests too, where there is no body.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/dicom"));
    // Bounds how long a silent server can hold the nested loop below.
    request.setTransferTimeout(30000);
    QNetworkReply* reply =
        method == QLatin1String("POST") ? network.post(request, body) : network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Runs a nested event loop until the reply finishes, so the call blocks while still letting
    // the network code work.
    loop.exec();
    // Without any HTTP reply, such as a refused connection, the attribute is invalid and the
    // status becomes 0.
    if (status) {
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    // A reply with any network error, an HTTP error status included, gives an empty body, which
    // callers read as failure.
    const QByteArray answer = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return answer;
}

}  // namespace

COrthancServer::COrthancServer() = default;

// A server that was never started, or that already stopped, makes this a no-op, since Stop returns
// at once when nothing runs.
COrthancServer::~COrthancServer() {
    Stop();
}

QString COrthancServer::WebRoot() const {
    return QStringLiteral("http://127.0.0.1:%1/dicom-web").arg(m_httpPort);
}

QString COrthancServer::WebRootWithCredentials() const {
    // The user and password go into the URL's authority for clients that take credentials only
    // from the address.
    return QStringLiteral("http://%1:%2@127.0.0.1:%3/dicom-web").arg(User(), Password()).arg(m_httpPort);
}

QString COrthancServer::DimseAddress() const {
    return QStringLiteral("dicom://%1@127.0.0.1:%2").arg(AeTitle()).arg(m_dicomPort);
}

bool COrthancServer::Start(std::string& error) {
    // Both ports are chosen before the configuration is written, because it names them; the same
    // object started again gets new ports.
    m_httpPort = FreePort();
    m_dicomPort = FreePort();
    QJsonObject users;
    users.insert(User(), Password());
    QJsonObject dicomWeb;
    dicomWeb.insert(QStringLiteral("Enable"), true);
    dicomWeb.insert(QStringLiteral("Root"), QStringLiteral("/dicom-web/"));
    // Storage and index live inside the scratch folder, remote access is off and authentication is
    // on, so only this process's own requests with the fixed user get in.
    const QJsonObject configuration{
        {QStringLiteral("Name"), QStringLiteral("vitrine-test")},
        {QStringLiteral("StorageDirectory"), m_folder.filePath(QStringLiteral("storage"))},
        {QStringLiteral("IndexDirectory"), m_folder.filePath(QStringLiteral("index"))},
        {QStringLiteral("HttpPort"), m_httpPort},
        {QStringLiteral("DicomPort"), m_dicomPort},
        {QStringLiteral("DicomAet"), AeTitle()},
        {QStringLiteral("RemoteAccessAllowed"), false},
        {QStringLiteral("AuthenticationEnabled"), true},
        {QStringLiteral("RegisteredUsers"), users},
        {QStringLiteral("DicomAlwaysAllowEcho"), true},
        {QStringLiteral("DicomAlwaysAllowFind"), true},
        {QStringLiteral("DicomAlwaysAllowGet"), true},
        {QStringLiteral("DicomCheckCalledAet"), false},
        {QStringLiteral("Plugins"), QJsonArray{QStringLiteral(ORTHANC_DICOMWEB_PLUGIN)}},
        {QStringLiteral("DicomWeb"), dicomWeb},
        {QStringLiteral("HttpThreadsCount"), 8},
        {QStringLiteral("SaveJobs"), false},
    };
    const QString path = m_folder.filePath(QStringLiteral("orthanc.json"));
    QFile file(path);
    // A failed open or a failed write both stop the start before any process is launched.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(configuration).toJson()) < 0) {
        error = "cannot write the Orthanc configuration";
        return false;
    }
    file.close();
    m_process.setProgram(QStringLiteral(ORTHANC_EXECUTABLE));
    m_process.setArguments({path});
    m_process.setWorkingDirectory(m_folder.path());
    // Standard output truncates the log, then standard error appends to the same file, so each
    // start keeps one log for both streams.
    m_process.setStandardOutputFile(m_folder.filePath(QStringLiteral("orthanc.log")));
    m_process.setStandardErrorFile(m_folder.filePath(QStringLiteral("orthanc.log")), QIODevice::Append);
    // Orthanc must not outlive a test program that crashes.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start();
    // Only checks that the executable was launched; it may still be loading or fail afterwards.
    if (!m_process.waitForStarted(kStartMs)) {
        error = "cannot start " ORTHANC_EXECUTABLE ": " + m_process.errorString().toStdString();
        return false;
    }
    const QDeadlineTimer deadline(kStartMs);
    // Polls every 100 ms, and stops early when the process exits, so a server that dies at once
    // does not wait out the deadline.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // A non-empty body from the system route means the server is up and accepted the
        // credentials.
        if (!Get(QStringLiteral("/system")).isEmpty()) {
            return true;
        }
        QThread::msleep(100);
    }
    QFile log(m_folder.filePath(QStringLiteral("orthanc.log")));
    log.open(QIODevice::ReadOnly);
    // Only the last 2000 bytes of the log go into the message, enough for the final errors without
    // flooding the test output.
    error = "Orthanc did not answer: " + log.readAll().right(2000).toStdString();
    // A process still running after the deadline is stopped, so a failed start leaves nothing
    // behind.
    Stop();
    return false;
}

void COrthancServer::Stop() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    // Asks politely first and gives it 10 s to exit; only then is it killed, with 5 s more to wait
    // for the exit.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Only status 200 counts as stored; a connection that got no reply reports "HTTP 0".
bool COrthancServer::Upload(const QByteArray& file, std::string& error) {
    int status = 0;
    Request(QStringLiteral("POST"), QUrl(QStringLiteral("http://127.0.0.1:%1/instances").arg(m_httpPort)),
            file, &status);
    if (status != 200) {
        error = "Orthanc refused an upload (HTTP " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

// `path` is appended right after the port, so it must start with a slash, as in "/system".
QByteArray COrthancServer::Get(const QString& path) {
    return Request(QStringLiteral("GET"),
                   QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_httpPort).arg(path)), {}, nullptr);
}
