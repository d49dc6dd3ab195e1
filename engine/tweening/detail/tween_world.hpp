#pragma once
// Engine-internal: the tweens of one runtime. A tween has two records at the
// same index: a TweenRecord with what the frame update of a running tween
// reads, in two cache lines, and its TweenDetails with everything else. Both
// live in fixed-size chunks, so they never move while callbacks run; a killed
// tween's records are only cleared and reused once no call of the world is on
// the stack. Handles name a tween by index and generation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/tweening/ease.hpp"
#include "engine/tweening/float_setter.hpp"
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

// What the frame update reads. A started plain tween inside its running
// cycle takes the fast path: while `elapsed` stays below `fastUntil` (the
// cycle's end), its progress is (elapsed - progressOrigin) * progressRate:
// from the cycle's start forwards, or from its end backwards (yoyo).
// Whatever may take a tween off the fast path (killing, pausing, nesting,
// completing it, a new callback or target) sets fastUntil to -infinity, and
// the full update that follows decides again.
// The first cache line holds all that the fast path of a float tween with
// the default ease reads; transform tweens and other eases read the second.
struct alignas(64) TweenRecord {
    double elapsed = 0.0;  // delay included
    double fastUntil = -std::numeric_limits<double>::infinity();
    double progressOrigin = 0.0;
    float progressRate = 0.0f;
    TweenKind kind = TweenKind::Float;
    std::uint8_t ease = 0;      // an EaseKind; see TweenWorld::SetEase
    bool unscaled : 1 = false;  // first, for the one bit the update picks its step by
    std::int8_t axis : 3 = -1;  // -1 every axis, else the one axis tweened
    bool alive : 1 = false;
    bool playing : 1 = false;
    bool started : 1 = false;
    bool complete : 1 = false;
    bool nested : 1 = false;
    bool joining : 1 = false;  // made during the update; joins at the next one
    bool snapping : 1 = false;
    // `watch` stands for every object the tween depends on (its target and
    // its transform), so the fast path checks nothing else; null when it
    // depends on none.
    bool watchCovers : 1 = true;
    const Liveness* watch = nullptr;
    // A float tween's value and where it goes; the details own the setter.
    float floatFrom = 0.0f;
    float floatTo = 0.0f;
    SetterCall setter;

    // Written by transform tweens; the details keep the Ref that says whether
    // it is still there.
    Transform* transform = nullptr;
    float from[4] = {};
    float to[4] = {};
    float overshoot = EaseDefaultParameter;
    float period = EaseDefaultParameter;
    float jumpPower = 0.0f;
    float jumps = 0.0f;

    void LeaveFastPath() { fastUntil = -std::numeric_limits<double>::infinity(); }
};
static_assert(sizeof(TweenRecord) <= 128, "the frame update reads at most two cache lines");
static_assert(offsetof(TweenRecord, setter) + sizeof(SetterCall) <= 64,
              "a float tween's fast path reads one cache line");

// Settings, callbacks and structure, read when a tween starts, changes cycle
// or ends.
struct TweenDetails {
    std::uint32_t generation = 0;
    std::uint32_t parent = NoTween;
    float duration = 0.0f;  // one cycle
    float delay = 0.0f;
    int loops = 1;
    int completedLoops = 0;
    int loopIndex = 0;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool relative = false;
    float end[4] = {};  // as given: an offset when relative
    std::function<float()> getter;
    FloatSetter::Function setter;  // called through TweenRecord::setter
    Ref<Object> target;
    Ref<Transform> transform;
    std::unique_ptr<TweenCallbacks> callbacks;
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
    TweenDetails& Details(std::uint32_t index) {
        return _chunks[index >> ChunkBits]->details[index & ChunkMask];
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
    // The transform a tween writes and the object it belongs to.
    void SetTransform(std::uint32_t index, Transform& transform);
    void SetTarget(std::uint32_t index, Ref<Object> target);
    // Unknown values take the default curve; a plain tween's Unset is OutQuad.
    void SetEase(std::uint32_t index, EaseKind ease, float overshoot, float period);
    void SetPlaying(std::uint32_t index, bool playing);

    // Applies `fn(index)` to every live top-level record with this target.
    template <class F>
    int ForTarget(const Object* target, F&& fn);
    int ActiveCount();
    int KillAll(bool complete);
    double FullDuration(std::uint32_t index);
    int EffectiveLoops(std::uint32_t index);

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
        std::array<TweenDetails, ChunkSize> details;
    };

    void GotoTotal(std::uint32_t index, double total, bool silentSelf, bool silentNested);
    void UpdateFastPath(std::uint32_t index);
    void Watch(std::uint32_t index);
    void Capture(std::uint32_t index);
    void SequenceGoto(std::uint32_t index, int fromLoop, int toLoop, double position, bool silent);
    void Seek(std::uint32_t index, double from, double to, bool silent);
    void Rewind(std::uint32_t index);
    void KillNow(std::uint32_t index, bool runOnKill);
    void Reclaim();
    bool IsRelative(std::uint32_t index);
    bool TargetGone(std::uint32_t index);
    // True when the target is gone; a top-level tween is then killed.
    bool EndIfTargetGone(std::uint32_t index);
    void Invoke(std::uint32_t index, std::function<void()> TweenCallbacks::*which);
    void InvokeRaw(const std::function<void()>& fn);

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::uint32_t _count = 0;  // high-water mark of used indices
    // A bit by index: alive and not nested, the records the frame update
    // walks; written wherever either changes (Create, KillNow, AddChild).
    // Bits, so that the update steps over a word of dead or nested records
    // at a time: a few tweens run among many used slots.
    std::vector<std::uint64_t> _topLevel;
    void SetTopLevel(std::uint32_t index, bool value) {
        const std::uint64_t bit = std::uint64_t{1} << (index & 63u);
        std::uint64_t& word = _topLevel[index >> 6];
        word = value ? (word | bit) : (word & ~bit);
    }
    // The first top-level index at or after `from`, or `end` when none is
    // below `end`.
    std::uint32_t NextTopLevel(std::uint32_t from, std::uint32_t end) const;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _dead;  // killed, waiting for depth 0
    // An empty list that keeps its room: Reclaim trades it for `_dead`, so
    // that killing tweens in a steady game allocates nothing.
    std::vector<std::uint32_t> _deadSpare;
    // Reclaimed sequences' data, emptied, for the next sequence made.
    std::vector<std::unique_ptr<SequenceData>> _spareSequences;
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
    for (std::uint32_t i = NextTopLevel(0, count); i < count; i = NextTopLevel(i + 1, count)) {
        const TweenDetails& d = Details(i);
        if (d.target.Get() == target || (d.transform.Get() != nullptr &&
                                         static_cast<const Object*>(d.transform.Get()) == target)) {
            fn(i);
            ++n;
        }
    }
    return n;
}

}  // namespace Engine::detail
