/*
 * Poses descendant transforms from boolean parameters. SetBool only stores a value; once a frame
 * Evaluate compares the values of the states' parameters with those last shown, and on a
 * difference Retarget rebuilds the tracks from the matching states. ApplyTracks then writes the
 * blended channels until the blend reaches 1, after which the transforms are left alone. Since the
 * comparison looks at parameter values, an edit to a pose or to blendTime does not start a blend
 * by itself.
 */
#include "engine/presentation/animator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"

namespace Engine {

namespace {
bool IsSet(Vec3 v) {
    return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z);
}
}  // namespace

Animator::Animator() {
    _wantsUpdate = false;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(states.begin(), states.end(),
                       [&](const AnimatorState& s) { return s.parameter == name; });
}

// An unknown name is warned about but still stored, so a state added later under that name finds
// its value. The pointer in _lastSet stays valid because std::map nodes do not move when others
// are inserted.
void Animator::SetBool(std::string_view name, bool value) {
    if (!HasParameter(name) && std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.emplace_back(name);
        Log::Warning(
            fmt::format("Animator on \"{0}\" has no parameter \"{1}\".", Owner().Name(), name));
    }
    if (_lastSet != nullptr && _lastSet->first == name) {
        _lastSet->second = value;
        return;
    }
    auto it = _values.find(name);
    if (it == _values.end()) {
        it = _values.emplace(std::string(name), value).first;
    } else {
        it->second = value;
    }
    _lastSet = &*it;
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = _values.find(name);
    return it != _values.end() && it->second;
}

// Reads a state's parameter through its cached slot; a parameter that was never set counts as
// false. A cached null would go stale once SetBool adds the name, which is why Evaluate empties
// the slots when the size of _values changes.
bool Animator::StateParameter(std::size_t state) {
    ParameterSlot& slot = _parameters[state];
    const std::string& name = states[state].parameter;
    // The looked flag is needed beside the name: a fresh slot's empty name would otherwise match a
    // state whose parameter is empty.
    if (!slot.looked || slot.name != name) {
        const auto it = _values.find(name);
        slot.value = it != _values.end() ? &it->second : nullptr;
        slot.name = name;
        slot.looked = true;
    }
    return slot.value != nullptr && *slot.value;
}

// Walks the path one segment at a time, skipping empty ones, so "" gives this object's own
// transform. For "Arm/FingerL" it settles on one Arm, then looks for FingerL below that one; it
// does not go back to try another Arm. Null when a segment is not found.
Transform* Animator::Find(const std::string& path) const {
    Transform* t = &GetTransform();
    std::size_t start = 0;
    while (t != nullptr && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? path.size() : slash + 1;
        if (name.empty()) {
            continue;
        }
        Transform* next = nullptr;
        for (Transform* child : t->Children()) {
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            // Not a direct child: search the whole subtree once.
            std::vector<Transform*> stack(t->Children().rbegin(), t->Children().rend());
            while (!stack.empty() && next == nullptr) {
                Transform* c = stack.back();
                stack.pop_back();
                if (c->Owner().Name() == name) {
                    next = c;
                }
                stack.insert(stack.end(), c->Children().rbegin(), c->Children().rend());
            }
        }
        t = next;
    }
    return t;
}

// Builds one track per posed transform, starting from where the transform is now, so a change in
// the middle of a blend carries on without a jump. A channel that no matching state poses gets no
// track and stays where it stands, even halfway through an earlier blend.
void Animator::Retarget(bool snap) {
    _tracks.clear();
    for (const AnimatorState& state : states) {
        if (GetBool(state.parameter) != state.value) {
            continue;
        }
        for (const AnimatorPose& pose : state.poses) {
            Transform* t = Find(pose.target);
            if (t == nullptr) {
                continue;
            }
            // Several states may pose the same transform. Sharing a track keeps one start pose and
            // merges their channels, for example a position from one state and a rotation from
            // another.
            auto it = std::find_if(_tracks.begin(), _tracks.end(),
                                   [&](const Track& k) { return k.transform.Get() == t; });
            if (it == _tracks.end()) {
                Track track;
                track.transform = t;
                track.fromPosition = track.toPosition = t->LocalPosition();
                track.fromRotation = track.toRotation = t->LocalRotation();
                track.fromScale = track.toScale = t->LocalScale();
                _tracks.push_back(track);
                it = _tracks.end() - 1;
            }
            // A later state posing the same channel wins.
            if (IsSet(pose.localPosition)) {
                it->toPosition = pose.localPosition;
                it->position = true;
            }
            if (IsSet(pose.localEulerAngles)) {
                it->toRotation = Quat::Euler(pose.localEulerAngles);
                it->rotation = true;
            }
            if (IsSet(pose.localScale)) {
                it->toScale = pose.localScale;
                it->scale = true;
            }
        }
    }
    _blend = snap || blendTime <= 0.0f ? 1.0f : 0.0f;
    if (_blend >= 1.0f) {
        // A cut: straight to the poses (Evaluate would find nothing changed
        // and the blend at rest, and leave the transforms where they are).
        ApplyTracks(Mathf::SmoothStep(1.0f));
    }
}

void Animator::Evaluate(float deltaTime) {
    // The parameter values now, written over the last ones in place.
    bool changed = _shown.size() != states.size();
    if (changed) {
        _shown.resize(states.size());
    }
    if (_parameters.size() != states.size() || _parametersFor != _values.size()) {
        _parameters.assign(states.size(), {});
        _parametersFor = _values.size();
    }
    // The loop runs to the end even after a difference is found, because _shown must hold the
    // current value of each state; an entry left old would trigger another retarget next frame.
    for (std::size_t i = 0; i < states.size(); ++i) {
        const bool value = StateParameter(i);
        changed = changed || _shown[i] != value;
        _shown[i] = value;
    }
    if (!_posed || changed) {
        // The first evaluation after enabling cuts to the pose. Retarget has already applied it,
        // so there is nothing left to step below.
        const bool snap = !_posed;
        _posed = true;
        Retarget(snap);
        if (snap) {
            return;
        }
    } else if (_blend >= 1.0f) {
        return;  // at rest: others may move the transforms meanwhile
    }
    // A blend takes its first step in the frame that retargets. With blendTime 0.15 and frames of
    // 0.05 s, _blend goes to about 0.33, 0.67 and 1, and the next frame returns early above.
    if (blendTime > 0.0f) {
        _blend = std::min(1.0f, _blend + deltaTime / blendTime);
    } else {
        _blend = 1.0f;
    }
    ApplyTracks(Mathf::SmoothStep(_blend));
}

// Only channels flagged by Retarget are written, so other code may drive the rest of the same
// transform. A track whose transform is gone is skipped.
void Animator::ApplyTracks(float k) {
    for (const Track& track : _tracks) {
        Transform* t = track.transform.Get();
        if (t == nullptr) {
            continue;
        }
        if (track.position) {
            t->SetLocalPosition(Lerp(track.fromPosition, track.toPosition, k));
        }
        if (track.rotation) {
            t->SetLocalRotation(Slerp(track.fromRotation, track.toRotation, k));
        }
        if (track.scale) {
            t->SetLocalScale(Lerp(track.fromScale, track.toScale, k));
        }
    }
}

// Clearing _posed makes the next Evaluate snap, so an object enabled again does not blend from the
// pose it was left in.
void Animator::OnEnable() {
    _posed = false;
    detail::LiveList<Animator>::Add(*this);
}

void Animator::OnDisable() {
    detail::LiveList<Animator>::Remove(*this);
}

namespace {
void AnimatorPhase(detail::LiveList<Animator>& live) {
    for (Animator* a : live.Snapshot()) {
        a->Evaluate(Time::Delta());
    }
}
const bool animatorRegistered =
    RegisterServiceSystem<&AnimatorPhase>(FramePhase::Presentation, 0, "animators");
}  // namespace

}  // namespace Engine
