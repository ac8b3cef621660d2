// The line that follows a failed run's message: which file, and why.
#pragma once

#include <string>

#include "convert/ProgressSink.h"

// "Cannot write out/customer.txt: No space left on device; nothing was
// written to it." Empty when the failure has no cause told. outputExists
// says whether a file stands under the output's name after the run (an
// earlier one, left as it was, or another run's).
std::string FailureText(const FailureDetail& failure, const char* inputPath, const char* outputPath,
                        bool outputExists);
