// Server addresses and series locations as users and scripts write them.
#include "PacsServer.h"

#include <QRegularExpression>

namespace {

constexpr char kDicomScheme[] = "dicom";
// AE titles are at most 16 characters of the default repertoire, without backslash.
constexpr int kMaxAeLength = 16;

bool ValidAeTitle(const std::string& title) {
    if (title.empty() || title.size() > kMaxAeLength) {
        return false;
    }
    for (const char c : title) {
        if (c < 0x20 || c > 0x7E || c == '\\') {
            return false;
        }
    }
    return true;
}

bool ParseDimse(const QUrl& url, CPacsServer& server, std::string& error) {
    server.protocol = CPacsServer::EProtocol::Dimse;
    server.calledAe = url.userName(QUrl::FullyDecoded).toStdString();
    server.host = url.host().toStdString();
    server.port = url.port(104);
    if (!ValidAeTitle(server.calledAe)) {
        error = "the server's AE title (before the @) must be 1 to 16 characters";
        return false;
    }
    if (server.host.empty() || server.port < 1 || server.port > 65535) {
        error = "a DIMSE server is written dicom://AET@host:port";
        return false;
    }
    return true;
}

bool ParseWeb(QUrl url, CPacsServer& server, std::string& error) {
    server.protocol = CPacsServer::EProtocol::DicomWeb;
    if (url.host().isEmpty()) {
        error = "a DICOMweb server is written http(s)://host:port/root";
        return false;
    }
    server.user = url.userName(QUrl::FullyDecoded).toStdString();
    server.password = url.password(QUrl::FullyDecoded).toStdString();
    url.setUserInfo({});
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    url.setPath(path);
    server.webRoot = url;
    return true;
}

}  // namespace

std::string CPacsServer::Display() const {
    if (protocol == EProtocol::Dimse) {
        return std::string(kDicomScheme) + "://" + calledAe + "@" + host + ":" + std::to_string(port);
    }
    QUrl shown = webRoot;
    if (!user.empty()) {
        shown.setUserName(QString::fromStdString(user));
    }
    return shown.toString().toStdString();
}

std::string CPacsServer::Identity() const {
    return protocol == EProtocol::Dimse ? Display() : webRoot.toString().toStdString();
}

bool ParsePacsServer(const std::string& text, CPacsServer& server, std::string& error) {
    const QUrl url(QString::fromStdString(text).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && scheme == QLatin1String(kDicomScheme)) {
        return ParseDimse(url, server, error);
    }
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        return ParseWeb(url, server, error);
    }
    error = "\"" + text + "\" is not a server (http(s)://host:port/root or dicom://AET@host:port)";
    return false;
}

std::string CSeriesLocation::Display() const {
    const std::string base = server.Display();
    return server.protocol == CPacsServer::EProtocol::Dimse
               ? base + "/" + studyUid + "/" + seriesUid
               : base + "/studies/" + studyUid + "/series/" + seriesUid;
}

bool LooksLikeSeriesLocation(const std::string& text) {
    const QString lower = QString::fromStdString(text).left(8).toLower();
    return lower.startsWith(QLatin1String("dicom://")) || lower.startsWith(QLatin1String("http://")) ||
           lower.startsWith(QLatin1String("https://"));
}

bool ParseSeriesLocation(const std::string& text, CSeriesLocation& location, std::string& error) {
    QUrl url(QString::fromStdString(text).trimmed(), QUrl::StrictMode);
    const QString path = url.path();
    const bool dimse = url.scheme().toLower() == QLatin1String(kDicomScheme);
    // UIDs are digits and dots; anything else in their place is not a series.
    static const QRegularExpression dimsePath(QStringLiteral("^/([0-9.]+)/([0-9.]+)/?$"));
    static const QRegularExpression webPath(QStringLiteral("^(.*)/studies/([0-9.]+)/series/([0-9.]+)/?$"));
    const QRegularExpressionMatch match = (dimse ? dimsePath : webPath).match(path);
    if (!url.isValid() || !match.hasMatch()) {
        error = "\"" + text +
                "\" is not a series (.../studies/STUDY/series/SERIES or dicom://AET@host:port/STUDY/SERIES)";
        return false;
    }
    const int first = dimse ? 1 : 2;
    location.studyUid = match.captured(first).toStdString();
    location.seriesUid = match.captured(first + 1).toStdString();
    url.setPath(dimse ? QString() : match.captured(1));
    return ParsePacsServer(url.toString().toStdString(), location.server, error);
}
