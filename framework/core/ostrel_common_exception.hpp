#pragma once
// The framework's only concrete error. The framework raises it on misuse, with
// a message that begins with the display name of the reporting type and ": ";
// nothing in the framework catches it.

#include <exception>
#include <string>
#include <string_view>

#include "framework/core/ostrel_exception.hpp"
#include "framework/utility/value_text.hpp"

namespace Quorvale::Ostrel::Common::Core {

class OstrelCommonException final : public OstrelException {
public:
    explicit OstrelCommonException(const std::string& message) : OstrelException(message) {}
    OstrelCommonException(const std::string& message, std::exception_ptr inner)
        : OstrelException(message, std::move(inner)) {}

    // "{paramName} is out of range with a value of {value}", then a line feed
    // and "Details: {details}" unless the details are blank. The cause is an
    // ArgumentOutOfRangeError with the same name, value and message.
    template <class TValue>
    static OstrelCommonException FromArgumentOutOfRange(std::string_view paramName,
                                                        const TValue& paramValue,
                                                        std::string_view details = {}) {
        return MakeOutOfRange(paramName, Utility::ValueText(paramValue), details);
    }

    // The message, with a NotSupportedError of the same message as the cause.
    static OstrelCommonException FromNotSupported(const std::string& message);

private:
    static OstrelCommonException MakeOutOfRange(std::string_view paramName,
                                                const std::string& valueText,
                                                std::string_view details);
};

}  // namespace Quorvale::Ostrel::Common::Core
