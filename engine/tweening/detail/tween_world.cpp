#include "engine/tweening/detail/tween_world.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/lifecycle.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"

namespace Engine::detail {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// A sequence that loops forever and is handed a huge step walks at most this
// many cycles in one update.
constexpr int MaxCyclesPerStep = 1000;

struct TweenService {
    std::shared_ptr<TweenWorld> world = std::make_shared<TweenWorld>();
};

void UpdateTweens(TweenService& service) {
    service.world->Update(Time::Delta(), Time::UnscaledDelta());
}

[[maybe_unused]] const bool registered =
    RegisterServiceSystem<&UpdateTweens>(FramePhase::Tweens, 0, "tweens");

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
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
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

}  // namespace

TweenWorld::TweenWorld() = default;
TweenWorld::~TweenWorld() = default;

TweenWorld& TweenWorld::Current() {
    return *Runtime::Current().Service<TweenService>().world;
}

TweenWorld::Scope::~Scope() {
    if (--world._depth == 0 && !world._dead.empty()) {
        world.Reclaim();
    }
}

std::uint32_t TweenWorld::Create(TweenKind kind, float duration) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if ((_count >> ChunkBits) >= _chunks.size()) {
            _chunks.push_back(std::make_unique<Chunk>());
        }
        index = _count++;
    }
    TweenRecord& r = At(index);
    const std::uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.kind = kind;
    r.inUse = true;
    r.alive = true;
    r.playing = true;
    r.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    if (kind == TweenKind::Sequence) {
        r.sequence = std::make_unique<SequenceData>();
    }
    if (_updating) {
        r.joining = true;
        _joining.push_back(index);
    }
    return index;
}

TweenRecord* TweenWorld::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _count) {
        return nullptr;
    }
    TweenRecord& r = At(index);
    return (r.alive && r.generation == generation) ? &r : nullptr;
}

Tween TweenWorld::HandleOf(std::uint32_t index) {
    return Tween(weak_from_this(), index, At(index).generation);
}

Sequence TweenWorld::SequenceOf(std::uint32_t index) {
    return Sequence(weak_from_this(), index, At(index).generation);
}

int TweenWorld::EffectiveLoops(const TweenRecord& r) const {
    if (r.loops < 0) {
        return r.nested ? 1 : -1;
    }
    return std::max(r.loops, 1);
}

double TweenWorld::FullDuration(const TweenRecord& r) const {
    const int loops = EffectiveLoops(r);
    if (loops < 0) {
        return Infinity;
    }
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * loops;
}

bool TweenWorld::TargetGone(const TweenRecord& r) const {
    return (r.target.WasSet() && r.target.Get() == nullptr) ||
           (r.transform.WasSet() && r.transform.Get() == nullptr);
}

bool TweenWorld::IsRelative(const TweenRecord& r) {
    for (const TweenRecord* p = &r;; p = &At(p->parent)) {
        if (p->relative) {
            return true;
        }
        if (p->parent == NoTween) {
            return false;
        }
    }
}

void TweenWorld::InvokeRaw(const std::function<void()>& fn) {
    if (fn) {
        Scope scope(*this);
        Lifecycle::Guarded(fn);
    }
}

void TweenWorld::Invoke(TweenRecord& r, std::function<void()> TweenCallbacks::*which) {
    if (r.callbacks && r.callbacks.get()->*which) {
        InvokeRaw(r.callbacks.get()->*which);
    }
}

void TweenWorld::Update(float delta, float unscaledDelta) {
    Scope scope(*this);
    _updating = true;
    const std::uint32_t count = _count;
    for (std::uint32_t c = 0; c * ChunkSize < count; ++c) {
        Chunk& chunk = *_chunks[c];
        const std::uint32_t n = std::min(ChunkSize, count - c * ChunkSize);
        for (std::uint32_t j = 0; j < n; ++j) {
            TweenRecord& r = chunk.records[j];
            if (!r.alive || !r.playing || r.nested || r.joining || r.complete) {
                continue;
            }
            const double total = r.elapsed + (r.unscaled ? unscaledDelta : delta);
            if (r.fastPath && total < r.cycleEnd && !TargetGone(r)) {
                // Inside the running cycle with nothing else to do: just the value.
                r.elapsed = total;
                float progress = static_cast<float>((total - r.cycleStart) * r.inverseDuration);
                if (r.loopType == LoopType::Yoyo && (r.loopIndex % 2) == 1) {
                    progress = 1.0f - progress;
                }
                try {
                    Apply(r, progress);
                } catch (const std::exception& e) {
                    Log::Error(e.what());
                    KillNow(c * ChunkSize + j, true);
                } catch (...) {
                    Log::Error("unknown error in a tween");
                    KillNow(c * ChunkSize + j, true);
                }
                continue;
            }
            GotoTotal(c * ChunkSize + j, total, false, false);
        }
    }
    _updating = false;
    for (std::uint32_t index : _joining) {
        At(index).joining = false;
    }
    _joining.clear();
}

void TweenWorld::Capture(TweenRecord& r) {
    const bool relative = IsRelative(r);
    Transform* t = r.transform.Get();
    switch (r.kind) {
        case TweenKind::Float:
            r.from[0] = r.getter ? r.getter() : 0.0f;
            r.to[0] = relative ? r.from[0] + r.end[0] : r.end[0];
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
                r.to[i] = relative ? r.from[i] + r.end[i] : r.end[i];
            }
            return;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            const Quat from = r.kind == TweenKind::Rotation ? t->Rotation() : t->LocalRotation();
            FromQuat(r.from, from);
            FromQuat(r.to, relative ? from * ToQuat(r.end) : ToQuat(r.end));
            return;
        }
        case TweenKind::Sequence:
            return;
    }
}

void TweenWorld::Apply(TweenRecord& r, float progress) {
    const float e = Evaluate(r.ease, progress, r.overshoot, r.period);
    switch (r.kind) {
        case TweenKind::Float:
            r.setter(Snap(r.from[0] + (r.to[0] - r.from[0]) * e, r.snapping));
            return;
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale: {
            Transform& t = *r.transform.Get();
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
            Transform& t = *r.transform.Get();
            Vec3 v = Lerp(ToVec(r.from), ToVec(r.to), e);
            if (r.jumps > 0 && progress > 0.0f && progress < 1.0f) {
                const float x = progress * static_cast<float>(r.jumps);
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
            Transform& t = *r.transform.Get();
            const Quat q = SlerpUnclamped(ToQuat(r.from), ToQuat(r.to), e);
            if (r.kind == TweenKind::Rotation) {
                t.SetRotation(q);
            } else {
                t.SetLocalRotation(q);
            }
            return;
        }
        case TweenKind::Sequence:
            return;
    }
}

void TweenWorld::GotoTotal(std::uint32_t index, double total, bool silentSelf, bool silentNested) {
    TweenRecord& r = At(index);
    if (!r.alive) {
        return;
    }
    if (TargetGone(r)) {
        // Never touch a destroyed target: a top-level tween ends, a nested
        // one is left out while its sequence goes on.
        if (!r.nested) {
            KillNow(index, true);
        }
        return;
    }
    const int loops = EffectiveLoops(r);
    const double full = FullDuration(r);
    total = std::clamp(total, 0.0, full);
    try {
        if (total < r.delay) {
            if (r.started) {
                // Rewound into the delay: show the start values.
                if (r.kind == TweenKind::Sequence) {
                    SequenceGoto(index, r.loopIndex, 0, 0.0, true);
                } else {
                    Apply(r, 0.0f);
                }
                r.loopIndex = 0;
                r.completedLoops = 0;
                r.complete = false;
            }
            r.elapsed = total;
            return;
        }
        if (!r.started) {
            Capture(r);
            r.started = true;
            if (!silentSelf) {
                Invoke(r, &TweenCallbacks::onStart);
                if (!r.alive) {
                    return;
                }
            }
        }
        const double position = total - r.delay;
        int loop = 0;
        double local = 0.0;
        if (r.duration > 0.0f) {
            const double d = r.duration;
            loop = static_cast<int>(std::min(std::floor(position / d), 2.0e9));
            if (loops > 0 && loop >= loops) {
                loop = loops - 1;
            }
            local = std::clamp(position - loop * d, 0.0, d);
        } else {
            loop = loops > 0 ? loops - 1 : 0;
        }
        double progress = r.duration > 0.0f ? local / r.duration : 1.0;
        if (r.loopType == LoopType::Yoyo && (loop % 2) == 1) {
            progress = 1.0 - progress;
        }
        const bool reachedEnd = loops > 0 && total >= full;
        if (r.kind == TweenKind::Sequence) {
            const float eased =
                r.ease == EaseKind::Unset
                    ? static_cast<float>(progress)
                    : Evaluate(r.ease, static_cast<float>(progress), r.overshoot, r.period);
            const double at = std::clamp(static_cast<double>(eased) * r.duration, 0.0,
                                         static_cast<double>(r.duration));
            SequenceGoto(index, r.loopIndex, loop, at, silentNested);
            if (!r.alive) {
                return;
            }
        } else {
            Apply(r, static_cast<float>(progress));
            if (!r.alive) {
                return;
            }
        }
        r.loopIndex = loop;
        r.elapsed = total;
        UpdateFastPath(r);
        const int completed = reachedEnd ? loops : loop;
        const int newlyCompleted = completed - r.completedLoops;
        r.completedLoops = completed;
        if (!silentSelf) {
            for (int i = 0; i < newlyCompleted && r.alive; ++i) {
                Invoke(r, &TweenCallbacks::onStepComplete);
            }
            if (r.alive) {
                Invoke(r, &TweenCallbacks::onUpdate);
            }
            if (!r.alive) {
                return;
            }
        }
        if (reachedEnd) {
            if (!r.complete) {
                r.complete = true;
                if (!silentSelf) {
                    Invoke(r, &TweenCallbacks::onComplete);
                }
                if (r.alive && !r.nested && r.autoKill) {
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

void TweenWorld::UpdateFastPath(TweenRecord& r) {
    r.fastPath = r.started && !r.nested && r.kind != TweenKind::Sequence && r.duration > 0.0f &&
                 !(r.callbacks && r.callbacks->onUpdate);
    if (r.fastPath) {
        r.cycleStart = static_cast<double>(r.delay) + static_cast<double>(r.duration) * r.loopIndex;
        r.cycleEnd = r.cycleStart + r.duration;
        r.inverseDuration = 1.0f / r.duration;
    }
}

void TweenWorld::SequenceGoto(std::uint32_t index, int fromLoop, int toLoop, double position,
                              bool silent) {
    TweenRecord& r = At(index);
    SequenceData& s = *r.sequence;
    const double d = r.duration;
    if (toLoop < fromLoop) {
        Rewind(index);
        fromLoop = 0;
    }
    int loop = fromLoop;
    for (int walked = 0; loop < toLoop && walked < MaxCyclesPerStep; ++walked) {
        const bool backwards = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
        Seek(index, s.cursor, backwards ? 0.0 : d, silent);
        if (!r.alive) {
            return;
        }
        ++loop;
        if (r.loopType == LoopType::Restart) {
            Rewind(index);
        }
    }
    Seek(index, s.cursor, position, silent);
}

void TweenWorld::Seek(std::uint32_t index, double from, double to, bool silent) {
    TweenRecord& r = At(index);
    SequenceData& s = *r.sequence;
    const std::size_t n = s.items.size();
    const bool forward = to >= from;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = forward ? k : n - 1 - k;
        const SequenceItem& item = s.items[i];
        if (item.child == NoTween) {
            const bool crossed = forward ? (from < item.start && item.start <= to)
                                         : (to <= item.start && item.start < from);
            if (crossed && !silent) {
                InvokeRaw(item.callback);
            }
        } else {
            TweenRecord& c = At(item.child);
            if (!c.started && to < item.start) {
                continue;
            }
            const double local = std::clamp(to - item.start, 0.0, FullDuration(c));
            if (c.started && c.elapsed == local && c.complete == (local >= FullDuration(c))) {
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

void TweenWorld::Rewind(std::uint32_t index) {
    TweenRecord& r = At(index);
    SequenceData& s = *r.sequence;
    for (std::size_t k = s.items.size(); k-- > 0;) {
        const SequenceItem& item = s.items[k];
        if (item.child == NoTween) {
            continue;
        }
        TweenRecord& c = At(item.child);
        if (!c.started || TargetGone(c)) {
            continue;
        }
        if (c.kind == TweenKind::Sequence) {
            Rewind(item.child);
        } else {
            try {
                Apply(c, 0.0f);
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
        c.elapsed = 0.0;
        c.loopIndex = 0;
        c.completedLoops = 0;
        c.complete = false;
    }
    s.cursor = -1.0;
}

void TweenWorld::Goto(std::uint32_t index, double total) {
    Scope scope(*this);
    TweenRecord& r = At(index);
    if (r.kind == TweenKind::Sequence && r.started) {
        Rewind(index);
        r.loopIndex = 0;
        r.completedLoops = 0;
        r.elapsed = 0.0;
    }
    r.complete = false;
    GotoTotal(index, total, true, true);
}

void TweenWorld::Restart(std::uint32_t index) {
    Scope scope(*this);
    TweenRecord& r = At(index);
    if (r.started) {
        if (r.kind == TweenKind::Sequence) {
            Rewind(index);
        } else if (!TargetGone(r)) {
            try {
                Apply(r, 0.0f);
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
    }
    r.elapsed = 0.0;
    r.loopIndex = 0;
    r.completedLoops = 0;
    r.complete = false;
    r.playing = true;
    r.fastPath = false;
}

void TweenWorld::Complete(std::uint32_t index, bool withCallbacks) {
    Scope scope(*this);
    TweenRecord& r = At(index);
    if (r.complete || EffectiveLoops(r) < 0) {
        return;
    }
    GotoTotal(index, FullDuration(r), false, !withCallbacks);
}

void TweenWorld::Kill(std::uint32_t index, bool complete) {
    Scope scope(*this);
    TweenRecord& r = At(index);
    if (complete) {
        Complete(index, false);
    }
    if (r.alive) {
        KillNow(index, true);
    }
}

void TweenWorld::KillNow(std::uint32_t index, bool runOnKill) {
    TweenRecord& r = At(index);
    if (!r.alive) {
        return;
    }
    r.alive = false;
    r.playing = false;
    ++r.generation;
    _dead.push_back(index);
    if (r.sequence) {
        for (const SequenceItem& item : r.sequence->items) {
            if (item.child != NoTween) {
                KillNow(item.child, false);
            }
        }
    }
    if (runOnKill) {
        Invoke(r, &TweenCallbacks::onKill);
    }
}

void TweenWorld::Reclaim() {
    // Clearing a record may destroy captures whose destructors call back in;
    // take the list first.
    auto dead = std::move(_dead);
    _dead.clear();
    for (std::uint32_t index : dead) {
        TweenRecord& r = At(index);
        const std::uint32_t generation = r.generation;
        TweenRecord old = std::move(r);
        r = TweenRecord{};
        r.generation = generation;
        _free.push_back(index);
    }
}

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
    for (std::uint32_t p = s.parent; p != NoTween; p = At(p).parent) {
        if (p == child) {
            Log::Warning("Tweens: a sequence cannot contain its own parent. Ignoring.");
            return false;
        }
    }
    c.nested = true;
    c.parent = sequence;
    c.playing = false;
    SequenceData& data = *s.sequence;
    double at = start;
    if (std::isnan(start)) {
        at = data.lastStart;
    } else if (start < 0.0) {
        at = s.duration;
    }
    data.items.push_back({child, at, {}});
    data.lastStart = at;
    s.duration = static_cast<float>(std::max<double>(s.duration, at + FullDuration(c)));
    return true;
}

bool TweenWorld::AddCallback(std::uint32_t sequence, std::function<void()> callback, double start) {
    TweenRecord& s = At(sequence);
    if (s.started || s.elapsed > 0.0) {
        Log::Warning("Tweens: a sequence cannot change once it has started. Ignoring.");
        return false;
    }
    const double at = start < 0.0 ? s.duration : start;
    s.sequence->items.push_back({NoTween, at, std::move(callback)});
    s.duration = static_cast<float>(std::max<double>(s.duration, at));
    return true;
}

bool TweenWorld::AddInterval(std::uint32_t sequence, double seconds) {
    TweenRecord& s = At(sequence);
    if (s.started || s.elapsed > 0.0) {
        Log::Warning("Tweens: a sequence cannot change once it has started. Ignoring.");
        return false;
    }
    s.duration = static_cast<float>(s.duration + std::max(seconds, 0.0));
    return true;
}

int TweenWorld::KillAll(bool complete) {
    Scope scope(*this);
    int n = 0;
    const std::uint32_t count = _count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const TweenRecord& r = At(i);
        if (r.alive && !r.nested) {
            Kill(i, complete);
            ++n;
        }
    }
    return n;
}

int TweenWorld::ActiveCount() {
    int n = 0;
    for (std::uint32_t i = 0; i < _count; ++i) {
        const TweenRecord& r = At(i);
        n += (r.alive && !r.nested) ? 1 : 0;
    }
    return n;
}

}  // namespace Engine::detail
