/*
 * Gives each ad format the short label used in the request log, as in "load INTER"; a value
 * outside the enum becomes "UNKNOWN".
 */
#include "sdk/Mediation/MediationTypes.h"

namespace Sdk::Mediation {

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Mrec:
            return "MREC";
    }
    return "UNKNOWN";
}

}  // namespace Sdk::Mediation
