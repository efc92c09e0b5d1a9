// What the viewer window does when its skinned controls are worked: the button commands by
// name, the page commands, saving, starting, and the three linked information lists.
#include <QCoreApplication>
#include <algorithm>
#include <utility>

#include "app/IntegerText.h"
#include "app/ViewerDialog.h"
#include "controls/Label.h"
#include "controls/SkinCombo.h"
#include "controls/SkinEdit.h"
#include "controls/SkinListBox.h"
#include "controls/SkinSlider.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

namespace {

// Save dialog filter as description|pattern pairs, one per format, ending in an empty pair;
// SaveShownImage passes it as is, and the format text the viewer gets comes from the combo box's
// edit part, not from the filter chosen.
constexpr char kSaveFilter[] =
    "PDF (*.pdf)|*.pdf|PhotoShop (*.psd)|*.psd|JPEG 2000 (*.j2k)|*.j2k;*.j2c|JPEG (*.jpg)|*.jpg|"
    "PCX (*.pcx)|*.pcx|WMF (*.wmf)|*.wmf|Wireless Bitmap (*.wbmp)|*.wbmp|Bitmap (*.bmp)|*.bmp|"
    "TIF (*.tif)|*.tif|TGA (*.tga)|*.tga|Gif (*.gif)|*.gif |PGX (*.pgx)|*.pgx|RAS (*.ras)|*.ras|"
    "PNM (*.pnm)|*.pnm|PNG (*.png)|*.png|Icon (*.ico)|*.ico||";

// Pairs a zoom button's skin name with the view mode RunCommand hands to SetViewMode for it.
struct SZoomButton {
    const char* name;
    std::int16_t viewMode;
};
// RunCommand searches these only after its own table; e.g. "BUTTON_ZOOM50" matches no named
// command, then matches here and sets view mode 3.
constexpr SZoomButton kZoomButtons[] = {
    {"BUTTON_ZOOM25", 1},  {"BUTTON_ZOOM33", 2},  {"BUTTON_ZOOM50", 3},  {"BUTTON_ZOOM75", 4},
    {"BUTTON_ZOOM100", 5}, {"BUTTON_ZOOM150", 6}, {"BUTTON_ZOOM200", 7},
};

// Message boxes are captioned with the application's title, the executable's base name.
QString ApplicationTitle() {
    return QCoreApplication::applicationName();
}

// Every number typed into a box goes through IntegerText::Value, so the page, save and start
// commands read text the same way.
std::int32_t IntegerValue(const QString& text) {
    return IntegerText::Value(text.toStdString());
}

// The row a list last had selected (its current row), -1 for none.
int SelectionMark(const CSkinListBox* list) {
    // A list the skin lacks (null) also reads as -1.
    return list && list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

// Focuses `list` and adds the row at `row` to its selection as its current row; -1 stands for
// every row and leaves no current one.
void MarkRow(CSkinListBox* list, int row) {
    if (!list) {
        return;
    }
    list->setFocus();
    QItemSelectionModel* selection = list->selectionModel();
    if (row < 0) {
        list->selectAll();
        // Clearing the current index with NoUpdate leaves the select-all in place.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // A row past the list's end is ignored: the list keeps the focus but gains no mark.
    if (row < list->topLevelItemCount()) {
        selection->setCurrentIndex(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

}  // namespace

// Every button, whichever way it arrives, runs guarded, so a viewer control error ends only this
// command; `name` is taken by reference because the command runs before this returns.
void CViewerDialog::OnSkinButton(const std::string& name) {
    RunGuarded([this, &name] { RunCommand(name); });
}

// Option controls have no command here.
void CViewerDialog::OnSkinOption(const std::string&) {}

// Only the progress slider drives the time label, shown as the position, then "/", then the
// slider's range maximum, each through FormatTime; a skin without the slider or the label shows
// nothing.
void CViewerDialog::OnSkinSlider(const std::string& name, int position) {
    if (name != "SLIDER_PROGRESS") {
        return;
    }
    CSkinSlider* progress = FindSlider(name);
    CLabel* time = FindLabel("LABEL_TIME");
    if (progress && time) {
        time->SetText(FormatTime(position) + "/" + FormatTime(progress->GetRangeMax()));
        time->update();
    }
}

void CViewerDialog::OnSkinListClick() {
    RunGuarded([this] { UpdateInformationLists(); });
}

// Only CDispatchException is caught and shown; any other exception leaves the command and this
// method.
void CViewerDialog::RunGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const CDispatchException& error) {
        // The command ends where the control failed; the window goes on.
        ShowError(QString::fromStdString(error.Description()));
    }
}

// Names are tried in order: this table, then the zoom table, then zoom in and out; a name found
// nowhere does nothing.
void CViewerDialog::RunCommand(const std::string& name) {
    using Command = void (CViewerDialog::*)();
    // Built once on first use; exit and close both end the dialog through accept.
    static const std::pair<const char*, Command> kCommands[] = {
        {"BUTTON_EXIT", &CViewerDialog::accept},
        {"BUTTON_CLOSE", &CViewerDialog::accept},
        {"BUTTON_MINIMIZE", &CViewerDialog::Minimise},
        {"BUTTON_BROWSE1", &CViewerDialog::OpenImage},
        {"BUTTON_BROWSE2", &CViewerDialog::GoToTypedPage},
        {"BUTTON_START_1", &CViewerDialog::FirstPage},
        {"BUTTON_PREVIOUS", &CViewerDialog::PreviousPage},
        {"BUTTON_NEXT", &CViewerDialog::NextPage},
        {"BUTTON_END", &CViewerDialog::LastPage},
        {"BUTTON_SAVE", &CViewerDialog::SaveShownImage},
        {"BUTTON_PLAY", &CViewerDialog::OpenTif},
        {"BUTTON_START", &CViewerDialog::StartFromOpenedPath},
    };
    for (const auto& [commandName, command] : kCommands) {
        if (name == commandName) {
            (this->*command)();
            return;
        }
    }
    for (const SZoomButton& zoom : kZoomButtons) {
        if (name == zoom.name) {
            m_viewer.SetViewMode(zoom.viewMode);
            return;
        }
    }
    if (name == "BUTTON_IN") {
        m_viewer.ZoomIn();
    } else if (name == "BUTTON_OUT") {
        m_viewer.ZoomOut();
    }
}

void CViewerDialog::ShowPage(std::int32_t page) {
    // The fit mode is set before moving, so every page shown by paging starts fitted to the
    // control.
    m_viewer.SetViewMode(kFitMode);
    m_viewer.GoToPage(IntegerText::Low16(page));
}

void CViewerDialog::UpdatePageBox() {
    SetEditText(kPageBox, QString::number(m_currentPage));
}

// Shows page 1 even with no pages; the box gets the literal "1".
void CViewerDialog::FirstPage() {
    ShowPage(1);
    m_currentPage = 1;
    SetEditText(kPageBox, "1");
}

void CViewerDialog::PreviousPage() {
    // The current page is shown again before any check, so a page typed in the go-to box is shown
    // first.
    m_viewer.GoToPage(IntegerText::Low16(m_currentPage));
    // Example: with 5 pages and 7 typed, this warns and leaves the page at 7; with 3 it goes to 2
    // and the box reads "2".
    if (m_currentPage > m_viewer.PageCount()) {
        ShowMessage("The page is a last one!");
    } else if (m_currentPage <= 1) {
        // A page below the first (typed into the go-to box) counts as the first: stepping on
        // from it would only name pages that do not exist.
        m_currentPage = 1;
        ShowPage(1);
        UpdatePageBox();
        ShowMessage("Already first page!");
    } else {
        --m_currentPage;
        ShowPage(m_currentPage);
        UpdatePageBox();
    }
}

void CViewerDialog::NextPage() {
    // Example: page 4 of 5 moves to 5; at 5 of 5, or at a typed 9, it warns and sets the page to
    // 5; with no pages it becomes 0.
    if (m_currentPage < m_viewer.PageCount()) {
        ++m_currentPage;
        ShowPage(m_currentPage);
        UpdatePageBox();
        return;
    }
    ShowMessage("The page is a last one!");
    m_currentPage = m_viewer.PageCount();
    UpdatePageBox();
}

void CViewerDialog::LastPage() {
    // With no pages this shows page 0 and the box reads "0".
    const std::int32_t last = m_viewer.PageCount();
    ShowPage(last);
    m_currentPage = last;
    UpdatePageBox();
}

void CViewerDialog::GoToTypedPage() {
    // The typed text is not checked against the page count; the box copies it verbatim and the
    // page becomes its value, which PreviousPage and NextPage later clamp.
    const QString text = EditText(kGoToBox);
    m_viewer.SetViewMode(kFitMode);
    // An empty box still refits the view but moves nowhere.
    if (!text.isEmpty()) {
        m_viewer.GoToPage(IntegerText::Low16(IntegerValue(text)));
    }
    SetEditText(kPageBox, text);
    m_currentPage = IntegerValue(text);
}

void CViewerDialog::SaveShownImage() {
    const QString path = CFileDialogs::Current().Save(this, kSaveFilter);
    // A cancelled dialog gives an empty path and saves nothing.
    if (path.isEmpty()) {
        return;
    }
    // Edit boxes 1 and 2 hold the two numeric save settings, read as integers like the page boxes.
    const QString settingA = EditText(kSaveSettingA);
    const QString settingB = EditText(kSaveSettingB);
    const std::int16_t saved = m_viewer.SaveImage(path.toStdString(), ComboText().toStdString(),
                                                  IntegerText::Low16(IntegerValue(settingA)),
                                                  IntegerText::Low16(IntegerValue(settingB)));
    // Only a result of 1 counts as success.
    ShowMessage(saved == 1 ? "Save successful!" : "Save fail!");
}

void CViewerDialog::StartFromOpenedPath() {
    const QString text = EditText(kStartBox);
    // Reopened by its full path, so the file shown is the file started, wherever the process
    // stands; with nothing opened yet there is nothing to reopen.
    if (!m_openedPath.empty()) {
        m_viewer.OpenFile(m_openedPath);
    }
    // Start runs even when nothing was opened, with the start box's value; OnInitDialog fills that
    // box with "500".
    m_viewer.Start(IntegerValue(text));
}

void CViewerDialog::UpdateInformationLists() {
    // All three marks are read before any list is cleared, since clearing loses them.
    m_selection1 = SelectionMark(List(kSectionList));
    m_selection2 = SelectionMark(List(kEntryList));
    m_selection3 = SelectionMark(List(kValueList));
    // No section marked means the first section's entries are shown.
    if (m_selection1 < 0) {
        m_selection1 = 0;
    }
    // The section list is not cleared: only entries and values depend on the marked section.
    ClearRows(kEntryList);
    ClearRows(kValueList);
    FillEntries(m_selection1);
    FillValue(m_selection1, m_selection2);
    // A list with no mark gets all its rows selected by MarkRow.
    MarkRow(List(kSectionList), m_selection1);
    MarkRow(List(kEntryList), m_selection2);
    MarkRow(List(kValueList), m_selection3);
}

void CViewerDialog::RefillInformationLists() {
    const int sectionMark = SelectionMark(List(kSectionList));
    const int entryMark = SelectionMark(List(kEntryList));
    // Marks clamped to 0 choose what to fill, while the raw marks decide the re-marking, so an
    // unmarked list stays unmarked.
    const int section = std::max(0, sectionMark);
    const int entry = std::max(0, entryMark);
    for (const EInfoList list : {kSectionList, kEntryList, kValueList}) {
        ClearRows(list);
    }
    if (CSkinListBox* sections = List(kSectionList)) {
        for (std::int32_t s = 0; s < m_viewer.SectionCount(); ++s) {
            InsertRow(*sections, s + 1, m_viewer.SectionName(s));
        }
    }
    FillEntries(section);
    FillValue(section, entry);
    // The rows marked before stay marked, without taking the focus from the view being paged.
    for (const auto& [list, row] : {std::pair{kSectionList, sectionMark}, std::pair{kEntryList, entryMark}}) {
        CSkinListBox* rows = List(list);
        if (rows && row >= 0 && row < rows->topLevelItemCount()) {
            rows->setCurrentItem(rows->topLevelItem(row));
        }
    }
}

void CViewerDialog::ShowMessage(const QString& text) {
    // Warning icon and an OK button only; ShowError differs only in its stop icon.
    CMessageBoxes::Current().Show(this, text, ApplicationTitle(), CMessageBoxes::Icon::Warning,
                                  CMessageBoxes::Buttons::Ok);
}

void CViewerDialog::ShowError(const QString& text) {
    CMessageBoxes::Current().Show(this, text, ApplicationTitle(), CMessageBoxes::Icon::Stop,
                                  CMessageBoxes::Buttons::Ok);
}

QString CViewerDialog::EditText(std::size_t index) const {
    return index < EditBoxes().size() ? EditBoxes()[index]->text() : QString();
}

void CViewerDialog::SetEditText(std::size_t index, const QString& text) const {
    if (index < EditBoxes().size()) {
        EditBoxes()[index]->setText(text);
    }
}

CSkinListBox* CViewerDialog::List(std::size_t index) const {
    return index < ListBoxes().size() ? ListBoxes()[index].get() : nullptr;
}

QString CViewerDialog::ComboText() const {
    // Empty when the skin has no combo box or its combo lacks an edit part.
    return ComboBoxes().empty() || !ComboBoxes().front()->Edit() ? QString()
                                                                 : ComboBoxes().front()->Edit()->text();
}

void CViewerDialog::ClearRows(EInfoList list) const {
    if (CSkinListBox* rows = List(list)) {
        rows->clear();
    }
}

void CViewerDialog::FillEntries(std::int32_t section) {
    if (CSkinListBox* entries = List(kEntryList)) {
        const std::int32_t count = m_viewer.EntryCount(section);
        for (std::int32_t e = 0; e < count; ++e) {
            // Rows are numbered from 1 while entry indices start at 0: the entry at index 0 is row
            // "1.".
            InsertRow(*entries, e + 1, m_viewer.EntryName(section, e));
        }
    }
}

void CViewerDialog::FillValue(std::int32_t section, std::int32_t entry) {
    if (CSkinListBox* value = List(kValueList)) {
        // The value list always gets a single row, numbered 1.
        InsertRow(*value, 1, m_viewer.EntryValue(section, entry));
    }
}

void CViewerDialog::InsertRow(CSkinListBox& list, int number, const std::string& text) {
    // The list owns the new row as its parent, so clearing or destroying the list frees it.
    auto* row = new QTreeWidgetItem(&list);
    row->setText(0, QString::number(number) + ".");
    // Column 1 is the 200-pixel column PrepareInformationLists inserts; column 0 holds "n.".
    row->setText(1, QString::fromStdString(text));
}
