#pragma once
// The cause carried by an out-of-range OstrelCommonException: which argument
// was out of range and the text form of its value.

#include <stdexcept>
#include <string>

namespace Quorvale::Ostrel::Common::Core {

class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string paramName, std::string actualValue,
                            const std::string& message)
        : std::out_of_range(message),
          _paramName(std::move(paramName)),
          _actualValue(std::move(actualValue)) {}

    const std::string& ParamName() const noexcept { return _paramName; }
    const std::string& ActualValue() const noexcept { return _actualValue; }

private:
    std::string _paramName;
    std::string _actualValue;
};

}  // namespace Quorvale::Ostrel::Common::Core
