/*
 * Moves values over time from a captured start to an end, and plays sequences that place such
 * tweens, callbacks and gaps on a timeline. Update sends a running top-level tween down a fast
 * path that just writes the value, or through GotoTotal, which handles delay, loops, callbacks and
 * completion and reaches the children of a sequence through SequenceGoto and Seek. Records are
 * found by index and generation. KillNow only marks a record dead; Reclaim empties the slot when
 * the outermost Scope closes, so code up the stack can still read the record after a callback has
 * killed it.
 */
#include "engine/tweening/detail/tween_world.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/lifecycle.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/detail/ease_curve.hpp"

namespace Engine::detail {

namespace {

// The full length of a tween that loops forever; clamping a time against it sets no upper limit.
constexpr double Infinity = std::numeric_limits<double>::infinity();
// A sequence that loops forever and is handed a huge step walks at most this
// many cycles in one update.
constexpr int MaxCyclesPerStep = 1000;

// The world is shared so that handles can refer to it weakly and outlast it.
struct TweenService {
    std::shared_ptr<TweenWorld> world = std::make_shared<TweenWorld>();
};

void UpdateTweens(TweenService& service) {
    service.world->Update(Time::Delta(), Time::UnscaledDelta());
}

[[maybe_unused]] const bool tweeningRegistered =
    RegisterServiceSystem<&UpdateTweens>(FramePhase::Tweens, 0, "tweens");

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float v, bool snapping) {
    return snapping ? std::round(v) : v;
}

Vec3 ToVec(const float* f) {
    return {f[0], f[1], f[2]};
}
void FromVec(float* f, Vec3 v) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
// The four floats lie in the order x, y, z, w, which FromQuat must keep to as well.
Quat ToQuat(const float* f) {
    return {f[0], f[1], f[2], f[3]};
}
void FromQuat(float* f, Quat q) {
    f[0] = q.x;
    f[1] = q.y;
    f[2] = q.z;
    f[3] = q.w;
}

// Spherical interpolation along the shorter arc; `t` may leave [0, 1] for
// overshooting eases.
Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // A quaternion and its negation are the same rotation; a negative dot product means the pair
    // as given would take the longer arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations have an angle whose sine is close to zero, and the division below
    // would lose its precision. A straight blend, normalized again, is close enough: at 0.9995 the
    // angle is about 0.03 radians.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Writes the value at linear progress `progress` of the running cycle. Inline
// so that the fast path of the update makes no call but the setter's; the
// other callers take the out-of-line copy, ApplyAt.
[[gnu::always_inline]] inline void Apply(TweenRecord& r, float progress) {
    // The linear progress stays apart from the eased value, which may leave [0, 1]; the jump arc
    // below needs the linear one.
    const float e = EaseProgress(static_cast<EaseKind>(r.ease), progress, r.overshoot, r.period);
    if (r.kind == TweenKind::Float) [[likely]] {  // ahead of the switch; it never snaps
        r.setter(r.floatFrom + (r.floatTo - r.floatFrom) * e);
        return;
    }
    switch (r.kind) {
        case TweenKind::Float:
        case TweenKind::Sequence:
            return;
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale: {
            Transform& t = *r.transform;
            Vec3 v{Snap(r.from[0] + (r.to[0] - r.from[0]) * e, r.snapping),
                   Snap(r.from[1] + (r.to[1] - r.from[1]) * e, r.snapping),
                   Snap(r.from[2] + (r.to[2] - r.from[2]) * e, r.snapping)};
            if (r.kind == TweenKind::LocalScale) {
                t.SetLocalScale(v);
                return;
            }
            const bool world = r.kind == TweenKind::Position;
            if (r.axis >= 0) {
                // One axis only: the others keep whatever they are now.
                Vec3 current = world ? t.Position() : t.LocalPosition();
                float* dst = r.axis == 0 ? &current.x : r.axis == 1 ? &current.y : &current.z;
                *dst = r.axis == 0 ? v.x : r.axis == 1 ? v.y : v.z;
                v = current;
            }
            if (world) {
                t.SetPosition(v);
            } else {
                t.SetLocalPosition(v);
            }
            return;
        }
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            Transform& t = *r.transform;
            Vec3 v = Lerp(ToVec(r.from), ToVec(r.to), e);
            // Each hop is a parabola over the fraction of its own jump. With two jumps, progress
            // 0.25 gives x = 0.5 and f = 0.5, so the height is the full jumpPower; progress 0.5
            // gives f = 0, back on the line. Both ends are left out, so a jump count such as 1.5
            // still lands on the end point.
            if (r.jumps > 0.0f && progress > 0.0f && progress < 1.0f) {
                const float x = progress * r.jumps;
                const float f = x - std::floor(x);
                v.y += r.jumpPower * 4.0f * f * (1.0f - f);
            }
            v = {Snap(v.x, r.snapping), Snap(v.y, r.snapping), Snap(v.z, r.snapping)};
            if (r.kind == TweenKind::Jump) {
                t.SetPosition(v);
            } else {
                t.SetLocalPosition(v);
            }
            return;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            Transform& t = *r.transform;
            const Quat q = SlerpUnclamped(ToQuat(r.from), ToQuat(r.to), e);
            if (r.kind == TweenKind::Rotation) {
                t.SetRotation(q);
            } else {
                t.SetLocalRotation(q);
            }
            return;
        }
    }
}

[[gnu::noinline]] void ApplyAt(TweenRecord& r, float progress) {
    Apply(r, progress);
}

}  // namespace

namespace {
// Room made when the world is made, for the tweens and sequences a level's
// play runs at once (a level's closing sequence runs one per toy), so that
// creating and killing them in play allocates nothing until more run.
constexpr std::size_t kTweenRoom = 256;
// Sequences made ahead with room for their items; Create takes from this stock and Reclaim puts
// sequences back.
constexpr std::size_t kSpareSequences = 32;
constexpr std::size_t kSequenceItems = 8;
}  // namespace

TweenWorld::TweenWorld() {
    // The dead list and its spare trade places in Reclaim, so both need the full room.
    _free.reserve(kTweenRoom);
    _dead.reserve(kTweenRoom);
    _deadSpare.reserve(kTweenRoom);
    _joining.reserve(kTweenRoom);
    _spareSequences.reserve(kTweenRoom);
    for (std::size_t i = 0; i < kSpareSequences; ++i) {
        auto& sequence = _spareSequences.emplace_back(std::make_unique<SequenceData>());
        sequence->items.reserve(kSequenceItems);
    }
}
TweenWorld::~TweenWorld() = default;

TweenWorld& TweenWorld::Current() {
    return *Runtime::Current().Service<TweenService>().world;
}

// Only the outermost scope reclaims. An inner one, such as that around a callback, must leave the
// dead records in place for the callers still using them.
TweenWorld::Scope::~Scope() {
    if (--world._depth == 0 && !world._dead.empty()) {
        world.Reclaim();
    }
}

// Takes the slot freed last, or appends a new one. The tween starts out playing and top-level; its
// start value is read later, by Capture.
std::uint32_t TweenWorld::Create(TweenKind kind, float duration) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        // Chunks are allocated one by one and stay where they are as more are added, so a record
        // reference held across a callback remains good when that callback creates tweens.
        if ((_count >> ChunkBits) >= _chunks.size()) {
            _chunks.push_back(std::make_unique<Chunk>());
        }
        index = _count++;
        // One bit for each record, 64 to a word: index 63 is still in word 0, and index 64 needs
        // word 1.
        if ((index >> 6) >= _topLevel.size()) {
            _topLevel.push_back(0);
        }
    }
    TweenRecord& r = At(index);
    TweenDetails& d = Details(index);
    // The generation outlives the reset; starting it over could make an old handle match the new
    // tween.
    const std::uint32_t generation = d.generation;
    r = TweenRecord{};
    d = TweenDetails{};
    d.generation = generation;
    r.kind = kind;
    r.ease = static_cast<std::uint8_t>(kind == TweenKind::Sequence ? EaseKind::Unset : DefaultEase);
    r.alive = true;
    r.playing = true;
    SetTopLevel(index, true);
    // Negative, infinite and NaN durations all become zero, so the cycle arithmetic deals with
    // finite lengths only.
    d.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    if (kind == TweenKind::Sequence) {
        if (_spareSequences.empty()) {
            d.sequence = std::make_unique<SequenceData>();
        } else {
            d.sequence = std::move(_spareSequences.back());
            _spareSequences.pop_back();
        }
    }
    // A tween made by a callback during the update may land in a slot the walk has yet to reach;
    // the flag keeps it from advancing before the next update.
    if (_updating) {
        r.joining = true;
        _joining.push_back(index);
    }
    return index;
}

// Turns a handle's numbers back into a record. Null means that the index was never in use, the
// tween is dead, or the slot has since gone to another tween.
TweenRecord* TweenWorld::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _count) {
        return nullptr;
    }
    TweenRecord& r = At(index);
    return (r.alive && Details(index).generation == generation) ? &r : nullptr;
}

Tween TweenWorld::HandleOf(std::uint32_t index) {
    return Tween(weak_from_this(), index, Details(index).generation);
}

Sequence TweenWorld::SequenceOf(std::uint32_t index) {
    return Sequence(weak_from_this(), index, Details(index).generation);
}

// The raw pointer serves the writes in Apply, while the two Refs tell whether the object still
// exists. Watch reads both Refs, so it comes last.
void TweenWorld::SetTransform(std::uint32_t index, Transform& transform) {
    At(index).transform = &transform;
    TweenDetails& d = Details(index);
    d.transform = Ref<Transform>(&transform);
    d.target = Ref<Object>(&transform);
    Watch(index);
}

// A new target can change whether one token covers the tween. Leaving the fast path makes the next
// step go through GotoTotal, which checks the target and decides afresh.
void TweenWorld::SetTarget(std::uint32_t index, Ref<Object> target) {
    Details(index).target = std::move(target);
    Watch(index);
    At(index).LeaveFastPath();
}

void TweenWorld::SetEase(std::uint32_t index, EaseKind ease, float overshoot, float period) {
    TweenRecord& r = At(index);
    const int value = static_cast<int>(ease);
    // The curve of an unknown value is the default one; a sequence keeps
    // Unset, which runs its timeline linearly.
    const bool known = value >= 0 && value <= 0xFF;
    // The ease is stored in one byte, so values outside 0 to 255 count as unknown.
    if (!known || (ease == EaseKind::Unset && r.kind != TweenKind::Sequence)) {
        ease = DefaultEase;
    }
    r.ease = static_cast<std::uint8_t>(ease);
    r.overshoot = overshoot;
    r.period = period;
}

// The fast path does not look at the playing flag, so a pause has to leave it. Resuming needs
// nothing more: the next slow step sets the fast path up again.
void TweenWorld::SetPlaying(std::uint32_t index, bool playing) {
    TweenRecord& r = At(index);
    r.playing = playing;
    if (!playing) {
        r.LeaveFastPath();
    }
}

// Picks the single liveness token that the fast path tests, the target's before the transform's.
// When they are two different objects, watchCovers stays false and the tween keeps to the slow
// path, where TargetGone checks both.
void TweenWorld::Watch(std::uint32_t index) {
    TweenRecord& r = At(index);
    const TweenDetails& d = Details(index);
    const Object* target = d.target.Get();
    const Object* transform = d.transform.Get();
    const Object* watched = target != nullptr ? target : transform;
    r.watch = watched != nullptr ? watched->LivenessToken().get() : nullptr;
    // One token covers both only when they are one object; a handle set to an
    // object already gone is left to the slow path, which ends the tween.
    r.watchCovers = (!d.target.WasSet() || target != nullptr) &&
                    (!d.transform.WasSet() || transform != nullptr) &&
                    (target == nullptr || transform == nullptr || target == transform);
}

// Returns -1 for an endless tween, otherwise at least 1. An endless tween inside a sequence counts
// as one loop, since the sequence needs a finite length for it.
int TweenWorld::EffectiveLoops(std::uint32_t index) {
    const int loops = Details(index).loops;
    if (loops < 0) {
        return At(index).nested ? 1 : -1;
    }
    return std::max(loops, 1);
}

// The delay counts once, not once per loop: delay 1, duration 2 and three loops give 7 seconds.
double TweenWorld::FullDuration(std::uint32_t index) {
    const int loops = EffectiveLoops(index);
    if (loops < 0) {
        return Infinity;
    }
    const TweenDetails& d = Details(index);
    return static_cast<double>(d.delay) + static_cast<double>(d.duration) * loops;
}

// A handle that was never set does not count as gone, so a tween without any target runs on.
bool TweenWorld::TargetGone(std::uint32_t index) {
    const TweenDetails& d = Details(index);
    return (d.target.WasSet() && d.target.Get() == nullptr) ||
           (d.transform.WasSet() && d.transform.Get() == nullptr);
}

// True tells the caller to stop at once, as the tween may just have been killed.
bool TweenWorld::EndIfTargetGone(std::uint32_t index) {
    if (!TargetGone(index)) {
        return false;
    }
    // Never touch a destroyed target: a top-level tween ends, a nested one is
    // left out while its sequence goes on.
    if (!At(index).nested) {
        KillNow(index, true);
    }
    return true;
}

// The flag is inherited: a relative sequence makes the tweens at any depth inside it relative too.
bool TweenWorld::IsRelative(std::uint32_t index) {
    for (std::uint32_t i = index;; i = Details(i).parent) {
        const TweenDetails& d = Details(i);
        if (d.relative) {
            return true;
        }
        if (d.parent == NoTween) {
            return false;
        }
    }
}

// The function may live in the record of the very tween it kills. The scope puts off reclaiming
// until it has returned, so it is not destroyed while it runs.
void TweenWorld::InvokeRaw(const std::function<void()>& fn) {
    if (fn) {
        Scope scope(*this);
        Lifecycle::Guarded(fn);
    }
}

void TweenWorld::Invoke(std::uint32_t index, std::function<void()> TweenCallbacks::*which) {
    const TweenDetails& d = Details(index);
    if (d.callbacks && d.callbacks.get()->*which) {
        InvokeRaw(d.callbacks.get()->*which);
    }
}

// Finds the first top-level index in [from, end), or returns end. Whole empty words are passed
// over, 64 records at a time.
std::uint32_t TweenWorld::NextTopLevel(std::uint32_t from, std::uint32_t end) const {
    if (from >= end) {
        return end;
    }
    std::uint32_t word = from >> 6;
    const std::uint32_t lastWord = (end - 1) >> 6;
    // Masks off the bits below the starting index: for 70 that is word 1 with its lowest 6 bits
    // cleared.
    std::uint64_t bits = _topLevel[word] & (~std::uint64_t{0} << (from & 63u));
    while (bits == 0) {
        if (++word > lastWord) {
            return end;
        }
        bits = _topLevel[word];
    }
    // The last word may hold bits at or beyond the end, for tweens added after the caller took its
    // count; the minimum cuts them off.
    return std::min(end, (word << 6) | static_cast<std::uint32_t>(std::countr_zero(bits)));
}

// Records appended during the walk lie beyond the count taken here, and those put into reused
// slots are held back by the joining flag.
void TweenWorld::Update(float delta, float unscaledDelta) {
    Scope scope(*this);
    _updating = true;
    const double scaledStep = delta;
    const double unscaledStep = unscaledDelta;
    const std::uint32_t count = _count;
    // Dead and nested records take neither path below: skipped without
    // reading them. The flags are read afresh after every record, as a
    // callback may add or end tweens.
    for (std::uint32_t index = NextTopLevel(0, count); index < count;
         index = NextTopLevel(index + 1, count)) {
        TweenRecord& r = At(index);
        // A branch rather than an index into the two steps, so that the
        // sum need not wait for the flags to load.
        const double total = r.elapsed + (r.unscaled ? unscaledStep : scaledStep);
        // Being short of fastUntil stands for all the conditions UpdateFastPath checked, which is
        // why every change to one of them must leave the fast path. A dead watched object falls
        // through to GotoTotal, which ends the tween.
        if (total < r.fastUntil && (r.watch == nullptr || r.watch->alive)) [[likely]] {
            // Inside the running cycle with nothing else to do: just the value.
            assert(r.alive && r.playing && !r.nested && !r.joining && !r.complete);
            r.elapsed = total;
            const float progress = static_cast<float>(total - r.progressOrigin) * r.progressRate;
            // Caught for each tween, so that a setter that throws ends its own tween and the walk
            // goes on.
            try {
                Apply(r, progress);
            } catch (const std::exception& e) {
                Log::Error(e.what());
                KillNow(index, true);
            } catch (...) {
                Log::Error("unknown error in a tween");
                KillNow(index, true);
            }
            continue;
        }
        if (!r.alive || !r.playing || r.nested || r.joining || r.complete) {
            continue;
        }
        GotoTotal(index, total, false, false);
    }
    _updating = false;
    // Cleared only after the walk, so the new tweens take their first step in the next update.
    for (std::uint32_t index : _joining) {
        At(index).joining = false;
    }
    _joining.clear();
}

// Reads the start value on the first step past the delay rather than at creation, so the tween
// sets out from wherever its target is by then. It runs once: started stays true through rewinds
// and restarts, which go back to these same values.
void TweenWorld::Capture(std::uint32_t index) {
    TweenRecord& r = At(index);
    const TweenDetails& d = Details(index);
    const bool relative = IsRelative(index);
    Transform* t = r.transform;
    switch (r.kind) {
        case TweenKind::Float:
            r.floatFrom = d.getter ? d.getter() : 0.0f;
            // With a start of 5 and an end of 3, a relative tween goes to 8 and an absolute one to
            // 3.
            r.floatTo = relative ? r.floatFrom + d.end[0] : d.end[0];
            return;
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Jump:
        case TweenKind::LocalJump:
        case TweenKind::LocalScale: {
            Vec3 from;
            if (r.kind == TweenKind::Position || r.kind == TweenKind::Jump) {
                from = t->Position();
            } else if (r.kind == TweenKind::LocalScale) {
                from = t->LocalScale();
            } else {
                from = t->LocalPosition();
            }
            FromVec(r.from, from);
            for (int i = 0; i < 3; ++i) {
                r.to[i] = relative ? r.from[i] + d.end[i] : d.end[i];
            }
            return;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const Quat from = r.kind == TweenKind::Rotation ? t->Rotation() : t->LocalRotation();
            FromQuat(r.from, from);
            FromQuat(r.to, relative ? from * ToQuat(d.end) : ToQuat(d.end));
            return;
        }
        case TweenKind::Sequence:
            return;
    }
}

// Puts the tween at an absolute time in seconds, delay included. silentSelf holds back its own
// start, step, update and complete callbacks; silentNested is passed down to the children of a
// sequence. Anything that calls out may kill the tween, so alive is tested again after such calls;
// the references stay usable as long as the caller holds a Scope.
void TweenWorld::GotoTotal(std::uint32_t index, double total, bool silentSelf, bool silentNested) {
    TweenRecord& r = At(index);
    TweenDetails& d = Details(index);
    if (!r.alive) {
        return;
    }
    if (EndIfTargetGone(index)) {
        return;
    }
    const int loops = EffectiveLoops(index);
    const double full = FullDuration(index);
    total = std::clamp(total, 0.0, full);
    try {
        if (total < d.delay) {
            if (r.started) {
                // Rewound into the delay: show the start values.
                if (r.kind == TweenKind::Sequence) {
                    // Going to loop 0 from a later loop rewinds the children first, inside
                    // SequenceGoto.
                    SequenceGoto(index, d.loopIndex, 0, 0.0, true);
                } else {
                    ApplyAt(r, 0.0f);
                }
                d.loopIndex = 0;
                d.completedLoops = 0;
                r.complete = false;
            }
            r.elapsed = total;
            r.LeaveFastPath();  // the cycle it knew is not the one ahead
            return;
        }
        if (!r.started) {
            Capture(index);
            r.started = true;
            if (!silentSelf) {
                // Comes after Capture, so what the callback does to the value does not change the
                // captured start.
                Invoke(index, &TweenCallbacks::onStart);
                if (!r.alive || EndIfTargetGone(index)) {
                    return;  // the start callback killed it or destroyed its target
                }
            }
        }
        const double position = total - d.delay;
        int loop = 0;
        double local = 0.0;
        if (d.duration > 0.0f) {
            const double duration = d.duration;
            // The cap keeps the conversion within the range of int. With duration 2 and three
            // loops, position 6 gives loop 3, which is pulled back to 2; local is then 6 - 4 = 2,
            // the end of the last cycle rather than the beginning of a fourth.
            loop = static_cast<int>(std::min(std::floor(position / duration), 2.0e9));
            if (loops > 0 && loop >= loops) {
                loop = loops - 1;
            }
            local = std::clamp(position - loop * duration, 0.0, duration);
        } else {
            // Without a duration every loop of a finite tween is over at once, and the progress is
            // 1.
            loop = loops > 0 ? loops - 1 : 0;
        }
        double progress = d.duration > 0.0f ? local / d.duration : 1.0;
        // Odd cycles run backwards, so a yoyo tween with two loops finishes on its start value.
        if (d.loopType == LoopType::Yoyo && (loop % 2) == 1) {
            progress = 1.0 - progress;
        }
        const bool reachedEnd = loops > 0 && total >= full;
        if (r.kind == TweenKind::Sequence) {
            // The ease of a sequence bends its timeline as a whole. The clamp below keeps an
            // overshooting ease from asking for a time outside it.
            const EaseKind ease = static_cast<EaseKind>(r.ease);
            const float eased =
                ease == EaseKind::Unset
                    ? static_cast<float>(progress)
                    : Evaluate(ease, static_cast<float>(progress), r.overshoot, r.period);
            const double at = std::clamp(static_cast<double>(eased) * d.duration, 0.0,
                                         static_cast<double>(d.duration));
            // Still needs the old loopIndex to know how many cycles to walk, so the new one is
            // stored afterwards.
            SequenceGoto(index, d.loopIndex, loop, at, silentNested);
            if (!r.alive) {
                return;
            }
        } else {
            ApplyAt(r, static_cast<float>(progress));
            if (!r.alive) {
                return;
            }
        }
        d.loopIndex = loop;
        r.elapsed = total;
        // Reads the loopIndex just stored. It runs before the callbacks, so that one which pauses
        // the tween or changes its target has the last word.
        UpdateFastPath(index);
        const int completed = reachedEnd ? loops : loop;
        // One long step can finish several loops: from 1 completed to 4 runs onStepComplete three
        // times. After a move backwards the difference is negative and none run.
        const int newlyCompleted = completed - d.completedLoops;
        d.completedLoops = completed;
        if (!silentSelf) {
            for (int i = 0; i < newlyCompleted && r.alive; ++i) {
                Invoke(index, &TweenCallbacks::onStepComplete);
            }
            if (r.alive) {
                Invoke(index, &TweenCallbacks::onUpdate);
            }
            if (!r.alive) {
                return;
            }
        }
        if (reachedEnd) {
            if (!r.complete) {
                r.complete = true;
                r.LeaveFastPath();
                if (!silentSelf) {
                    Invoke(index, &TweenCallbacks::onComplete);
                }
                // A nested tween is kept after completing, since its sequence may rewind and play
                // it again.
                if (r.alive && !r.nested && d.autoKill) {
                    KillNow(index, true);
                }
            }
        } else {
            r.complete = false;
        }
    } catch (const std::exception& e) {
        // A getter or setter raised: report it once and stop this tween.
        Log::Error(e.what());
        if (!r.nested) {
            KillNow(index, true);
        }
    } catch (...) {
        Log::Error("unknown error in a tween");
        if (!r.nested) {
            KillNow(index, true);
        }
    }
}

// Works out the stretch in which Update may write the value without going through GotoTotal. An
// onUpdate callback rules it out, because the fast path runs no callbacks; onStepComplete does
// not, as it falls due at the end of the cycle, where the stretch ends.
void TweenWorld::UpdateFastPath(std::uint32_t index) {
    TweenRecord& r = At(index);
    const TweenDetails& d = Details(index);
    r.LeaveFastPath();
    if (!r.alive || !r.playing || r.joining || r.nested || !r.started ||
        r.kind == TweenKind::Sequence || d.duration <= 0.0f || !r.watchCovers ||
        (d.callbacks && d.callbacks->onUpdate)) {
        return;
    }
    // With delay 1, duration 2 and loop 1 of a yoyo, the cycle runs from 3 to 5, the origin is 5
    // and the rate -0.5. At 3.5 that gives (3.5 - 5) * -0.5 = 0.75, the same progress GotoTotal
    // finds.
    const double cycleStart =
        static_cast<double>(d.delay) + static_cast<double>(d.duration) * d.loopIndex;
    r.fastUntil = cycleStart + d.duration;
    const bool backwards = d.loopType == LoopType::Yoyo && (d.loopIndex % 2) == 1;
    r.progressOrigin = backwards ? r.fastUntil : cycleStart;
    r.progressRate = (backwards ? -1.0f : 1.0f) / d.duration;
}

// Plays the timeline on from the cursor through each whole cycle up to toLoop, then to the
// position, so that callbacks in the cycles between are not passed over.
void TweenWorld::SequenceGoto(std::uint32_t index, int fromLoop, int toLoop, double position,
                              bool silent) {
    TweenRecord& r = At(index);
    const TweenDetails& d = Details(index);
    SequenceData& s = *d.sequence;
    const double duration = d.duration;
    // An earlier loop is reached by rewinding and playing forward from loop 0, not by walking the
    // cycles in reverse.
    if (toLoop < fromLoop) {
        Rewind(index);
        fromLoop = 0;
    }
    int loop = fromLoop;
    for (int walked = 0; loop < toLoop && walked < MaxCyclesPerStep; ++walked) {
        const bool backwards = d.loopType == LoopType::Yoyo && (loop % 2) == 1;
        Seek(index, s.cursor, backwards ? 0.0 : duration, silent);
        if (!r.alive) {
            return;
        }
        ++loop;
        // A Restart cycle has to begin at the front again, while a yoyo turns round where the
        // cursor already stands.
        if (d.loopType == LoopType::Restart) {
            Rewind(index);
        }
    }
    Seek(index, s.cursor, position, silent);
}

// Moves the children and fires the callbacks lying between two times of one cycle. Items are taken
// in the order they were added, or the reverse when going back, so that where children share a
// target the earlier one writes last on the way back. If a callback kills the sequence, the walk
// stops and the cursor is not updated.
void TweenWorld::Seek(std::uint32_t index, double from, double to, bool silent) {
    const TweenRecord& r = At(index);
    SequenceData& s = *Details(index).sequence;
    const std::size_t n = s.items.size();
    const bool forward = to >= from;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = forward ? k : n - 1 - k;
        const SequenceItem& item = s.items[i];
        if (item.child == NoTween) {
            // The starting edge is left out and the far edge counts, so a callback at 1 fires in
            // the seek from 0 to 1 and not again in the one from 1 to 2.
            const bool crossed = forward ? (from < item.start && item.start <= to)
                                         : (to <= item.start && item.start < from);
            if (crossed && !silent) {
                InvokeRaw(item.callback);
            }
        } else {
            const TweenRecord& c = At(item.child);
            // A child whose time has not come is left alone; going to it would capture its start
            // value before earlier children have moved the target.
            if (!c.started && to < item.start) {
                continue;
            }
            const double childFull = FullDuration(item.child);
            const double local = std::clamp(to - item.start, 0.0, childFull);
            if (c.started && c.elapsed == local && c.complete == (local >= childFull)) {
                continue;  // already there
            }
            GotoTotal(item.child, local, silent, silent);
        }
        if (!r.alive) {
            return;
        }
    }
    s.cursor = to;
}

// Puts the started children back to their captured start values, last item first, so that the
// earliest child on a shared target has the final say. No callbacks run.
void TweenWorld::Rewind(std::uint32_t index) {
    SequenceData& s = *Details(index).sequence;
    for (std::size_t k = s.items.size(); k-- > 0;) {
        const SequenceItem& item = s.items[k];
        if (item.child == NoTween) {
            continue;
        }
        TweenRecord& c = At(item.child);
        // An unstarted child has captured nothing that could be written back.
        if (!c.started || TargetGone(item.child)) {
            continue;
        }
        if (c.kind == TweenKind::Sequence) {
            Rewind(item.child);
        } else {
            try {
                ApplyAt(c, 0.0f);
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
        TweenDetails& cd = Details(item.child);
        c.elapsed = 0.0;
        cd.loopIndex = 0;
        cd.completedLoops = 0;
        c.complete = false;
    }
    // Item starts are at least 0, so a cursor at -1 lets the next seek cross a callback placed at
    // 0 exactly.
    s.cursor = -1.0;
}

// Jumps without the step callbacks of the tween or its children. A started sequence is rewound
// first, so the jump plays forward from the front. Landing on the end still completes the tween,
// and with autoKill kills it, which does run onKill.
void TweenWorld::Goto(std::uint32_t index, double total) {
    Scope scope(*this);
    TweenRecord& r = At(index);
    TweenDetails& d = Details(index);
    if (r.kind == TweenKind::Sequence && r.started) {
        Rewind(index);
        d.loopIndex = 0;
        d.completedLoops = 0;
        r.elapsed = 0.0;
    }
    r.complete = false;
    GotoTotal(index, total, true, true);
}

// Writes the start value back and plays again from the beginning, delay included. The started flag
// stays set, so the first captured values are used again and onStart does not run a second time.
void TweenWorld::Restart(std::uint32_t index) {
    Scope scope(*this);
    TweenRecord& r = At(index);
    TweenDetails& d = Details(index);
    if (r.started) {
        if (r.kind == TweenKind::Sequence) {
            Rewind(index);
        } else if (!TargetGone(index)) {
            try {
                ApplyAt(r, 0.0f);
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
    }
    r.elapsed = 0.0;
    d.loopIndex = 0;
    d.completedLoops = 0;
    r.complete = false;
    r.playing = true;
    // The old fast path belongs to the cycle that was running; a time near zero would pass its
    // test and give a progress outside that cycle.
    r.LeaveFastPath();
}

// An endless tween has no end to go to and is left as it is. The flag governs the children's
// callbacks only; the tween's own run either way.
void TweenWorld::Complete(std::uint32_t index, bool withCallbacks) {
    Scope scope(*this);
    if (At(index).complete || EffectiveLoops(index) < 0) {
        return;
    }
    GotoTotal(index, FullDuration(index), false, !withCallbacks);
}

void TweenWorld::Kill(std::uint32_t index, bool complete) {
    Scope scope(*this);
    if (complete) {
        Complete(index, false);
    }
    // Completing may already have killed the tween through autoKill; the test keeps onKill from
    // running twice.
    if (At(index).alive) {
        KillNow(index, true);
    }
}

// Marks the record dead before anything is called, so a second kill from inside onKill returns at
// once. The new generation makes existing handles stale, even for onKill itself. Children die with
// their sequence, without their own onKill.
void TweenWorld::KillNow(std::uint32_t index, bool runOnKill) {
    TweenRecord& r = At(index);
    TweenDetails& d = Details(index);
    if (!r.alive) {
        return;
    }
    r.alive = false;
    r.playing = false;
    r.LeaveFastPath();
    SetTopLevel(index, false);
    ++d.generation;
    _dead.push_back(index);
    if (d.sequence) {
        for (const SequenceItem& item : d.sequence->items) {
            if (item.child != NoTween) {
                KillNow(item.child, false);
            }
        }
    }
    if (runOnKill) {
        Invoke(index, &TweenCallbacks::onKill);
    }
}

void TweenWorld::Reclaim() {
    // Clearing a record may destroy captures whose destructors call back in;
    // take the list first, and the details' contents out before they go.
    auto dead = std::move(_dead);
    // The two lists take turns, so their storage is kept from one reclaim to the next.
    _dead = std::move(_deadSpare);
    _dead.clear();
    for (std::uint32_t index : dead) {
        TweenRecord& r = At(index);
        TweenDetails& d = Details(index);
        const std::uint32_t generation = d.generation;
        TweenDetails oldDetails = std::move(d);
        r = TweenRecord{};
        d = TweenDetails{};
        d.generation = generation;
        // From here the slot can be handed out again, even by a destructor that runs when the old
        // details go at the end of this pass, so the resets must come first.
        _free.push_back(index);
        if (std::unique_ptr<SequenceData> sequence = std::move(oldDetails.sequence)) {
            // Emptied first, as destroying it would have: its callbacks go now.
            sequence->items.clear();
            *sequence = SequenceData{std::move(sequence->items)};
            _spareSequences.push_back(std::move(sequence));
        }
    }
    dead.clear();
    _deadSpare = std::move(dead);
}

// A NaN start means together with the child added before, a negative one means at the current end,
// and any other is a time on the timeline. Appending 2 seconds, joining 3 with NaN and appending
// again gives starts 0, 0 and 3. A refused child leaves both tweens unchanged.
bool TweenWorld::AddChild(std::uint32_t sequence, std::uint32_t child, double start) {
    TweenRecord& s = At(sequence);
    TweenRecord& c = At(child);
    if (sequence == child) {
        Log::Warning("Tweens: a sequence cannot contain itself. Ignoring.");
        return false;
    }
    if (s.started || s.elapsed > 0.0) {
        Log::Warning("Tweens: a sequence cannot change once it has started. Ignoring.");
        return false;
    }
    if (c.nested) {
        Log::Warning("Tweens: the tween is already in a sequence. Ignoring.");
        return false;
    }
    if (c.started || c.elapsed > 0.0) {
        Log::Warning("Tweens: a tween that has started cannot join a sequence. Ignoring.");
        return false;
    }
    // Walks up the parents, since a loop among them would leave IsRelative and the seeks without
    // an end.
    for (std::uint32_t p = Details(sequence).parent; p != NoTween; p = Details(p).parent) {
        if (p == child) {
            Log::Warning("Tweens: a sequence cannot contain its own parent. Ignoring.");
            return false;
        }
    }
    // Has to be set before FullDuration is asked below: an endless child then counts as one loop
    // and the sequence stays finite.
    c.nested = true;
    c.playing = false;
    c.LeaveFastPath();
    // Out of the top-level bits, the child is no longer visited by Update and moves only with its
    // sequence.
    SetTopLevel(child, false);
    Details(child).parent = sequence;
    TweenDetails& sd = Details(sequence);
    SequenceData& data = *sd.sequence;
    double at = start;
    if (std::isnan(start)) {
        at = data.lastStart;
    } else if (start < 0.0) {
        at = sd.duration;
    }
    data.items.push_back({child, at, {}});
    data.lastStart = at;
    sd.duration = static_cast<float>(std::max<double>(sd.duration, at + FullDuration(child)));
    return true;
}

// A negative start means the current end. lastStart is not touched, so a child joined afterwards
// still lines up with the last child, not with this callback.
bool TweenWorld::AddCallback(std::uint32_t sequence, std::function<void()> callback, double start) {
    TweenRecord& s = At(sequence);
    if (s.started || s.elapsed > 0.0) {
        Log::Warning("Tweens: a sequence cannot change once it has started. Ignoring.");
        return false;
    }
    TweenDetails& sd = Details(sequence);
    const double at = start < 0.0 ? sd.duration : start;
    sd.sequence->items.push_back({NoTween, at, std::move(callback)});
    // A callback placed past the end stretches the timeline, or the cursor would not get to it.
    sd.duration = static_cast<float>(std::max<double>(sd.duration, at));
    return true;
}

// Adds no item; it only moves the end, so that with 2 seconds so far and an interval of 0.5 the
// next appended child starts at 2.5.
bool TweenWorld::AddInterval(std::uint32_t sequence, double seconds) {
    TweenRecord& s = At(sequence);
    if (s.started || s.elapsed > 0.0) {
        Log::Warning("Tweens: a sequence cannot change once it has started. Ignoring.");
        return false;
    }
    TweenDetails& sd = Details(sequence);
    sd.duration = static_cast<float>(sd.duration + std::max(seconds, 0.0));
    return true;
}

// Goes over the top-level tweens only, as children die with their sequence, and returns how many
// it went over. Tweens appended by callbacks meanwhile lie beyond the count and survive.
int TweenWorld::KillAll(bool complete) {
    Scope scope(*this);
    int n = 0;
    const std::uint32_t count = _count;
    for (std::uint32_t i = NextTopLevel(0, count); i < count; i = NextTopLevel(i + 1, count)) {
        Kill(i, complete);
        ++n;
    }
    return n;
}

// Counts the top-level bits, so paused tweens are included and the children of sequences are not.
int TweenWorld::ActiveCount() {
    int n = 0;
    for (const std::uint64_t word : _topLevel) {
        n += std::popcount(word);
    }
    return n;
}

}  // namespace Engine::detail
