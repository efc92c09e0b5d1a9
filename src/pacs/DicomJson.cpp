// QIDO-RS answers in the DICOM JSON model, read into query records.
#include "DicomJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The first value of an attribute as text: strings as they are, numbers written out, person
// names by their alphabetic group.
std::string First(const QJsonObject& object, const char* tag) {
    // A missing tag, or one without "Value", comes out of Qt's conversions as an empty array, so
    // an absent attribute reads as empty text rather than failing.
    const QJsonArray values =
        object.value(QLatin1String(tag)).toObject().value(QLatin1String("Value")).toArray();
    if (values.isEmpty()) {
        return {};
    }
    const QJsonValue value = values.first();
    // A person name given only in ideographic or phonetic groups reads as empty here, as only
    // "Alphabetic" is taken.
    if (value.isObject()) {
        return value.toObject().value(QLatin1String("Alphabetic")).toString().toStdString();
    }
    if (value.isDouble()) {
        // Up to 15 significant digits with no trailing zeros: 12 gives "12", 0.5 gives "0.5",
        // 1234567 gives "1234567".
        return QString::number(value.toDouble(), 'g', 15).toStdString();
    }
    return value.toString().toStdString();
}

// A missing attribute, or a value that is not an integer once trimmed (" 12 " gives 12, "3.5" or
// "" fail), yields `absent`.
int Number(const QJsonObject& object, const char* tag, int absent) {
    bool ok = false;
    const int value = QString::fromStdString(First(object, tag)).trimmed().toInt(&ok);
    return ok ? value : absent;
}

// An answer with no match may be empty (204 No Content) rather than "[]".
bool Objects(const QByteArray& json, QJsonArray& objects, std::string& error) {
    // A body of only whitespace counts as empty: no records, and success.
    if (json.trimmed().isEmpty()) {
        objects = {};
        return true;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    // A well-formed JSON object parses with NoError, so it gets the "not a JSON array" reason
    // rather than a parse error.
    if (!document.isArray()) {
        error = parse.error != QJsonParseError::NoError
                    ? "the answer is not JSON (" + parse.errorString().toStdString() + ")"
                    : "the answer is not a JSON array";
        return false;
    }
    objects = document.array();
    return true;
}

}  // namespace

bool ParseStudiesJson(const QByteArray& json, std::vector<CStudyRecord>& studies, std::string& error) {
    QJsonArray objects;
    if (!Objects(json, objects, error)) {
        return false;
    }
    for (const QJsonValue& value : objects) {
        const QJsonObject object = value.toObject();
        CStudyRecord study;
        study.studyUid = First(object, "0020000D");
        study.patientName = First(object, "00100010");
        study.patientId = First(object, "00100020");
        study.studyDate = First(object, "00080020");
        study.description = First(object, "00081030");
        study.accessionNumber = First(object, "00080050");
        // A study without a UID is dropped, since FindSeries and Retrieve build their paths from
        // it.
        if (!study.studyUid.empty()) {
            studies.push_back(std::move(study));
        }
    }
    return true;
}

bool ParseSeriesJson(const QByteArray& json, const CStudyRecord& study, std::vector<CSeriesRecord>& series,
                     std::string& error) {
    QJsonArray objects;
    if (!Objects(json, objects, error)) {
        return false;
    }
    for (const QJsonValue& value : objects) {
        const QJsonObject object = value.toObject();
        CSeriesRecord record;
        // Each series carries its own copy of the study it was asked for.
        record.study = study;
        record.seriesUid = First(object, "0020000E");
        record.modality = First(object, "00080060");
        record.description = First(object, "0008103E");
        record.number = Number(object, "00200011", 0);
        // -1 keeps "count not given" apart from a series reported as holding no instances; a
        // missing series number becomes 0.
        record.instances = Number(object, "00201209", -1);
        if (!record.seriesUid.empty()) {
            series.push_back(std::move(record));
        }
    }
    return true;
}

bool ParseInstancesJson(const QByteArray& json, std::vector<std::string>& sopInstanceUids,
                        std::string& error) {
    QJsonArray objects;
    if (!Objects(json, objects, error)) {
        return false;
    }
    for (const QJsonValue& value : objects) {
        // A non-object entry converts to an empty object, gives an empty UID and is skipped.
        const std::string uid = First(value.toObject(), "00080018");
        if (!uid.empty()) {
            sopInstanceUids.push_back(uid);
        }
    }
    return true;
}
