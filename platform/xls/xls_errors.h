// The exception of the spreadsheet component: a file it cannot read.
#pragma once

#include "platform/vcl/system.h"

#include <string>

// Raised by the workbook reader for a file that is missing, not a workbook,
// damaged or malformed. The message is built as UTF-8.
class EXLSReadError : public Exception {
public:
    explicit EXLSReadError(const std::string& message);
};
