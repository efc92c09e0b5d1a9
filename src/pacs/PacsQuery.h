#pragma once

#include <string>

// What to look for. Empty fields match everything. The patient name takes the wildcards * and
// ?; dates are YYYYMMDD, an open end of the range left empty.
struct CPacsQuery {
    std::string patientName;
    std::string patientId;
    std::string dateFrom;
    std::string dateTo;
    std::string modality;
    std::string accessionNumber;

    // The study date as a DICOM range ("20200101-20201231", "20200101-", "-20201231"), or empty.
    std::string DateRange() const;
};

// Reads "FROM-TO", "FROM-", "-TO" or a single date; false when a date is not 8 digits.
bool ParseDateRange(const std::string& text, CPacsQuery& query);

struct CStudyRecord {
    std::string studyUid;
    std::string patientName;
    std::string patientId;
    std::string studyDate;
    std::string description;
    std::string accessionNumber;
};

struct CSeriesRecord {
    CStudyRecord study;
    std::string seriesUid;
    std::string modality;
    std::string description;
    int number = 0;
    // Number of instances as the server reports it; -1 when it does not say.
    int instances = -1;
};
