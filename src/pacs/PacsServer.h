#pragma once

#include <QUrl>
#include <string>

#include "pacs/PacsError.h"

// A PACS as the user writes it: "http(s)://host:port/dicom-web-root" for DICOMweb, or
// "dicom://AET@host:port" for DIMSE. Credentials for DICOMweb may come in the URL
// ("https://user:password@host/root"); they are kept apart from the address so that what is
// shown or logged never holds them.
struct CPacsServer {
    enum class EProtocol { DicomWeb, Dimse };
    EProtocol protocol = EProtocol::DicomWeb;
    // DICOMweb: the service's root, without credentials, query or trailing slash.
    QUrl webRoot;
    // DIMSE: the peer.
    std::string host;
    int port = 104;
    std::string calledAe;
    // Our own AE title in DIMSE associations.
    std::string callingAe = "VITRINE";
    // DICOMweb authentication: basic with a user, bearer with a token (the token wins).
    std::string user;
    std::string password;
    std::string token;

    // The address as it may be shown: no password, no token.
    std::string Display() const;
    // What identifies the server's content, for the cache: the address without credentials.
    std::string Identity() const;
};

// Reads a server address; false with a reason when it is neither form.
bool ParsePacsServer(const std::string& text, CPacsServer& server, std::string& error);

// A series on a server: ".../studies/STUDY/series/SERIES" under a DICOMweb root, or
// "dicom://AET@host:port/STUDY/SERIES".
struct CSeriesLocation {
    CPacsServer server;
    std::string studyUid;
    std::string seriesUid;

    // The location as it is written (and read back by ParseSeriesLocation), without a password.
    std::string Display() const;
};

// True when `text` is written as a series on a server (it may still be malformed).
bool LooksLikeSeriesLocation(const std::string& text);
// Reads a series location; false with a reason when it is not one.
bool ParseSeriesLocation(const std::string& text, CSeriesLocation& location, std::string& error);
