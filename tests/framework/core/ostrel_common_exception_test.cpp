/*
 * Checks the messages that the framework's exception factories build and the typed error carried
 * inside, which a helper unpacks by rethrowing it. Messages are compared in full, so a change of
 * wording or line breaks fails here. The last test pins fixed framework texts in the same way.
 */
#include "framework/core/ostrel_common_exception.hpp"

#include <gtest/gtest.h>

#include "framework/core/argument_out_of_range_error.hpp"
#include "framework/core/constants.hpp"
#include "framework/core/not_supported_error.hpp"

namespace {

using Quorvale::Ostrel::Common::Core::ArgumentOutOfRangeError;
using Quorvale::Ostrel::Common::Core::NotSupportedError;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::Core::OstrelException;
namespace Constants = Quorvale::Ostrel::Common::Core::Constants;

enum class Shade { Light, Dark };
// A value that is neither member, such as static_cast<Shade>(7) below, gets no name here, and the
// message is expected to show its number.
std::string_view EnumMemberName(Shade s) {
    return s == Shade::Light ? "Light" : s == Shade::Dark ? "Dark" : "";
}

// Needs a non-null inner exception, and `e` must outlive the returned reference. An inner error of
// another type is not caught here and fails the test by escaping.
template <class Inner>
const Inner& InnerOf(const OstrelException& e) {
    try {
        std::rethrow_exception(e.InnerException());
    } catch (const Inner& inner) {
        // Rethrown exception objects live as long as the exception_ptr.
        return inner;
    }
}

TEST(OutOfRange, FirstLineOnlyWithoutDetails) {
    // Details made only of blanks, line breaks or tabs count as none and add no second line.
    for (const char* details : {"", "   ", "\n\t"}) {
        const auto e = OstrelCommonException::FromArgumentOutOfRange("index", -3, details);
        EXPECT_STREQ(e.what(), "index is out of range with a value of -3");
    }
}

TEST(OutOfRange, DetailsOnASecondLine) {
    const auto e = OstrelCommonException::FromArgumentOutOfRange(
        "mod", 0, "Right-hand side operand a modulo operation cannot be 0.");
    EXPECT_STREQ(e.what(),
                 "mod is out of range with a value of 0\nDetails: Right-hand side operand a "
                 "modulo operation cannot be 0.");
    const auto& inner = InnerOf<ArgumentOutOfRangeError>(e);
    EXPECT_EQ(inner.ParamName(), "mod");
    EXPECT_EQ(inner.ActualValue(), "0");
    EXPECT_STREQ(inner.what(), e.what());
}

TEST(OutOfRange, ValuesPrintInTheirShortestForm) {
    struct Case {
        std::string message;
        std::string expected;
    };
    for (const Case& c : {
             // The message is copied into a string, so a case does not depend on how long the
             // temporary exception lives.
             Case{OstrelCommonException::FromArgumentOutOfRange("v", 2.5f).what(), "2.5"},
             Case{OstrelCommonException::FromArgumentOutOfRange("v", 0.1).what(), "0.1"},
             Case{OstrelCommonException::FromArgumentOutOfRange("v", -3.0f).what(), "-3"},
             Case{OstrelCommonException::FromArgumentOutOfRange("v", Shade::Dark).what(), "Dark"},
             Case{OstrelCommonException::FromArgumentOutOfRange("v", static_cast<Shade>(7)).what(),
                  "7"},
         }) {
        EXPECT_EQ(c.message, "v is out of range with a value of " + c.expected);
    }
}

TEST(NotSupported, CarriesTheMessageTwice) {
    const auto e = OstrelCommonException::FromNotSupported("Foo: Not here.");
    EXPECT_STREQ(e.what(), "Foo: Not here.");
    EXPECT_STREQ(InnerOf<NotSupportedError>(e).what(), "Foo: Not here.");
    // The plain constructor sets no inner exception, so InnerOf must not be used on such an
    // object.
    EXPECT_EQ(OstrelCommonException("plain").InnerException(), nullptr);
}

TEST(Constants, FrameworkTexts) {
    EXPECT_EQ(Constants::FrameworkName, "Quorvale.Ostrel.Common");
    EXPECT_EQ(Constants::Errors::InternalFramework,
              "This is an internal error in the Quorvale.Ostrel.Common framework. Please report "
              "it as soon as possible.");
}

}  // namespace
