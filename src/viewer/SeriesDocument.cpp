// A stack of slices over the files of one series.
#include "SeriesDocument.h"

#include <algorithm>

#include "viewer/DicomDocument.h"
#include "viewer/MappedFile.h"
#include "viewer/SeriesOrder.h"

namespace {

// Descriptions of this many files are kept at most (paging back and forth reuses them).
constexpr std::size_t kDescriptionsKept = 16;
// Files left out are listed one by one up to this many: a folder of thousands of other files
// would otherwise bury the slice's own entries.
constexpr std::size_t kSkippedListed = 100;

// For example, CountText(1, "file", "files") gives "1 file" and a count of 3 gives "3 files".
std::string CountText(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The slice's place and what the series left out, after the File section's own entries.
void AddSeriesEntries(CMetadataSection& section, const std::string& label, int slice, int slices,
                      const CSeriesNotes& notes) {
    // slice is a zero-based file index shown one-based: index 0 of 12 files reads "1 of 12".
    auto& entries = section.entries;
    entries.push_back({"Series", label});
    entries.push_back({"Slice", std::to_string(slice + 1) + " of " + std::to_string(slices)});
    // Each non-empty group of left-out files gets a count entry, followed by its names capped by
    // AddSkippedEntries.
    if (!notes.unread.empty()) {
        entries.push_back(
            {"Unread Files", CountText(notes.unread.size(), "file", "files") + " could not be read"});
        AddSkippedEntries(entries, notes.unread);
    }
    if (!notes.duplicates.empty()) {
        entries.push_back({"Duplicate Files", CountText(notes.duplicates.size(), "file", "files") +
                                                  " repeat an image of the stack"});
        AddSkippedEntries(entries, notes.duplicates);
    }
    if (!notes.withoutImage.empty()) {
        entries.push_back({"Files Without Image", CountText(notes.withoutImage.size(), "file", "files") +
                                                      " hold no image to stack"});
        AddSkippedEntries(entries, notes.withoutImage);
    }
}

// The file opened as a document of its own, for its pixels and its description.
std::unique_ptr<CDicomDocument> OpenFile(const CSeriesFile& file, std::string& error) {
    // The file is mapped first and then parsed, and the mapping moves into the document. `error`
    // comes from whichever step failed.
    std::unique_ptr<CMappedFile> mapped = CMappedFile::Open(file.path, error);
    return mapped ? CDicomDocument::Open(std::move(mapped), file.name, error) : nullptr;
}

}  // namespace

void AddSkippedEntries(std::vector<CMetadataEntry>& entries, const std::vector<CSkippedFile>& files) {
    // For example, 250 files list the first 100 by name and then a "More" entry reading "and 150
    // files more".
    for (std::size_t index = 0; index < files.size() && index < kSkippedListed; ++index) {
        entries.push_back({files[index].name, files[index].reason});
    }
    if (files.size() > kSkippedListed) {
        entries.push_back(
            {"More", "and " + CountText(files.size() - kSkippedListed, "file", "files") + " more"});
    }
}

std::shared_ptr<const CSeriesDocument> CSeriesDocument::Create(std::vector<CFilePointer> files,
                                                               CSeriesNotes notes) {
    std::shared_ptr<CSeriesDocument> document(new CSeriesDocument);
    // A second copy of an image (a folder holding a study twice, an instance received again)
    // would show the same slice twice; the first copy given is kept.
    std::map<std::string, std::string> copied;
    // Files are checked in the order given. Files without an image go to the notes. A file with an
    // empty SOP Instance UID is never treated as a duplicate.
    for (CFilePointer& file : files) {
        if (!file->HasImage()) {
            notes.withoutImage.push_back({file->name, file->imageProblem});
            continue;
        }
        if (!file->sopInstanceUid.empty()) {
            // emplace keeps the first name stored for a UID, and the duplicate's reason names that
            // first file.
            const auto [first, added] = copied.emplace(file->sopInstanceUid, file->name);
            if (!added) {
                notes.duplicates.push_back({file->name, "The same image as " + first->second + "."});
                continue;
            }
        }
        document->m_files.push_back(std::move(file));
    }
    // Null when no file has an image; the notes gathered so far go with it.
    if (document->m_files.empty()) {
        return nullptr;
    }
    // After ordering, each file adds Frames() pages in turn. Files of 1, 3 and 1 frames give the
    // pages (0,0), (1,0), (1,1), (1,2) and (2,0).
    OrderSeriesFiles(document->m_files);
    for (std::size_t file = 0; file < document->m_files.size(); ++file) {
        for (int frame = 0; frame < document->m_files[file]->Frames(); ++frame) {
            document->m_pages.push_back({static_cast<int>(file), frame});
        }
    }
    document->m_notes = std::move(notes);
    std::string error;
    // Only the first file is opened here. If that fails, its description holds the error and the
    // patient name, date and frame interval keep their empty defaults.
    const std::unique_ptr<CDicomDocument> first = OpenFile(*document->m_files.front(), error);
    document->m_firstMetadata = document->Describe(0, first.get(), error);
    if (first) {
        document->m_patientName = first->PatientName();
        document->m_studyDate = first->StudyDate();
        document->m_frameInterval = first->FrameInterval();
    }
    return document;
}

std::shared_ptr<const CSeriesDocument> CSeriesDocument::Grown(std::vector<CFilePointer> more) const {
    // The records are shared, not read again. Create then re-runs its checks over all of them, so
    // new copies of images already stacked land in the carried-over notes.
    std::vector<CFilePointer> files = m_files;
    files.insert(files.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return Create(std::move(files), m_notes);
}

const CSeriesFile& CSeriesDocument::FileOfPage(int page) const {
    // No range check here; the page-taking members check the range before calling.
    return *m_files[static_cast<std::size_t>(m_pages[static_cast<std::size_t>(page)].file)];
}

QSize CSeriesDocument::PageSize(int page) const {
    if (page < 0 || page >= PageCount()) {
        return {};
    }
    const CPixelFormat& format = FileOfPage(page).format;
    return QSize(format.columns, format.rows);
}

CDisplayParameters CSeriesDocument::DisplayParameters(int page) const {
    if (page < 0 || page >= PageCount()) {
        return {};
    }
    // The file's display parameters are asked for by the frame number within that file, not by the
    // stack page.
    return FileOfPage(page).display->ForFrame(m_pages[static_cast<std::size_t>(page)].frame);
}

bool CSeriesDocument::DecodePage(int page, CFrame& frame, std::string& error) const {
    if (page < 0 || page >= PageCount()) {
        error = "There is no page " + std::to_string(page + 1) + ".";
        return false;
    }
    const CSeriesFile& file = FileOfPage(page);
    const int fileFrame = m_pages[static_cast<std::size_t>(page)].frame;
    // Every decode maps and parses the file again; no file stays open between pages.
    const std::unique_ptr<CDicomDocument> document = OpenFile(file, error);
    if (!document) {
        error = file.name + ": " + error;
        return false;
    }
    // The file may have been replaced since its header was read; a page of another size or
    // frame count would not match what the stack promised.
    if (document->PageCount() != file.Frames() || document->PageSize(fileFrame) != PageSize(page)) {
        error = file.name + ": the file has changed since the series was opened.";
        return false;
    }
    if (!document->DecodePage(fileFrame, frame, error)) {
        error = file.name + ": " + error;
        return false;
    }
    return true;
}

// The identity is the SOP Instance UID, or the path when the UID is empty, then "#" and the frame
// within the file. Frame 2 of a UID-less file gives "<path>#2".
std::string CSeriesDocument::PageKey(int page) const {
    if (page < 0 || page >= PageCount()) {
        return {};
    }
    const CSeriesFile& file = FileOfPage(page);
    const std::string& identity = file.sopInstanceUid.empty() ? file.path : file.sopInstanceUid;
    return identity + "#" + std::to_string(m_pages[static_cast<std::size_t>(page)].frame);
}

std::shared_ptr<const CMetadata> CSeriesDocument::PageMetadata(int page) const {
    if (page < 0 || page >= PageCount()) {
        return m_firstMetadata;
    }
    const int file = m_pages[static_cast<std::size_t>(page)].file;
    // The description of file 0 was made by Create and is kept for the document's whole life.
    if (file == 0) {
        return m_firstMetadata;
    }
    {
        std::lock_guard<std::mutex> lock(m_describedMutex);
        const auto found = m_described.find(file);
        if (found != m_described.end()) {
            return found->second;
        }
    }
    std::shared_ptr<const CMetadata> described = DescribeFile(file);
    std::lock_guard<std::mutex> lock(m_describedMutex);
    // When kDescriptionsKept are held, the whole map is cleared rather than one entry, and a new
    // set starts from this file.
    if (m_described.size() >= kDescriptionsKept) {
        m_described.clear();
    }
    m_described[file] = described;
    return described;
}

std::shared_ptr<const CMetadata> CSeriesDocument::DescribeFile(int index) const {
    std::string error;
    const std::unique_ptr<CDicomDocument> document =
        OpenFile(*m_files[static_cast<std::size_t>(index)], error);
    return Describe(index, document.get(), error);
}

std::shared_ptr<const CMetadata> CSeriesDocument::Describe(int index, const CDicomDocument* document,
                                                           const std::string& error) const {
    const CSeriesFile& file = *m_files[static_cast<std::size_t>(index)];
    CMetadata metadata;
    if (document) {
        metadata = document->Metadata();
    } else {
        // A file that cannot be opened gets a single File section with its name and the error.
        metadata = {{"File", {{"File Name", file.name}, {"Error", error}}}};
    }
    // Guarantees the first section is "File", since AddSeriesEntries appends to metadata.front().
    if (metadata.empty() || metadata.front().name != "File") {
        metadata.insert(metadata.begin(), {"File", {{"File Name", file.name}}});
    }
    // The index and count are of files, so a multi-frame file is one slice here, as it is in
    // Label.
    AddSeriesEntries(metadata.front(), Label(), index, static_cast<int>(m_files.size()), m_notes);
    return std::make_shared<const CMetadata>(std::move(metadata));
}

std::string CSeriesDocument::Label() const {
    const CSeriesFile& first = *m_files.front();
    std::string label = first.seriesDescription;
    if (label.empty()) {
        // The label falls back from the description to "Series N", then to "Series". No
        // description, number 3, modality CT and 40 files give "Series 3 (CT, 40 slices)".
        label = first.seriesNumber ? "Series " + std::to_string(*first.seriesNumber) : std::string("Series");
    }
    std::string details = first.modality.empty() ? std::string() : first.modality + ", ";
    details += CountText(m_files.size(), "slice", "slices");
    return label + " (" + details + ")";
}
