// The exception of the spreadsheet component: a file it cannot read.
#pragma once

#include <stdexcept>
#include <string>

// Raised by the workbook reader for a file that is missing, not a workbook,
// damaged or malformed. what() is UTF-8; Message() is the same wide text.
class EXLSReadError : public std::runtime_error {
public:
    explicit EXLSReadError(const std::string& message);
    const std::wstring& Message() const { return message_; }

private:
    std::wstring message_;
};
