// The DIMSE client over DCMTK's DcmSCU.
#include "DimseClient.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/dcmnet/scu.h>
#include <dcmtk/oflog/oflog.h>

#include <memory>
#include <mutex>

namespace {

using ECode = CPacsError::ECode;

// Presentation contexts an association may propose; one goes to each service we use.
constexpr int kMaxContexts = 128;

OFList<OFString> TransferSyntaxes(bool compressedToo) {
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    if (compressedToo) {
        // Kept as stored: the viewer decodes these itself, and a server need not transcode.
        for (const char* uid :
             {UID_JPEGProcess1TransferSyntax, UID_JPEGProcess2_4TransferSyntax,
              UID_JPEGProcess14SV1TransferSyntax, UID_JPEGLSLosslessTransferSyntax,
              UID_JPEGLSLossyTransferSyntax, UID_JPEG2000LosslessOnlyTransferSyntax,
              UID_JPEG2000TransferSyntax, UID_RLELosslessTransferSyntax,
              UID_DeflatedExplicitVRLittleEndianTransferSyntax, UID_BigEndianExplicitTransferSyntax}) {
            syntaxes.push_back(uid);
        }
    }
    return syntaxes;
}

// DCMTK logs to the standard error stream; a library keeps quiet and reports through its results.
void QuietDcmtk() {
    static std::once_flag once;
    std::call_once(once, [] { OFLog::configure(OFLogger::OFF_LOG_LEVEL); });
}

std::string Text(DcmItem& item, const DcmTagKey& tag) {
    OFString value;
    item.findAndGetOFStringArray(tag, value);
    return std::string(value.c_str());
}

// An SCU that hands each instance of a C-GET to a sink instead of writing it to disk.
class CGetScu : public DcmSCU {
public:
    CGetScu(const CInstanceSink& sink, const std::function<void(int)>& expected, bool& cancelled,
            std::string& failure)
        : m_sink(sink), m_expected(expected), m_cancelled(cancelled), m_failure(failure) {}

protected:
    // Pending responses count the sub-operations: the first one tells the series' length.
    OFCondition handleCGETResponse(const T_ASC_PresentationContextID presID, RetrieveResponse* response,
                                   OFBool& continueSession) override {
        if (response && !m_expectedTold && m_expected && DICOM_PENDING_STATUS(response->m_status)) {
            m_expectedTold = true;
            m_expected(response->m_numberOfRemainingSubops + response->m_numberOfCompletedSubops +
                       response->m_numberOfFailedSubops + response->m_numberOfWarningSubops);
        }
        return DcmSCU::handleCGETResponse(presID, response, continueSession);
    }

    OFCondition handleSTORERequest(const T_ASC_PresentationContextID presID, DcmDataset* incoming,
                                   OFBool& continueSession, Uint16& status) override {
        std::unique_ptr<DcmDataset> dataset(incoming);  // ours to delete
        continueSession = OFTrue;
        status = STATUS_Success;
        CRetrievedInstance instance;
        if (!dataset || !Encode(presID, std::move(dataset), instance)) {
            status = STATUS_STORE_Refused_OutOfResources;
            continueSession = OFFalse;
            return EC_IllegalCall;
        }
        if (!m_sink(std::move(instance))) {
            m_cancelled = true;
            continueSession = OFFalse;
        }
        return EC_Normal;
    }

private:
    // The data set as a whole file with meta information, in the transfer syntax it came in.
    bool Encode(T_ASC_PresentationContextID presID, std::unique_ptr<DcmDataset> dataset,
                CRetrievedInstance& instance) {
        OFString abstractSyntax;
        OFString transferSyntax;
        findPresentationContext(presID, abstractSyntax, transferSyntax);
        const E_TransferSyntax syntax = DcmXfer(transferSyntax.c_str()).getXfer();
        instance.sopInstanceUid = Text(*dataset, DCM_SOPInstanceUID);
        DcmFileFormat file(dataset.release(), false);  // takes the data set over
        if (file.validateMetaInfo(syntax).bad()) {
            m_failure = "cannot describe a received instance";
            return false;
        }
        file.removeInvalidGroups();
        const Uint32 length = file.calcElementLength(syntax, EET_ExplicitLength);
        instance.bytes.resize(static_cast<qsizetype>(length));
        DcmOutputBufferStream out(instance.bytes.data(), length);
        file.transferInit();
        const OFCondition written = file.write(out, syntax, EET_ExplicitLength, nullptr);
        file.transferEnd();
        offile_off_t size = 0;
        void* buffer = nullptr;
        out.flushBuffer(buffer, size);
        if (written.bad()) {
            m_failure = std::string("cannot encode a received instance: ") + written.text();
            return false;
        }
        instance.bytes.resize(static_cast<qsizetype>(size));
        // The first 128 bytes are the preamble, DICM follows.
        return true;
    }

    const CInstanceSink& m_sink;
    const std::function<void(int)>& m_expected;
    bool m_expectedTold = false;
    bool& m_cancelled;
    std::string& m_failure;
};

class CAssociation {
public:
    CAssociation(DcmSCU& scu, const CPacsServer& server, const CPacsOptions& options) : m_scu(scu) {
        QuietDcmtk();
        const Uint32 seconds = static_cast<Uint32>((std::max(options.timeoutMs, 1) + 999) / 1000);
        scu.setAETitle(server.callingAe.c_str());
        scu.setPeerAETitle(server.calledAe.c_str());
        scu.setPeerHostName(server.host.c_str());
        scu.setPeerPort(static_cast<Uint16>(server.port));
        scu.setConnectionTimeout(static_cast<Sint32>(seconds));
        scu.setACSETimeout(seconds);
        scu.setDIMSETimeout(seconds);
        scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        scu.setMaxReceivePDULength(ASC_MAXIMUMPDUSIZE);
        m_name = server.Display();
    }
    ~CAssociation() {
        if (m_scu.isConnected()) {
            m_scu.releaseAssociation();
        }
    }

    CPacsError Open() {
        OFCondition result = m_scu.initNetwork();
        if (result.good()) {
            result = m_scu.negotiateAssociation();
        }
        if (result.good()) {
            return {};
        }
        const std::string cause = result.text();
        if (result == DUL_ASSOCIATIONREJECTED) {
            return PacsError(ECode::Refused, m_name, "the association was rejected");
        }
        if (cause.find("imeout") != std::string::npos || cause.find("Timeout") != std::string::npos) {
            return PacsError(ECode::Timeout, m_name, "no answer within the timeout (" + cause + ")");
        }
        if (cause.find("refused") != std::string::npos ||
            cause.find("TCP Initialization") != std::string::npos) {
            return PacsError(ECode::Refused, m_name, "connection refused (" + cause + ")");
        }
        return PacsError(ECode::Protocol, m_name, "cannot open an association (" + cause + ")");
    }

    // The accepted context for `abstractSyntax`, or 0 with an error.
    T_ASC_PresentationContextID Context(const char* abstractSyntax, CPacsError& error) {
        const T_ASC_PresentationContextID id = m_scu.findPresentationContextID(abstractSyntax, "");
        if (id == 0) {
            error = PacsError(
                ECode::Refused, m_name,
                std::string("the server does not offer ") + dcmFindNameOfUID(abstractSyntax, abstractSyntax));
        }
        return id;
    }

    CPacsError Failed(const OFCondition& result, const char* what) const {
        const std::string cause = result.text();
        const ECode code = cause.find("imeout") != std::string::npos ? ECode::Timeout : ECode::Protocol;
        return PacsError(code, m_name, std::string(what) + " failed (" + cause + ")");
    }

    const std::string& Name() const { return m_name; }

private:
    DcmSCU& m_scu;
    std::string m_name;
};

void PutIf(DcmDataset& keys, const DcmTagKey& tag, const std::string& value) {
    keys.putAndInsertString(tag, value.c_str());
}

// Runs a C-FIND at `level` and hands each matching data set to `take`.
CPacsError Find(const CPacsServer& server, const CPacsOptions& options, DcmDataset& keys,
                const std::function<void(DcmDataset&)>& take) {
    DcmSCU scu;
    scu.addPresentationContext(UID_FINDStudyRootQueryRetrieveInformationModel, TransferSyntaxes(false));
    CAssociation association(scu, server, options);
    if (CPacsError error = association.Open()) {
        return error;
    }
    CPacsError error;
    const T_ASC_PresentationContextID context =
        association.Context(UID_FINDStudyRootQueryRetrieveInformationModel, error);
    if (context == 0) {
        return error;
    }
    OFList<QRResponse*> responses;
    const OFCondition result = scu.sendFINDRequest(context, &keys, &responses);
    Uint16 status = STATUS_Success;
    for (QRResponse* response : responses) {
        if (response->m_dataset && DICOM_PENDING_STATUS(response->m_status)) {
            take(*response->m_dataset);
        }
        if (!DICOM_PENDING_STATUS(response->m_status)) {
            status = response->m_status;
        }
        delete response;
    }
    if (result.bad()) {
        return association.Failed(result, "C-FIND");
    }
    if (status != STATUS_Success) {
        return PacsError(ECode::Protocol, association.Name(),
                         "C-FIND ended with status 0x" + QString::number(status, 16).toStdString());
    }
    return {};
}

}  // namespace

CDimseClient::CDimseClient(CPacsServer server, CPacsOptions options)
    : m_server(std::move(server)), m_options(options) {}

CPacsError CDimseClient::Echo() {
    DcmSCU scu;
    scu.addPresentationContext(UID_VerificationSOPClass, TransferSyntaxes(false));
    CAssociation association(scu, m_server, m_options);
    if (CPacsError error = association.Open()) {
        return error;
    }
    CPacsError error;
    const T_ASC_PresentationContextID context = association.Context(UID_VerificationSOPClass, error);
    if (context == 0) {
        return error;
    }
    const OFCondition result = scu.sendECHORequest(context);
    return result.good() ? CPacsError{} : association.Failed(result, "C-ECHO");
}

CPacsError CDimseClient::FindStudies(const CPacsQuery& query, std::vector<CStudyRecord>& studies) {
    DcmDataset keys;
    keys.putAndInsertString(DCM_QueryRetrieveLevel, "STUDY");
    keys.putAndInsertString(DCM_StudyInstanceUID, "");
    PutIf(keys, DCM_PatientName, query.patientName);
    PutIf(keys, DCM_PatientID, query.patientId);
    PutIf(keys, DCM_StudyDate, query.DateRange());
    PutIf(keys, DCM_ModalitiesInStudy, query.modality);
    PutIf(keys, DCM_AccessionNumber, query.accessionNumber);
    keys.putAndInsertString(DCM_StudyDescription, "");
    return Find(m_server, m_options, keys, [&studies](DcmDataset& found) {
        CStudyRecord study;
        study.studyUid = Text(found, DCM_StudyInstanceUID);
        study.patientName = Text(found, DCM_PatientName);
        study.patientId = Text(found, DCM_PatientID);
        study.studyDate = Text(found, DCM_StudyDate);
        study.description = Text(found, DCM_StudyDescription);
        study.accessionNumber = Text(found, DCM_AccessionNumber);
        if (!study.studyUid.empty()) {
            studies.push_back(std::move(study));
        }
    });
}

CPacsError CDimseClient::FindSeries(const CStudyRecord& study, const CPacsQuery& query,
                                    std::vector<CSeriesRecord>& series) {
    DcmDataset keys;
    keys.putAndInsertString(DCM_QueryRetrieveLevel, "SERIES");
    keys.putAndInsertString(DCM_StudyInstanceUID, study.studyUid.c_str());
    keys.putAndInsertString(DCM_SeriesInstanceUID, "");
    PutIf(keys, DCM_Modality, query.modality);
    keys.putAndInsertString(DCM_SeriesDescription, "");
    keys.putAndInsertString(DCM_SeriesNumber, "");
    keys.putAndInsertString(DCM_NumberOfSeriesRelatedInstances, "");
    return Find(m_server, m_options, keys, [&](DcmDataset& found) {
        CSeriesRecord record;
        record.study = study;
        record.seriesUid = Text(found, DCM_SeriesInstanceUID);
        record.modality = Text(found, DCM_Modality);
        record.description = Text(found, DCM_SeriesDescription);
        record.number = QString::fromStdString(Text(found, DCM_SeriesNumber)).trimmed().toInt();
        bool ok = false;
        const int count =
            QString::fromStdString(Text(found, DCM_NumberOfSeriesRelatedInstances)).trimmed().toInt(&ok);
        record.instances = ok ? count : -1;
        if (!record.seriesUid.empty()) {
            series.push_back(std::move(record));
        }
    });
}

CPacsError CDimseClient::Retrieve(const std::string& studyUid, const std::string& seriesUid,
                                  const CInstanceSink& sink,
                                  const std::function<void(int expected)>& expected) {
    bool cancelled = false;
    std::string failure;
    CGetScu scu(sink, expected, cancelled, failure);
    scu.addPresentationContext(UID_GETStudyRootQueryRetrieveInformationModel, TransferSyntaxes(false));
    // We take the storage role for every image class we can propose.
    const int storage = std::min(numberOfDcmShortSCUStorageSOPClassUIDs, kMaxContexts - 1);
    for (int i = 0; i < storage; ++i) {
        scu.addPresentationContext(dcmShortSCUStorageSOPClassUIDs[i], TransferSyntaxes(true),
                                   ASC_SC_ROLE_SCP);
    }
    CAssociation association(scu, m_server, m_options);
    if (CPacsError error = association.Open()) {
        return error;
    }
    CPacsError error;
    const T_ASC_PresentationContextID context =
        association.Context(UID_GETStudyRootQueryRetrieveInformationModel, error);
    if (context == 0) {
        return error;
    }
    DcmDataset keys;
    keys.putAndInsertString(DCM_QueryRetrieveLevel, "SERIES");
    keys.putAndInsertString(DCM_StudyInstanceUID, studyUid.c_str());
    keys.putAndInsertString(DCM_SeriesInstanceUID, seriesUid.c_str());
    OFList<RetrieveResponse*> responses;
    const OFCondition result = scu.sendCGETRequest(context, &keys, &responses);
    Uint16 status = STATUS_Success;
    Uint16 failed = 0;
    for (RetrieveResponse* response : responses) {
        if (!DICOM_PENDING_STATUS(response->m_status)) {
            status = response->m_status;
            failed = response->m_numberOfFailedSubops;
        }
        delete response;
    }
    if (cancelled) {
        return PacsError(ECode::Cancelled, association.Name(), "retrieval stopped");
    }
    if (!failure.empty()) {
        return PacsError(ECode::Storage, association.Name(), failure);
    }
    if (result.bad()) {
        return association.Failed(result, "C-GET");
    }
    if (status != STATUS_Success) {
        return PacsError(failed > 0 || status == STATUS_GET_Warning_SubOperationsCompleteOneOrMoreFailures
                             ? ECode::Protocol
                             : ECode::NotFound,
                         association.Name(),
                         "C-GET ended with status 0x" + QString::number(status, 16).toStdString() +
                             (failed > 0 ? " (" + std::to_string(failed) + " instances failed)" : ""));
    }
    return {};
}
