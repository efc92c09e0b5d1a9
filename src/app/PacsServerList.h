#pragma once

#include <QString>
#include <string>
#include <vector>

#include "pacs/PacsClient.h"
#include "pacs/PacsServer.h"

// A server as the user configured it in the PACS dialog.
struct CPacsServerEntry {
    QString name;
    // http(s)://host:port/root or dicom://AET@host:port, without credentials.
    QString address;
    QString user;
    QString password;
    // Our AE title towards this server; empty for the default.
    QString callingAe;
    // A PEM file of certificates trusted for this HTTPS server beside the system's; may be empty.
    QString trustedCertificates;

    // "name (address)", never with the password.
    QString Label() const;
    // The server to talk to, credentials included; false with a reason for a bad address.
    bool ToServer(CPacsServer& server, std::string& error) const;
    // How to talk to it: the defaults, with its trusted certificates.
    CPacsOptions Options() const;
};

// The configured servers, from the [pacs] group of the user's configuration file (the one
// ReadNotifierSettings reads). Writing them makes the file readable by its owner only, as it
// then holds passwords.
std::vector<CPacsServerEntry> ReadPacsServers();
void WritePacsServers(const std::vector<CPacsServerEntry>& servers);
