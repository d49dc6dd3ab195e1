#pragma once
// The cause carried by a not-supported OstrelCommonException.

#include <stdexcept>
#include <string>

namespace Quorvale::Ostrel::Common::Core {

class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace Quorvale::Ostrel::Common::Core
