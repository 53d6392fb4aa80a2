// One error type for the whole program, the checked arithmetic that raises it
// and the guard that every procedure uses to report a failure and go on.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quendrix {

// Error numbers of the platform the program was designed on; kept because
// users see them in the error report.
enum QxErrorNumber : int32_t {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrInternal = 51,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrIO = 57,
    ErrInputPastEnd = 62,
    ErrDiskFull = 61,
    ErrPermission = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrObjectNotSet = 91,
    // The program's own: a counter of the project has no room left
    // (modCounters); the description says which, for a message.
    ErrNoRoom = 1001,
};

class QxError : public std::runtime_error {
public:
    QxError(int32_t number, std::string description);
    int32_t Number;
    std::string Description;
};

// The description the platform gives for an error number.
std::string ErrorDescription(int32_t number);

[[noreturn]] void RaiseError(int32_t number);
[[noreturn]] void RaiseError(int32_t number, const std::string& description);

// A real result that is not finite is an overflow.
double CheckReal(double x);
// a / b: b == 0 raises "Division by zero" (0 / 0 raises "Overflow").
double CheckedDiv(double a, double b);
// Real to 32-bit (or 16-bit) whole number: nearest, halves to even; out of range raises overflow.
int32_t CLng(double x);
int16_t CInt(double x);

// Reports a failure through the error reporter under the procedure's name.
void ReportFailure(const char* procedure, int32_t number, const std::string& description);

// Runs body; any failure inside it is reported under `procedure` and the
// guard returns normally, so the caller goes on.  Returns false on failure.
template <class F>
bool Guard(const char* procedure, F&& body) noexcept {
    try {
        body();
        return true;
    } catch (const QxError& e) {
        ReportFailure(procedure, e.Number, e.Description);
    } catch (const std::bad_alloc&) {
        ReportFailure(procedure, ErrOutOfMemory, ErrorDescription(ErrOutOfMemory));
    } catch (const std::length_error&) {
        ReportFailure(procedure, ErrOutOfMemory, ErrorDescription(ErrOutOfMemory));
    } catch (const std::out_of_range&) {
        ReportFailure(procedure, ErrSubscript, ErrorDescription(ErrSubscript));
    } catch (const std::exception& e) {
        ReportFailure(procedure, ErrInternal, e.what());
    } catch (...) {
        ReportFailure(procedure, ErrInternal, ErrorDescription(ErrInternal));
    }
    return false;
}

}  // namespace quendrix
