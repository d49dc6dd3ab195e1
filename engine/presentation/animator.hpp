#pragma once
// An animation controller with boolean parameters. Each authored state
// names a parameter, a value and the poses that hold while the parameter
// has that value: local position, rotation (Euler degrees) and scale of
// descendants found by path ("Arm/FingerL"; "" is this object). A channel
// left unset (NaN, the default) is not animated.
//
// When a parameter changes, the posed transforms blend from where they are
// to the new pose over `blendTime` seconds (presentation phase, after the
// frame's updates). The first pose after enabling is taken at once.
//
//   animator.SetBool("IsOpen", true);

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

class Transform;

struct AnimatorPose {
    static constexpr float Unset = std::numeric_limits<float>::quiet_NaN();

    std::string target;  // path below the animator's object
    Vec3 localPosition{Unset, Unset, Unset};
    Vec3 localEulerAngles{Unset, Unset, Unset};
    Vec3 localScale{Unset, Unset, Unset};
};

struct AnimatorState {
    std::string parameter;
    bool value = true;
    std::vector<AnimatorPose> poses;
};

class Animator final : public Component {
public:
    Animator();

    std::vector<AnimatorState> states;
    float blendTime = 0.15f;

    // Parameters are the ones named by the states; setting another one
    // writes a warning (once per name) and is otherwise kept.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    bool IsBlending() const { return _blend < 1.0f; }

    // Called by the presentation phase.
    void Evaluate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Track {
        Ref<Transform> transform;
        Vec3 fromPosition, toPosition;
        Quat fromRotation, toRotation;
        Vec3 fromScale, toScale;
        bool position = false, rotation = false, scale = false;
    };
    Transform* Find(const std::string& path) const;
    void Retarget(bool snap);
    void ApplyTracks(float k);
    bool StateParameter(std::size_t state);

    std::map<std::string, bool, std::less<>> _values;
    // The entry the last SetBool wrote, so that a parameter set every frame
    // is not searched for again (the map never drops an entry).
    std::pair<const std::string, bool>* _lastSet = nullptr;
    std::vector<std::string> _warned;
    std::vector<Track> _tracks;
    // The parameter values the tracks were built for, a byte each (read
    // every frame: no bit masks).
    std::vector<std::uint8_t> _shown;
    // Each state's parameter as last looked up: its name then and where its
    // value is in `_values` (null when it had none). The map never drops an
    // entry, so a value found stays where it is; a new entry (counted by
    // the map's size) or a renamed state looks its name up again.
    struct ParameterSlot {
        std::string name;
        const bool* value = nullptr;
        bool looked = false;
    };
    std::vector<ParameterSlot> _parameters;
    std::size_t _parametersFor = 0;  // `_values.size()` when looked up
    float _blend = 1.0f;
    bool _posed = false;
};

}  // namespace Engine
