#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "viewer/ImageDocument.h"
#include "viewer/SeriesFile.h"

class CDicomDocument;

// What opening a series left out of its stack: files that could not be read (damaged, not
// DICOM, unreadable), DICOM files with no image to stack, and second copies of an image (by SOP
// Instance UID). Shown in every slice's File section.
struct CSeriesNotes {
    std::vector<CSkippedFile> unread;
    std::vector<CSkippedFile> withoutImage;
    std::vector<CSkippedFile> duplicates;
};

// Lists `files` as entries of a File section, name and reason, the first hundred of them; an
// entry says how many more there are.
void AddSkippedEntries(std::vector<CMetadataEntry>& entries, const std::vector<CSkippedFile>& files);

// A series: the image files of one Series Instance UID as one stack whose pages are the slices
// in anatomical order (see OrderSeriesFiles), each multi-frame file giving its frames in turn.
// Only headers were read to build it; a page's pixels are read from its file when decoded. The
// metadata describes the file of the page asked for.
//
// Like every document it never changes. A series that grows (files still arriving) becomes a
// new document: Grown() builds one over the records this one holds plus the new ones, without
// reading any header again, and a viewer swaps it in with
// CImageViewerControl::ReplaceDocument, which keeps the shown slice by PageKey (its SOP
// Instance UID and frame) although its page number may change. A retrieval that shows slices
// as they arrive goes:
//
//   auto first = ReadSeriesFile(path, name, error);        // any thread, once per file
//   auto series = CSeriesDocument::Create({first}, {});     // any thread
//   control.ShowDocument(series, folder);                   // the window's thread
//   series = series->Grown({next, ...});                    // as more files arrive
//   control.ReplaceDocument(series);                        // DocumentChanged follows
//
// Create and Grown read the first slice's file once, to describe it.
class CSeriesDocument : public CImageDocument {
public:
    using CFilePointer = std::shared_ptr<const CSeriesFile>;

    // The series of `files`, which should share one Series Instance UID; files without an
    // image are added to the notes' `withoutImage`. Null when no file has an image.
    static std::shared_ptr<const CSeriesDocument> Create(std::vector<CFilePointer> files, CSeriesNotes notes);
    // This series with the files of `more` added (see above); null when none of them has an
    // image and this series has none either.
    std::shared_ptr<const CSeriesDocument> Grown(std::vector<CFilePointer> more) const;

    int PageCount() const override { return static_cast<int>(m_pages.size()); }
    QSize PageSize(int page) const override;
    bool DecodePage(int page, CFrame& frame, std::string& error) const override;
    CDisplayParameters DisplayParameters(int page) const override;
    // The description of the first slice's file.
    const CMetadata& Metadata() const override { return *m_firstMetadata; }
    std::string PatientName() const override { return m_patientName; }
    std::string StudyDate() const override { return m_studyDate; }
    int FrameInterval() const override { return m_frameInterval; }
    std::shared_ptr<const CMetadata> PageMetadata(int page) const override;
    std::string PageKey(int page) const override;

    // The image files in stack order, and what was left out.
    const std::vector<CFilePointer>& Files() const { return m_files; }
    const CSeriesNotes& Notes() const { return m_notes; }
    // The file that holds `page` (which must exist).
    const CSeriesFile& FileOfPage(int page) const;
    // "Description (modality, N slices)", as a menu lists the series.
    std::string Label() const;

private:
    struct CPage {
        int file = 0;
        int frame = 0;
    };

    CSeriesDocument() = default;
    // The description of file `file`, read again from it; Describe makes it from the file opened
    // as a document (null when it could not be, for `error`).
    std::shared_ptr<const CMetadata> DescribeFile(int file) const;
    std::shared_ptr<const CMetadata> Describe(int file, const CDicomDocument* document,
                                              const std::string& error) const;

    std::vector<CFilePointer> m_files;
    std::vector<CPage> m_pages;
    CSeriesNotes m_notes;
    std::shared_ptr<const CMetadata> m_firstMetadata;
    std::string m_patientName;
    std::string m_studyDate;
    int m_frameInterval = 0;

    // Descriptions made so far, by file; a few are kept, as making one reads the file again.
    mutable std::mutex m_describedMutex;
    mutable std::map<int, std::shared_ptr<const CMetadata>> m_described;
};
