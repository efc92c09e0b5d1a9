// The PACS dialog: servers, Echo, the query form, the results and Open.
#include "PacsDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <thread>

#include "app/PacsServerEditor.h"

namespace {

// The order of the results table's columns. kColumns is their count; it sizes both the table and
// the per-row text array in ShowResults, so a new column goes before it.
enum EColumn { kPatient, kDate, kModality, kDescription, kSeries, kInstances, kColumns };

// "20200115" as "2020-01-15"; other text as it is.
QString ShownDate(const std::string& date) {
    const QString text = QString::fromStdString(date);
    // The length alone decides: any 8 characters are split 4-2-2, and an empty date passes through
    // as empty.
    return text.size() == 8 ? text.left(4) + '-' + text.mid(4, 2) + '-' + text.mid(6) : text;
}

// Person names keep their components apart with ^; people read them with commas.
QString ShownName(const std::string& name) {
    QString text = QString::fromStdString(name);
    text.replace(QLatin1Char('^'), QStringLiteral(", "));
    return text;
}

}  // namespace

// The saved servers are read once, here, into m_entries. Every later add, edit or remove changes
// that list and writes it back whole.
CPacsDialog::CPacsDialog(QWidget* parent) : QDialog(parent), m_entries(ReadPacsServers()) {
    setWindowTitle(tr("PACS"));
    m_results = new QTableWidget(0, kColumns, this);
    m_results->setHorizontalHeaderLabels(
        {tr("Patient"), tr("Date"), tr("Modality"), tr("Description"), tr("Series"), tr("Instances")});
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are chosen whole and one at a time, and cells cannot be edited, so currentRow alone
    // names the series that OpenSelected opens.
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->verticalHeader()->hide();
    // Every column as wide as its texts; the description takes the room that is left.
    m_results->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_results->horizontalHeader()->setSectionResizeMode(kDescription, QHeaderView::Stretch);
    connect(m_results, &QTableWidget::itemSelectionChanged, this, &CPacsDialog::UpdateButtons);
    // The lambda drops the row and column the signal passes, since OpenSelected reads the current
    // row itself.
    connect(m_results, &QTableWidget::cellDoubleClicked, this, [this] { OpenSelected(); });
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    // Nothing connects the box's accepted signal, so Open accepts the dialog only through
    // OpenSelected, which needs a current row.
    m_open = buttons->addButton(tr("Open"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(m_open, &QPushButton::clicked, this, &CPacsDialog::OpenSelected);
    // Close has the reject role, so it reaches reject through this signal.
    connect(buttons, &QDialogButtonBox::rejected, this, &CPacsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeServerRow());
    layout->addWidget(MakeQueryForm());
    layout->addWidget(m_results, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(760, 520);
    // Runs last because UpdateButtons, called from FillServers, reads m_echo, m_search, m_open and
    // m_results, which all exist by now. Asking for 0 selects the first server, if there is one.
    FillServers(0);
}

QWidget* CPacsDialog::MakeServerRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_servers = new QComboBox(row);
    m_servers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* add = new QPushButton(tr("Add..."), row);
    auto* edit = new QPushButton(tr("Edit..."), row);
    auto* remove = new QPushButton(tr("Remove"), row);
    m_echo = new QPushButton(tr("Echo"), row);
    connect(add, &QPushButton::clicked, this, &CPacsDialog::AddServer);
    connect(edit, &QPushButton::clicked, this, &CPacsDialog::EditServer);
    connect(remove, &QPushButton::clicked, this, &CPacsDialog::RemoveServer);
    connect(m_echo, &QPushButton::clicked, this, &CPacsDialog::Echo);
    layout->addWidget(new QLabel(tr("Server"), row));
    layout->addWidget(m_servers, 1);
    for (QPushButton* button : {add, edit, remove, m_echo}) {
        // With autoDefault off, focus on one of these buttons does not make it the default, so
        // Enter in the form still triggers Search.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    return row;
}

QWidget* CPacsDialog::MakeQueryForm() {
    auto* form = new QWidget(this);
    auto* layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    m_patientName = new QLineEdit(form);
    m_patientName->setPlaceholderText(tr("DOE^JO*  (* and ? match any text and any one character)"));
    m_patientId = new QLineEdit(form);
    m_dateFrom = new QLineEdit(form);
    m_dateTo = new QLineEdit(form);
    for (QLineEdit* date : {m_dateFrom, m_dateTo}) {
        date->setPlaceholderText(tr("YYYYMMDD"));
        date->setMaxLength(8);
        // Eight characters fit YYYYMMDD. The empty mask leaves the text free, so the format is
        // checked only in Query, by ParseDateRange.
        date->setInputMask(QString());
    }
    m_modality = new QComboBox(form);
    m_modality->setEditable(true);
    // Editable, so any modality code can be typed. The empty first item is current at start and
    // gives an empty modality in Query.
    m_modality->addItems({QString(), "CT", "MR", "US", "CR", "DX", "MG", "NM", "PT", "XA", "RF", "SC", "OT"});
    m_accession = new QLineEdit(form);
    m_search = new QPushButton(tr("Search"), form);
    m_search->setDefault(true);
    connect(m_search, &QPushButton::clicked, this, &CPacsDialog::Search);
    auto* dates = new QWidget(form);
    auto* datesLayout = new QHBoxLayout(dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->addWidget(m_dateFrom);
    datesLayout->addWidget(new QLabel(tr("to"), dates));
    datesLayout->addWidget(m_dateTo);
    layout->addRow(tr("Patient name"), m_patientName);
    layout->addRow(tr("Patient ID"), m_patientId);
    layout->addRow(tr("Study date"), dates);
    layout->addRow(tr("Modality"), m_modality);
    layout->addRow(tr("Accession number"), m_accession);
    layout->addRow(QString(), m_search);
    return form;
}

void CPacsDialog::FillServers(int select) {
    m_servers->clear();
    for (const CPacsServerEntry& entry : m_entries) {
        m_servers->addItem(entry.Label());
    }
    // clear() leaves no current item. The min clamps the wanted row to the last one: with 3
    // servers, removing index 2 leaves 2, and min(2, 1) selects index 1. With no entries, count -
    // 1 is -1 and nothing is current.
    m_servers->setCurrentIndex(std::min(select, m_servers->count() - 1));
    if (m_entries.empty()) {
        SetStatus(
            tr("Add a server to search it: a DICOMweb root (https://host:port/dicom-web) or a DIMSE "
               "peer (dicom://AET@host:port)."));
    }
    UpdateButtons();
}

void CPacsDialog::AddServer() {
    CPacsServerEditor editor({}, this);
    if (editor.exec() == QDialog::Accepted) {
        // The new server goes last and is selected; clearing the status removes the hint shown
        // while the list was empty.
        m_entries.push_back(editor.Entry());
        WritePacsServers(m_entries);
        FillServers(static_cast<int>(m_entries.size()) - 1);
        SetStatus(QString());
    }
}

void CPacsDialog::EditServer() {
    const int index = m_servers->currentIndex();
    if (index < 0) {
        return;
    }
    // The editor starts from the stored entry. The result replaces it in place, so the list keeps
    // its order and the edited server stays selected.
    CPacsServerEditor editor(m_entries[static_cast<std::size_t>(index)], this);
    if (editor.exec() == QDialog::Accepted) {
        m_entries[static_cast<std::size_t>(index)] = editor.Entry();
        WritePacsServers(m_entries);
        FillServers(index);
    }
}

void CPacsDialog::RemoveServer() {
    const int index = m_servers->currentIndex();
    if (index < 0) {
        return;
    }
    // FillServers(index) then selects the server that moved into this place, or the new last one.
    m_entries.erase(m_entries.begin() + index);
    WritePacsServers(m_entries);
    FillServers(index);
}

std::optional<CPacsServer> CPacsDialog::SelectedServer(CPacsOptions& options) {
    const int index = m_servers->currentIndex();
    if (index < 0) {
        SetStatus(tr("No server is configured."));
        return std::nullopt;
    }
    CPacsServer server;
    std::string error;
    const CPacsServerEntry& entry = m_entries[static_cast<std::size_t>(index)];
    // Entries read from settings have not passed the editor's check, so parsing can fail here; the
    // reason goes to the status.
    if (!entry.ToServer(server, error)) {
        SetStatus(QString::fromStdString(error));
        return std::nullopt;
    }
    // `options` is set only on success; on failure the caller's value is left as it was.
    options = entry.Options();
    return server;
}

CPacsQuery CPacsDialog::Query(bool& ok) {
    CPacsQuery query;
    query.patientName = m_patientName->text().trimmed().toStdString();
    query.patientId = m_patientId->text().trimmed().toStdString();
    query.modality = m_modality->currentText().trimmed().toUpper().toStdString();
    query.accessionNumber = m_accession->text().trimmed().toStdString();
    const QString from = m_dateFrom->text().trimmed();
    const QString to = m_dateTo->text().trimmed();
    // The two ends are joined as "from-to", so 20200101 with an empty end gives "20200101-". With
    // both empty, nothing is parsed and ok is true. The modality is upper-cased, so "ct" is sent
    // as "CT".
    ok = from.isEmpty() && to.isEmpty() ? true : ParseDateRange((from + '-' + to).toStdString(), query);
    if (!ok) {
        SetStatus(tr("Dates are written YYYYMMDD; either end may stay empty."));
    }
    return query;
}

void CPacsDialog::Echo() {
    CPacsOptions options;
    const std::optional<CPacsServer> server = SelectedServer(options);
    if (!server) {
        return;
    }
    const QString shown = QString::fromStdString(server->Display());
    SetStatus(tr("Asking %1...").arg(shown));
    // The server and options are copied into the worker's lambda, so the worker reads nothing of
    // the dialog. Only `done` touches `this`, and it runs on the main thread.
    RunInBackground([server = *server, options] { return CreatePacsClient(server, options)->Echo(); },
                    [this, shown](const CPacsError& error) {
                        SetStatus(error ? QString::fromStdString(error.text) : tr("%1 answers.").arg(shown));
                    });
}

void CPacsDialog::Search() {
    CPacsOptions options;
    const std::optional<CPacsServer> server = SelectedServer(options);
    bool ok = false;
    // The query is built even when no server is selected. When both fail, Query's date message
    // overwrites the server message, so the date message is the one left in the status.
    const CPacsQuery query = Query(ok);
    if (!server || !ok) {
        return;
    }
    SetStatus(tr("Searching %1...").arg(QString::fromStdString(server->Display())));
    // Shared by the worker, which fills it, and `done`, which reads it after the worker ends. The
    // shared_ptr keeps it alive whether or not the dialog still exists.
    auto found = std::make_shared<std::vector<CSeriesRecord>>();
    RunInBackground(
        [server = *server, options, query, found] {
            const std::unique_ptr<IPacsClient> client = CreatePacsClient(server, options);
            return FindSeriesOfStudies(*client, query, *found);
        },
        [this, server = *server, options, found](const CPacsError& error) {
            // Set only when results arrive, so Open and ChosenOptions use the server that was
            // searched, even if the combo has changed meanwhile.
            m_foundOn = server;
            m_foundOptions = options;
            // Results are shown even when an error came back, with whatever `found` holds. The
            // status then gives the error instead of the count.
            ShowResults(*found);
            SetStatus(error ? QString::fromStdString(error.text)
                            : tr("%n series found.", nullptr, static_cast<int>(found->size())));
        });
}

void CPacsDialog::ShowResults(const std::vector<CSeriesRecord>& series) {
    // Kept row for row beside the table, so OpenSelected can map the current row back to its
    // record.
    m_found = series;
    // Setting the count to zero first deletes every old row and its items before the new rows are
    // made.
    m_results->setRowCount(0);
    m_results->setRowCount(static_cast<int>(series.size()));
    for (int row = 0; row < static_cast<int>(series.size()); ++row) {
        const CSeriesRecord& record = series[static_cast<std::size_t>(row)];
        const QString texts[kColumns] = {
            ShownName(record.study.patientName),
            ShownDate(record.study.studyDate),
            QString::fromStdString(record.modality),
            QString::fromStdString(record.description.empty() ? record.study.description
                                                              : record.description),
            record.number > 0 ? QString::number(record.number) : QString(),
            record.instances >= 0 ? QString::number(record.instances) : QString(),
        };
        for (int column = 0; column < kColumns; ++column) {
            m_results->setItem(row, column, new QTableWidgetItem(texts[column]));
        }
    }
    if (!series.empty()) {
        // Selecting the first row makes it current, which enables Open through UpdateButtons.
        m_results->selectRow(0);
    }
    UpdateButtons();
}

void CPacsDialog::OpenSelected() {
    const int row = m_results->currentRow();
    // -1 when no row is current.
    if (row < 0 || row >= static_cast<int>(m_found.size())) {
        return;
    }
    const CSeriesRecord& record = m_found[static_cast<std::size_t>(row)];
    // Pairs the row's UIDs with m_foundOn, the server the search went to, not the one selected
    // now.
    m_chosen = CSeriesLocation{m_foundOn, record.study.studyUid, record.seriesUid};
    accept();
}

void CPacsDialog::SetStatus(const QString& text) {
    m_status->setText(text);
}

void CPacsDialog::UpdateButtons() {
    const bool server = m_servers->currentIndex() >= 0;
    // m_busy counts conversations under way; Echo and Search stay off until it is back to zero.
    m_echo->setEnabled(server && m_busy == 0);
    m_search->setEnabled(server && m_busy == 0);
    m_open->setEnabled(m_results->currentRow() >= 0);
}

void CPacsDialog::RunInBackground(std::function<CPacsError()> work,
                                  std::function<void(const CPacsError&)> done) {
    // The count rises here and falls in the queued callback, both on the main thread.
    ++m_busy;
    UpdateButtons();
    // Becomes null once the dialog is destroyed. The posted callback checks it on the main thread,
    // where destruction happens.
    QPointer<CPacsDialog> self(this);
    // The thread may outlive the dialog (a server that never answers keeps it until the
    // timeout); its result then has no one to go to and is dropped.
    std::thread([self, work = std::move(work), done = std::move(done)] {
        const CPacsError error = work();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) {
            return;  // the program is ending
        }
        // Posting to the application object, not the dialog, gets the call queued on the main
        // thread even when the dialog is gone. The QPointer then decides whether `done` runs.
        QMetaObject::invokeMethod(
            application,
            [self, done, error] {
                if (self) {
                    // Decrements before `done` and refreshes the buttons after it, so they reflect
                    // both the finished conversation and any results `done` has shown.
                    --self->m_busy;
                    done(error);
                    self->UpdateButtons();
                }
            },
            Qt::QueuedConnection);
    }).detach();
}
