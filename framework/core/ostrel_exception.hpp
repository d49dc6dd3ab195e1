#pragma once
// Abstract base of the framework's errors: a message and an optional cause.

#include <exception>
#include <stdexcept>
#include <string>

namespace Quorvale::Ostrel::Common::Core {

class OstrelException : public std::runtime_error {
public:
    ~OstrelException() override = 0;

    // The error that caused this one, or null.
    const std::exception_ptr& InnerException() const noexcept { return _inner; }
    std::string Message() const { return what(); }

protected:
    explicit OstrelException(const std::string& message) : std::runtime_error(message) {}
    OstrelException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), _inner(std::move(inner)) {}
    OstrelException(const OstrelException&) = default;
    OstrelException& operator=(const OstrelException&) = default;

private:
    std::exception_ptr _inner;
};

inline OstrelException::~OstrelException() = default;

}  // namespace Quorvale::Ostrel::Common::Core
