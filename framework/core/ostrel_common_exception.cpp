/*
 * Builds the two kinds of framework exception that carry a cause. Each factory wraps a specific
 * standard-derived error in an exception_ptr and gives the outer exception the same message.
 */
#include "framework/core/ostrel_common_exception.hpp"

#include <fmt/format.h>

#include "framework/core/argument_out_of_range_error.hpp"
#include "framework/core/not_supported_error.hpp"

namespace Quorvale::Ostrel::Common::Core {

namespace {
// Empty text is blank too, as the search then finds nothing.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}
}  // namespace

OstrelCommonException OstrelCommonException::MakeOutOfRange(std::string_view paramName,
                                                            const std::string& valueText,
                                                            std::string_view details) {
    // With name "index", value "7" and details "max 5", the text is "index is out of range with a
    // value of 7", a line feed, then "Details: max 5".
    std::string message =
        fmt::format("{0} is out of range with a value of {1}", paramName, valueText);
    if (!IsBlank(details)) {
        message += "\nDetails: ";
        message += details;
    }
    auto inner = std::make_exception_ptr(
        ArgumentOutOfRangeError(std::string(paramName), valueText, message));
    return OstrelCommonException(message, std::move(inner));
}

OstrelCommonException OstrelCommonException::FromNotSupported(const std::string& message) {
    return OstrelCommonException(message, std::make_exception_ptr(NotSupportedError(message)));
}

}  // namespace Quorvale::Ostrel::Common::Core
