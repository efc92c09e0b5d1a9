// The one-line form of a PACS error.
#include "PacsError.h"

CPacsError PacsError(CPacsError::ECode code, const std::string& server, const std::string& cause) {
    return {code, server + ": " + cause};
}
