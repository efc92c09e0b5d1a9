#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "pacs/PacsQuery.h"

// Records out of QIDO-RS answers in the DICOM JSON model (an array of objects keyed by
// "GGGGEEEE"). False with a reason when the answer is not such an array.
bool ParseStudiesJson(const QByteArray& json, std::vector<CStudyRecord>& studies, std::string& error);
bool ParseSeriesJson(const QByteArray& json, const CStudyRecord& study, std::vector<CSeriesRecord>& series,
                     std::string& error);
// SOP Instance UIDs of an instance-level answer.
bool ParseInstancesJson(const QByteArray& json, std::vector<std::string>& sopInstanceUids,
                        std::string& error);
