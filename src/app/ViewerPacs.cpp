// The viewer window's way to a PACS: the control menu's "PACS..." entry, its dialog, and a
// retrieved series shown while it arrives.
#include <QAction>

#include "app/PacsDialog.h"
#include "app/PacsSeriesLoader.h"
#include "app/ViewerDialog.h"
#include "pacs/SeriesCache.h"
#include "viewer/ImageViewerControl.h"

void CViewerDialog::InstallPacs() {
    // The loader is a child of the window and works on the same viewer control the commands drive.
    m_pacsLoader = new CPacsSeriesLoader(*m_viewerControl, this);
    auto* pacs = new QAction(tr("PACS..."), this);
    connect(pacs, &QAction::triggered, this, [this] { RunGuarded([this] { OpenFromPacs(); }); });
    m_viewerControl->AddMenuAction(CImageViewerControl::EMenuGroup::File, pacs);
    connect(m_pacsLoader, &CPacsSeriesLoader::Progress, this, [this](int received, int expected) {
        // Example: 3 of 10 slices in shows the label with "(3 of 10 slices in)"; once all 10
        // arrive, or with no count known, the label alone shows.
        SetEditText(kPathBox, expected > 0 && received < expected
                                  ? tr("%1 (%2 of %3 slices in)").arg(m_pacsLabel).arg(received).arg(expected)
                                  : m_pacsLabel);
    });
    connect(m_pacsLoader, &CPacsSeriesLoader::Finished, this, [this](const QString& error) {
        // The box drops any progress text when the retrieval ends; a non-empty error is then shown
        // in the error box.
        SetEditText(kPathBox, m_pacsLabel);
        if (!error.isEmpty()) {
            ShowError(tr("Cannot open \"%1\": %2").arg(m_pacsLabel, error));
        }
    });
}

void CViewerDialog::OpenFromPacs() {
    CPacsDialog dialog(this);
    // Only an accepted dialog that has a chosen series opens anything.
    if (dialog.exec() == QDialog::Accepted && dialog.Chosen()) {
        OpenPacsSeries(*dialog.Chosen(), dialog.ChosenOptions());
    }
}

void CViewerDialog::OpenPacsSeries(const CSeriesLocation& location, const CPacsOptions& options) {
    m_pacsLabel = QString::fromStdString(location.Display());
    // The series lives in its cache folder: reopening that (Start) reads it from there.
    m_openedPath = CSeriesCache().Folder(
        CSeriesCache::Key(location.server.Identity(), location.studyUid, location.seriesUid));
    for (const EInfoList list : {kSectionList, kEntryList, kValueList}) {
        ClearRows(list);
    }
    m_viewer.SetOpenOption(1);
    m_viewer.SetViewMode(kFitMode);
    SetEditText(kPathBox, m_pacsLabel);
    // The path box shows the series label from here on; the Progress and Finished handlers above
    // keep it updated.
    m_pacsLoader->Start(location, options);
}
