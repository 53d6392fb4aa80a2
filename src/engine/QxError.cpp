/*
 * Turns error numbers into their descriptions, throws QxError carrying both, and supplies real
 * arithmetic and real-to-integer conversions that raise an overflow or division error instead of
 * giving a non-finite or out-of-range value. Guard catches what these raise and hands it to
 * ReportFailure, which passes it on to the host's error reporter.
 */
#include "QxError.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "EngineHost.h"

namespace quendrix {

// The base class is built first from a copy of description, so moving description into the member
// afterwards leaves what() intact.
QxError::QxError(int32_t number, std::string description)
    : std::runtime_error(description), Number(number), Description(std::move(description)) {}

// Any number not listed here gets the generic default text.
std::string ErrorDescription(int32_t number) {
    switch (number) {
    case ErrInvalidCall: return "Invalid procedure call or argument";
    case ErrOverflow: return "Overflow";
    case ErrOutOfMemory: return "Out of memory";
    case ErrSubscript: return "Subscript out of range";
    case ErrDivisionByZero: return "Division by zero";
    case ErrTypeMismatch: return "Type mismatch";
    case ErrInternal: return "Internal error";
    case ErrBadFileName: return "Bad file name or number";
    case ErrFileNotFound: return "File not found";
    case ErrBadFileMode: return "Bad file mode";
    case ErrIO: return "Device I/O error";
    case ErrDiskFull: return "Disk full";
    case ErrInputPastEnd: return "Input past end of file";
    case ErrPermission: return "Permission denied";
    case ErrPathFileAccess: return "Path/File access error";
    case ErrPathNotFound: return "Path not found";
    case ErrObjectNotSet: return "Object variable or With block variable not set";
    case ErrNoRoom: return "A counter of the project has no room left";
    default: return "Application-defined or object-defined error";
    }
}

void RaiseError(int32_t number) { throw QxError(number, ErrorDescription(number)); }
// This form keeps the caller's text, so a message can say more than the standard description (for
// ErrNoRoom, which counter is full).
void RaiseError(int32_t number, const std::string& description) { throw QxError(number, description); }

double CheckReal(double x) {
    if (!std::isfinite(x)) RaiseError(ErrOverflow);
    return x;
}

double CheckedDiv(double a, double b) {
    // 0 / 0 and NaN / 0 raise Overflow, any other x / 0 raises Division by zero. So CheckedDiv(1,
    // 0) raises 11 and CheckedDiv(0, 0) raises 6. A finite quotient too big for a double, such as
    // 1e308 / 1e-10, is caught by CheckReal.
    if (b == 0.0) RaiseError(a == 0.0 || std::isnan(a) ? ErrOverflow : ErrDivisionByZero);
    return CheckReal(a / b);
}

int32_t CLng(double x) {
    if (std::isnan(x)) RaiseError(ErrOverflow);
    // In the default rounding mode halves go to even: 2.5 gives 2 and 3.5 gives 4. The range test
    // is made on the rounded value, so 2147483647.4 passes and 2147483647.6 raises.
    const double r = std::nearbyint(x);
    if (r < -2147483648.0 || r > 2147483647.0) RaiseError(ErrOverflow);
    return static_cast<int32_t>(r);
}

int16_t CInt(double x) {
    if (std::isnan(x)) RaiseError(ErrOverflow);
    const double r = std::nearbyint(x);
    if (r < -32768.0 || r > 32767.0) RaiseError(ErrOverflow);
    return static_cast<int16_t>(r);
}

void ReportFailure(const char* procedure, int32_t number, const std::string& description) {
    try {
        Host().UnanticipatedErrorMessage(procedure, number, description);
    } catch (...) {
        std::fprintf(stderr, "Quendrix: %s: error %d %s (the error report failed)\n", procedure,
                     static_cast<int>(number), description.c_str());
    }
}

}  // namespace quendrix
