#pragma once

// The parts of the DIMSE client that talk to DCMTK: associations, C-FIND and C-GET.
#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/scu.h>

#include <functional>
#include <string>
#include <vector>

#include "pacs/PacsClient.h"

namespace Dimse {

// Explicit and implicit little endian; with `compressedToo`, every other syntax the viewer
// decodes as well.
OFList<OFString> TransferSyntaxes(bool compressedToo);
// The value of `tag` in `item` as text, empty when absent.
std::string Text(DcmItem& item, const DcmTagKey& tag);

// One association of `scu` with the server, released when the object goes. Errors name the
// server and say whether it refused, timed out or broke the protocol.
class CAssociation {
public:
    CAssociation(DcmSCU& scu, const CPacsServer& server, const CPacsOptions& options);
    ~CAssociation();
    CAssociation(const CAssociation&) = delete;
    CAssociation& operator=(const CAssociation&) = delete;

    CPacsError Open();
    // The accepted context for `abstractSyntax`, or 0 with an error.
    T_ASC_PresentationContextID Context(const char* abstractSyntax, CPacsError& error);
    CPacsError Failed(const OFCondition& result, const char* what) const;
    const std::string& Name() const { return m_name; }

private:
    DcmSCU& m_scu;
    std::string m_name;
};

// Runs a C-FIND (study root) with `keys` and hands each match to `take`.
CPacsError Find(const CPacsServer& server, const CPacsOptions& options, DcmDataset& keys,
                const std::function<void(DcmDataset&)>& take);

// Opens one association that can receive instances of `sopClasses` (any common class when
// empty) and runs a C-GET (study root) for each key set that `next` fills, until it returns
// false; each instance goes to `sink` on this thread. `expected` learns the number of
// instances of the first C-GET once the server tells it.
CPacsError GetEach(const CPacsServer& server, const CPacsOptions& options,
                   const std::vector<std::string>& sopClasses,
                   const std::function<bool(DcmDataset& keys)>& next, const CInstanceSink& sink,
                   const std::function<void(int)>& expected);

}  // namespace Dimse
