#pragma once

#include <QDialog>

#include "app/PacsServerList.h"

class QLineEdit;
class QLabel;

// A small form for one server: name, address, user, password and our AE title. OK is taken
// only when the address reads as a server.
class CPacsServerEditor : public QDialog {
    Q_OBJECT

public:
    explicit CPacsServerEditor(const CPacsServerEntry& entry, QWidget* parent = nullptr);
    CPacsServerEntry Entry() const;

    void accept() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_address;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_callingAe;
    QLineEdit* m_trusted;
    QLabel* m_problem;
};
