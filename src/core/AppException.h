#pragma once
// The application's own failure: a message and an error number, the two
// things the unhandled-failure report shows.

#include <QString>

#include <stdexcept>

class AppException : public std::runtime_error
{
public:
    AppException(const QString& message, int errorNumber)
        : std::runtime_error(message.toStdString()), mMessage(message), mErrorNumber(errorNumber)
    {
    }
    const QString& message() const { return mMessage; }
    int errorNumber() const { return mErrorNumber; }

private:
    QString mMessage;
    int mErrorNumber;
};

// Error numbers of the program's own failures.
namespace AppError {
constexpr int NilObject = 1;        // a required object is missing
constexpr int FunctionNotFound = 2; // a library function could not be resolved
constexpr int LibraryNotFound = 3;  // a library could not be loaded
constexpr int Io = 4;               // a file could not be read or written
} // namespace AppError
