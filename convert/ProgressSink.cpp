#include "convert/ProgressSink.h"

#include <strings.h>

bool ProgressStatusInfo::IsA(const char* className) const {
    return className != nullptr && strcasecmp(className, "ProgressStatusInfo") == 0;
}

bool ConversionStatusLine::IsA(const char* className) const {
    return className != nullptr && strcasecmp(className, "ConversionStatusLine") == 0;
}
