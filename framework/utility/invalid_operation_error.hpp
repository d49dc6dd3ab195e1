#pragma once
// Raised when an operation cannot be carried out in the current state, such
// as picking from an empty sequence.

#include <stdexcept>
#include <string>

namespace Quorvale::Ostrel::Common::Utility {

class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Quorvale::Ostrel::Common::Utility
