// The DIMSE client's dealings with DCMTK: associations, C-FIND and C-GET.
#include "DimseAssociation.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/diutil.h>
#include <dcmtk/oflog/oflog.h>

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace Dimse {

namespace {

using ECode = CPacsError::ECode;

// Presentation contexts an association may propose; one goes to each service we use.
constexpr int kMaxContexts = 128;

// The compressed (and other) syntaxes the viewer decodes itself, so a server can send an
// instance as it stored it. Deflate is not among them: a deflated data set cannot be written
// back into a file here, and a server inflates it at no cost.
const char* const kStoredSyntaxes[] = {
    UID_JPEGProcess1TransferSyntax,      UID_JPEGProcess2_4TransferSyntax,
    UID_JPEGProcess14SV1TransferSyntax,  UID_JPEGLSLosslessTransferSyntax,
    UID_JPEGLSLossyTransferSyntax,       UID_JPEG2000LosslessOnlyTransferSyntax,
    UID_JPEG2000TransferSyntax,          UID_RLELosslessTransferSyntax,
    UID_BigEndianExplicitTransferSyntax,
};

// Sets DCMTK up once: quiet, as it logs to the standard error stream and a library reports
// through its results; and without Nagle's algorithm, which DCMTK leaves on unless TCP_NODELAY
// is set in the environment. With it on, every small message of a C-GET (a C-STORE response,
// say) waits for the peer's delayed acknowledgement, some 40 ms per instance: ten times the
// time of the transfer itself on a fast network. A value the user set is left as it is.
void PrepareDcmtk() {
    static std::once_flag once;
    std::call_once(once, [] {
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        setenv("TCP_NODELAY", "1", 0);
    });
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

}  // namespace

OFList<OFString> TransferSyntaxes(bool compressedToo) {
    OFList<OFString> syntaxes;
    syntaxes.push_back(UID_LittleEndianExplicitTransferSyntax);
    syntaxes.push_back(UID_LittleEndianImplicitTransferSyntax);
    if (compressedToo) {
        for (const char* uid : kStoredSyntaxes) {
            syntaxes.push_back(uid);
        }
    }
    return syntaxes;
}

std::string Text(DcmItem& item, const DcmTagKey& tag) {
    OFString value;
    item.findAndGetOFStringArray(tag, value);
    return std::string(value.c_str());
}

CAssociation::CAssociation(DcmSCU& scu, const CPacsServer& server, const CPacsOptions& options) : m_scu(scu) {
    PrepareDcmtk();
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

CAssociation::~CAssociation() {
    if (m_scu.isConnected()) {
        m_scu.releaseAssociation();
    }
}

CPacsError CAssociation::Open() {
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
    if (cause.find("refused") != std::string::npos || cause.find("TCP Initialization") != std::string::npos) {
        return PacsError(ECode::Refused, m_name, "connection refused (" + cause + ")");
    }
    return PacsError(ECode::Protocol, m_name, "cannot open an association (" + cause + ")");
}

T_ASC_PresentationContextID CAssociation::Context(const char* abstractSyntax, CPacsError& error) {
    const T_ASC_PresentationContextID id = m_scu.findPresentationContextID(abstractSyntax, "");
    if (id == 0) {
        error = PacsError(
            ECode::Refused, m_name,
            std::string("the server does not offer ") + dcmFindNameOfUID(abstractSyntax, abstractSyntax));
    }
    return id;
}

CPacsError CAssociation::Failed(const OFCondition& result, const char* what) const {
    const std::string cause = result.text();
    const ECode code = cause.find("imeout") != std::string::npos ? ECode::Timeout : ECode::Protocol;
    return PacsError(code, m_name, std::string(what) + " failed (" + cause + ")");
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

// Storage contexts for receiving instances. A peer picks one transfer syntax per context and
// transcodes what it stored otherwise, which fails where it has no codec for it; so each
// syntax gets a context of its own for the classes the series holds. Without those classes (a
// peer that does not tell them), or with too many, one context per common class takes every
// syntax and the peer chooses.
static void AddStorageContexts(DcmSCU& scu, const std::vector<std::string>& sopClasses) {
    const int available = kMaxContexts - 1;  // one goes to C-GET
    const int perClass = 1 + static_cast<int>(std::size(kStoredSyntaxes));
    if (!sopClasses.empty() && static_cast<int>(sopClasses.size()) * perClass <= available) {
        for (const std::string& sopClass : sopClasses) {
            scu.addPresentationContext(sopClass.c_str(), TransferSyntaxes(false), ASC_SC_ROLE_SCP);
            for (const char* syntax : kStoredSyntaxes) {
                OFList<OFString> one;
                one.push_back(syntax);
                scu.addPresentationContext(sopClass.c_str(), one, ASC_SC_ROLE_SCP);
            }
        }
        return;
    }
    const int storage = std::min(numberOfDcmShortSCUStorageSOPClassUIDs, available);
    for (int i = 0; i < storage; ++i) {
        scu.addPresentationContext(dcmShortSCUStorageSOPClassUIDs[i], TransferSyntaxes(true),
                                   ASC_SC_ROLE_SCP);
    }
}

CPacsError GetEach(const CPacsServer& server, const CPacsOptions& options,
                   const std::vector<std::string>& sopClasses,
                   const std::function<bool(DcmDataset& keys)>& next, const CInstanceSink& sink,
                   const std::function<void(int)>& expected) {
    bool cancelled = false;
    std::string failure;
    CGetScu scu(sink, expected, cancelled, failure);
    scu.addPresentationContext(UID_GETStudyRootQueryRetrieveInformationModel, TransferSyntaxes(false));
    AddStorageContexts(scu, sopClasses);
    CAssociation association(scu, server, options);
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
    while (next(keys)) {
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
            const bool partly =
                failed > 0 || status == STATUS_GET_Warning_SubOperationsCompleteOneOrMoreFailures;
            return PacsError(partly ? ECode::Protocol : ECode::NotFound, association.Name(),
                             "C-GET ended with status 0x" + QString::number(status, 16).toStdString() +
                                 (failed > 0 ? " (" + std::to_string(failed) + " instances failed)" : ""));
        }
        keys.clear();
    }
    return {};
}

}  // namespace Dimse
