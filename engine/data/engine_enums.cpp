// Member names of the engine's own enumerations, for authored data.

#include "engine/data/enum_names.hpp"
#include "engine/math/ease_kind.hpp"
#include "engine/math/vec.hpp"
#include "engine/runtime/application.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Engine {

// Each pair ties the text authors write to its enumerator. The match is exact, case included:
// "InOutQuad" reads, "inoutquad" is refused with the list of these names. A whole number is also
// taken, but only when it is the value of a listed member, so an enumerator left out here could be
// given neither by name nor by number. Unset is listed too, so a file may write it outright.
// Renaming a string breaks the files that use it.
ENGINE_REGISTER_ENUM(EaseKind, {"Unset", EaseKind::Unset}, {"Linear", EaseKind::Linear},
                     {"InSine", EaseKind::InSine}, {"OutSine", EaseKind::OutSine},
                     {"InOutSine", EaseKind::InOutSine}, {"InQuad", EaseKind::InQuad},
                     {"OutQuad", EaseKind::OutQuad}, {"InOutQuad", EaseKind::InOutQuad},
                     {"InCubic", EaseKind::InCubic}, {"OutCubic", EaseKind::OutCubic},
                     {"InOutCubic", EaseKind::InOutCubic}, {"InQuart", EaseKind::InQuart},
                     {"OutQuart", EaseKind::OutQuart}, {"InOutQuart", EaseKind::InOutQuart},
                     {"InQuint", EaseKind::InQuint}, {"OutQuint", EaseKind::OutQuint},
                     {"InOutQuint", EaseKind::InOutQuint}, {"InExpo", EaseKind::InExpo},
                     {"OutExpo", EaseKind::OutExpo}, {"InOutExpo", EaseKind::InOutExpo},
                     {"InCirc", EaseKind::InCirc}, {"OutCirc", EaseKind::OutCirc},
                     {"InOutCirc", EaseKind::InOutCirc}, {"InElastic", EaseKind::InElastic},
                     {"OutElastic", EaseKind::OutElastic}, {"InOutElastic", EaseKind::InOutElastic},
                     {"InBack", EaseKind::InBack}, {"OutBack", EaseKind::OutBack},
                     {"InOutBack", EaseKind::InOutBack}, {"InBounce", EaseKind::InBounce},
                     {"OutBounce", EaseKind::OutBounce}, {"InOutBounce", EaseKind::InOutBounce},
                     {"Flash", EaseKind::Flash}, {"InFlash", EaseKind::InFlash},
                     {"OutFlash", EaseKind::OutFlash}, {"InOutFlash", EaseKind::InOutFlash});

// The macro runs Register from a static initializer and adds to the one table kept for
// CoordinateSpace, so a second registration would append its names to these, not replace them.
ENGINE_REGISTER_ENUM(CoordinateSpace, {"World", CoordinateSpace::World},
                     {"Self", CoordinateSpace::Self});
// The order here is the order of the names in error messages: a wrong name is answered with
// "members: Single, Additive".
ENGINE_REGISTER_ENUM(LoadSceneMode, {"Single", LoadSceneMode::Single},
                     {"Additive", LoadSceneMode::Additive});
// Platform identifiers, as authored map keys ("Android"): the same names as
// PlatformName gives.
ENGINE_REGISTER_ENUM(RuntimePlatform, {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
                     {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
                     {"OSXPlayer", RuntimePlatform::OSXPlayer},
                     {"Android", RuntimePlatform::Android},
                     {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
                     {"WebGLPlayer", RuntimePlatform::WebGLPlayer});

}  // namespace Engine
