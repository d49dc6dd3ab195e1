#pragma once
// A module of which several may exist. It registers nothing and boots through
// the defaults of Module; derived types prefix their messages with
// FormattedTypeName(). T is the concrete module itself.

#include <string>

#include "framework/module_management/module.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::ModuleManagement {

template <class T>
class MultiInstanceModule : public Module {
public:
    static const std::string& FormattedTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<T>();
        return name;
    }

protected:
    MultiInstanceModule() = default;
};

}  // namespace Quorvale::Ostrel::Common::ModuleManagement
