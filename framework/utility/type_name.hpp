#pragma once
// Display names of types, as the framework's messages show them: the simple
// name without namespaces or enclosing types, and for a template its
// arguments' display names joined by ", " inside "<" and ">".
//
//   Utils::GetFormattedName<EventBus<HitFinishEvent>>() == "EventBus<HitFinishEvent>"
//
// Names come from the compiler's type names, demangled. Callers that need a
// name more than once compute it once and keep it in a static field.

#include <string>
#include <string_view>
#include <typeinfo>

namespace Quorvale::Ostrel::Common::Utility {

namespace Extensions {
// The display name of a runtime type.
std::string GetFormattedName(const std::type_info& type);
// The display name written in a demangled C++ type name, such as
// "Ns::Outer::Pair<Ns::A, std::vector<int> >".
std::string FormatDemangledName(std::string_view demangled);
}  // namespace Extensions

namespace Utils {
template <class T>
std::string GetFormattedName() {
    return Extensions::GetFormattedName(typeid(T));
}
}  // namespace Utils

}  // namespace Quorvale::Ostrel::Common::Utility
