// The form that adds or changes a PACS server.
#include "PacsServerEditor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// Each field starts from `entry`, so an empty entry gives an empty form for a new server. The
// widgets are children of the dialog, which deletes them.
CPacsServerEditor::CPacsServerEditor(const CPacsServerEntry& entry, QWidget* parent)
    : QDialog(parent),
      m_name(new QLineEdit(entry.name, this)),
      m_address(new QLineEdit(entry.address, this)),
      m_user(new QLineEdit(entry.user, this)),
      m_password(new QLineEdit(entry.password, this)),
      m_callingAe(new QLineEdit(entry.callingAe, this)),
      m_trusted(new QLineEdit(entry.trustedCertificates, this)),
      m_problem(new QLabel(this)) {
    setWindowTitle(tr("PACS server"));
    m_address->setPlaceholderText(tr("https://host:port/dicom-web or dicom://AET@host:port"));
    m_password->setEchoMode(QLineEdit::Password);
    // Only a hint: an untouched field gives an empty callingAe, which ToServer then leaves as
    // ParsePacsServer set it.
    m_callingAe->setPlaceholderText(QStringLiteral("VITRINE"));
    // Sixteen characters is the DICOM limit for an AE title.
    m_callingAe->setMaxLength(16);
    m_trusted->setPlaceholderText(tr("a PEM file, for a site's own certificate authority"));
    m_problem->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPacsServerEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPacsServerEditor::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("Address"), m_address);
    form->addRow(tr("User (DICOMweb)"), m_user);
    form->addRow(tr("Password"), m_password);
    form->addRow(tr("Our AE title (DIMSE)"), m_callingAe);
    form->addRow(tr("Trusted certificates (HTTPS)"), m_trusted);
    form->addRow(m_problem);
    form->addRow(buttons);
    setMinimumWidth(420);
}

CPacsServerEntry CPacsServerEditor::Entry() const {
    CPacsServerEntry entry;
    entry.name = m_name->text().trimmed();
    entry.address = m_address->text().trimmed();
    entry.user = m_user->text().trimmed();
    // The password alone is not trimmed, so spaces at either end are kept.
    entry.password = m_password->text();
    entry.callingAe = m_callingAe->text().trimmed();
    entry.trustedCertificates = m_trusted->text().trimmed();
    return entry;
}

void CPacsServerEditor::accept() {
    CPacsServer server;
    std::string error;
    // Only the address is checked; the other fields are taken as typed.
    if (!ParsePacsServer(Entry().address.toStdString(), server, error)) {
        m_problem->setText(QString::fromStdString(error));
        return;
    }
    // Credentials parsed out of the address also keep the dialog open. The reason is shown, as for
    // an address that does not parse.
    if (!server.user.empty() || !server.password.empty()) {
        // Credentials belong in their own fields, where the password stays hidden.
        m_problem->setText(tr("Put the user and password in their fields, not in the address."));
        return;
    }
    QDialog::accept();
}
