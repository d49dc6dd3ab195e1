#include "engine/data/field_codec.hpp"

namespace Engine::detail {

Asset& LoadReferencedAsset(const std::string& path, ReadContext& context) {
    context.Fail("asset references cannot be read yet (\"" + path + "\")");
}

}  // namespace Engine::detail
