#pragma once
// Engine-internal: the tweens of one runtime. Records live in fixed-size
// chunks, so they never move while callbacks run; a killed record is only
// cleared and reused once no call of the world is on the stack. Handles name
// a record by index and generation.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/tweening/ease.hpp"
#include "engine/tweening/loop_type.hpp"
#include "engine/tweening/sequence.hpp"
#include "engine/tweening/tween.hpp"

namespace Engine::detail {

enum class TweenKind : std::uint8_t {
    Float,
    Position,
    LocalPosition,
    Jump,
    LocalJump,
    Rotation,
    LocalRotation,
    LocalScale,
    Sequence,
};

inline constexpr std::uint32_t NoTween = 0xFFFFFFFFu;

struct TweenCallbacks {
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
};

struct SequenceItem {
    std::uint32_t child = NoTween;  // NoTween: a callback
    double start = 0.0;
    std::function<void()> callback;
};

struct SequenceData {
    std::vector<SequenceItem> items;
    double lastStart = 0.0;  // where Join places a tween
    double cursor = -1.0;    // timeline position last applied; -1 before the start
};

// Hot fields first: the frame update of a plain tween reads only the first
// cache lines.
struct TweenRecord {
    std::uint32_t generation = 0;
    TweenKind kind = TweenKind::Float;
    bool inUse = false;
    bool alive = false;
    bool playing = false;
    bool started = false;
    bool complete = false;
    bool nested = false;
    bool joining = false;  // made during the update; joins at the next one
    bool autoKill = true;
    bool relative = false;
    bool unscaled = false;
    bool snapping = false;
    EaseKind ease = EaseKind::Unset;
    LoopType loopType = LoopType::Restart;
    std::int8_t axis = -1;  // -1 every axis, else the one axis tweened
    int loops = 1;
    int completedLoops = 0;
    int loopIndex = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    float overshoot = EaseDefaultParameter;
    float period = EaseDefaultParameter;
    double elapsed = 0.0;  // delay included
    // The running cycle, for the per-frame fast path: while `elapsed` stays
    // below `cycleEnd`, progress is (elapsed - cycleStart) * inverseDuration.
    double cycleStart = 0.0;
    double cycleEnd = -1.0;
    float inverseDuration = 0.0f;
    bool fastPath = false;  // started, plain, nothing to call each frame
    float from[4] = {};
    float to[4] = {};
    std::function<void(float)> setter;
    Ref<Object> target;
    Ref<Transform> transform;
    std::unique_ptr<TweenCallbacks> callbacks;
    float end[4] = {};  // as given: an offset when relative
    float jumpPower = 0.0f;
    int jumps = 0;
    std::uint32_t parent = NoTween;
    std::function<float()> getter;
    std::unique_ptr<SequenceData> sequence;
};

class TweenWorld : public std::enable_shared_from_this<TweenWorld> {
public:
    TweenWorld();
    ~TweenWorld();

    static TweenWorld& Current();

    std::uint32_t Create(TweenKind kind, float duration);
    // The live record of a handle, or null.
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    TweenRecord& At(std::uint32_t index) {
        return _chunks[index >> ChunkBits]->records[index & ChunkMask];
    }
    Tween HandleOf(std::uint32_t index);
    Sequence SequenceOf(std::uint32_t index);

    void Update(float delta, float unscaledDelta);

    void Goto(std::uint32_t index, double total);
    void Restart(std::uint32_t index);
    void Complete(std::uint32_t index, bool withCallbacks);
    void Kill(std::uint32_t index, bool complete);
    // Adds `child` to the sequence at `start` (a negative start: append; NaN: join).
    bool AddChild(std::uint32_t sequence, std::uint32_t child, double start);
    bool AddCallback(std::uint32_t sequence, std::function<void()> callback, double start);
    bool AddInterval(std::uint32_t sequence, double seconds);

    // Applies `fn(index)` to every live top-level record with this target.
    template <class F>
    int ForTarget(const Object* target, F&& fn);
    int ActiveCount();
    int KillAll(bool complete);
    double FullDuration(const TweenRecord& r) const;
    int EffectiveLoops(const TweenRecord& r) const;

    // Counts calls into the world; records are reclaimed at depth 0.
    struct Scope {
        explicit Scope(TweenWorld& w) : world(w) { ++world._depth; }
        ~Scope();
        TweenWorld& world;
    };

private:
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
    static constexpr std::uint32_t ChunkMask = ChunkSize - 1;
    struct Chunk {
        std::array<TweenRecord, ChunkSize> records;
    };

    void GotoTotal(std::uint32_t index, double total, bool silentSelf, bool silentNested);
    void UpdateFastPath(TweenRecord& r);
    void Apply(TweenRecord& r, float progress);
    void Capture(TweenRecord& r);
    void SequenceGoto(std::uint32_t index, int fromLoop, int toLoop, double position, bool silent);
    void Seek(std::uint32_t index, double from, double to, bool silent);
    void Rewind(std::uint32_t index);
    void KillNow(std::uint32_t index, bool runOnKill);
    void Reclaim();
    bool IsRelative(const TweenRecord& r);
    bool TargetGone(const TweenRecord& r) const;
    void Invoke(TweenRecord& r, std::function<void()> TweenCallbacks::*which);
    void InvokeRaw(const std::function<void()>& fn);

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::uint32_t _count = 0;  // high-water mark of used indices
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _dead;     // killed, waiting for depth 0
    std::vector<std::uint32_t> _joining;  // made during the update
    int _depth = 0;
    bool _updating = false;
};

template <class F>
int TweenWorld::ForTarget(const Object* target, F&& fn) {
    if (target == nullptr) {
        return 0;
    }
    Scope scope(*this);
    int n = 0;
    const std::uint32_t count = _count;
    for (std::uint32_t i = 0; i < count; ++i) {
        TweenRecord& r = At(i);
        if (!r.alive || r.nested) {
            continue;
        }
        if (r.target.Get() == target || (r.transform.Get() != nullptr &&
                                         static_cast<const Object*>(r.transform.Get()) == target)) {
            fn(i);
            ++n;
        }
    }
    return n;
}

}  // namespace Engine::detail
