// The PACS servers of the user's configuration file.
#include "PacsServerList.h"

#include <QFile>
#include <QSettings>

namespace {

// Each call makes a fresh QSettings on the same native per-user store, named by organisation and
// application.
QSettings UserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vitrine"),
                     QStringLiteral("vitrine"));
}

}  // namespace

QString CPacsServerEntry::Label() const {
    return name.isEmpty() ? address : name + QStringLiteral(" (") + address + QLatin1Char(')');
}

bool CPacsServerEntry::ToServer(CPacsServer& server, std::string& error) const {
    if (!ParsePacsServer(address.toStdString(), server, error)) {
        return false;
    }
    // The fields' credentials are used only when a user is set, so a password without a user is
    // dropped.
    if (!user.isEmpty()) {
        server.user = user.toStdString();
        server.password = password.toStdString();
    }
    // Empty keeps whatever ParsePacsServer set for the calling AE.
    if (!callingAe.isEmpty()) {
        server.callingAe = callingAe.toStdString();
    }
    return true;
}

CPacsOptions CPacsServerEntry::Options() const {
    CPacsOptions options;
    options.trustedCertificates = trustedCertificates.toStdString();
    return options;
}

std::vector<CPacsServerEntry> ReadPacsServers() {
    QSettings settings = UserSettings();
    std::vector<CPacsServerEntry> servers;
    // Returns 0 when the group is missing, which gives an empty list.
    const int count = settings.beginReadArray(QStringLiteral("pacs/servers"));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        CPacsServerEntry entry;
        entry.name = settings.value(QStringLiteral("name")).toString();
        entry.address = settings.value(QStringLiteral("address")).toString();
        entry.user = settings.value(QStringLiteral("user")).toString();
        entry.password = settings.value(QStringLiteral("password")).toString();
        entry.callingAe = settings.value(QStringLiteral("aet")).toString();
        entry.trustedCertificates = settings.value(QStringLiteral("ca")).toString();
        // Entries without an address are skipped, so the dialog's indices follow the kept entries,
        // not the stored ones.
        if (!entry.address.isEmpty()) {
            servers.push_back(entry);
        }
    }
    settings.endArray();
    return servers;
}

void WritePacsServers(const std::vector<CPacsServerEntry>& servers) {
    QSettings settings = UserSettings();
    // The old array is removed first, so a shorter list leaves no stale entries past its end.
    settings.remove(QStringLiteral("pacs/servers"));
    settings.beginWriteArray(QStringLiteral("pacs/servers"), static_cast<int>(servers.size()));
    for (int i = 0; i < static_cast<int>(servers.size()); ++i) {
        const CPacsServerEntry& entry = servers[static_cast<std::size_t>(i)];
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("name"), entry.name);
        settings.setValue(QStringLiteral("address"), entry.address);
        settings.setValue(QStringLiteral("user"), entry.user);
        settings.setValue(QStringLiteral("password"), entry.password);
        settings.setValue(QStringLiteral("aet"), entry.callingAe);
        settings.setValue(QStringLiteral("ca"), entry.trustedCertificates);
    }
    settings.endArray();
    settings.sync();
    // sync writes the file to disk first, so it exists when its permissions are narrowed to the
    // owner.
    QFile::setPermissions(settings.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}
