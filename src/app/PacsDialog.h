#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "app/PacsServerList.h"
#include "pacs/PacsClient.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The PACS dialog: the configured servers (added, changed and removed here, saved in the
// user's settings), Echo to test one, a query form (patient name with * and ?, patient ID, study
// dates, modality, accession number), a table of the series found, and Open. Conversations run
// on worker threads, so the dialog stays responsive while a server is slow; their results
// arrive back here, or are dropped once the dialog is gone.
class CPacsDialog : public QDialog {
    Q_OBJECT

public:
    explicit CPacsDialog(QWidget* parent = nullptr);

    // The series chosen with Open (after the dialog was accepted).
    const std::optional<CSeriesLocation>& Chosen() const { return m_chosen; }
    // How to talk to the server of the chosen series.
    const CPacsOptions& ChosenOptions() const { return m_foundOptions; }

    // For tests and the window: the server list, the form and the results.
    QComboBox* Servers() const { return m_servers; }
    QLineEdit* PatientName() const { return m_patientName; }
    QTableWidget* Results() const { return m_results; }
    QLabel* Status() const { return m_status; }
    void Search();
    void Echo();
    void OpenSelected();
    bool IsBusy() const { return m_busy > 0; }

private:
    QWidget* MakeServerRow();
    QWidget* MakeQueryForm();
    void FillServers(int select);
    void AddServer();
    void EditServer();
    void RemoveServer();
    // The selected server, or none with the reason shown; `options` says how to talk to it.
    std::optional<CPacsServer> SelectedServer(CPacsOptions& options);
    CPacsQuery Query(bool& ok);
    void ShowResults(const std::vector<CSeriesRecord>& series);
    void SetStatus(const QString& text);
    // Runs `work` on a worker thread and `done` back here with its result, unless the dialog
    // has gone by then.
    void RunInBackground(std::function<CPacsError()> work, std::function<void(const CPacsError&)> done);
    void UpdateButtons();

    std::vector<CPacsServerEntry> m_entries;
    std::vector<CSeriesRecord> m_found;
    CPacsServer m_foundOn;
    CPacsOptions m_foundOptions;
    std::optional<CSeriesLocation> m_chosen;
    int m_busy = 0;

    QComboBox* m_servers = nullptr;
    QPushButton* m_echo = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_open = nullptr;
    QLineEdit* m_patientName = nullptr;
    QLineEdit* m_patientId = nullptr;
    QLineEdit* m_dateFrom = nullptr;
    QLineEdit* m_dateTo = nullptr;
    QComboBox* m_modality = nullptr;
    QLineEdit* m_accession = nullptr;
    QTableWidget* m_results = nullptr;
    QLabel* m_status = nullptr;
};
