// Contacts solved with sequential impulses: warm-started from the previous
// step, friction bounded by the normal impulse, bounciness, and penetration
// removed with pseudo velocities.

#include "engine/physics/detail/world_impl.hpp"

#include <algorithm>

namespace Engine {

using detail::Grow;
using detail::IsMovingFast;
using detail::PairKey;
using namespace detail::tuning;

namespace {

using Constraint = PhysicsWorld::Impl::Constraint;
using SolverBody = PhysicsWorld::Impl::SolverBody;
using detail::Packed;

// One velocity iteration at a contact point: friction first, bounded by
// the current normal impulse, then the normal impulse. Returns how much the
// point's impulses changed.
template <class Speed, class Apply>
[[gnu::always_inline]] inline float SolvePoint(const Constraint& c, Constraint::Point& p,
                                               Speed& speed, Apply& apply) {
    const float limit = c.friction * p.pn;
    const float old1 = p.pt1;
    const float old2 = p.pt2;
    p.pt1 = std::clamp(old1 - speed(p, 1) * p.t1Mass, -limit, limit);
    p.pt2 = std::clamp(old2 - speed(p, 2) * p.t2Mass, -limit, limit);
    const float d1 = p.pt1 - old1;
    const float d2 = p.pt2 - old2;
    apply(c.directions[1] * d1 + c.directions[2] * d2, p.angA[1] * d1 + p.angA[2] * d2,
          p.angB[1] * d1 + p.angB[2] * d2);

    const float oldN = p.pn;
    p.pn = std::max(oldN + (p.bounce - speed(p, 0)) * p.nMass, 0.0f);
    const float dn = p.pn - oldN;
    apply(c.directions[0] * dn, p.angA[0] * dn, p.angB[0] * dn);
    return std::fabs(d1) + std::fabs(d2) + std::fabs(dn);
}

// Which side of a constraint moves, and whether the other is the ground
// (a static collider: no velocity at all, so its terms drop out of the
// relative speed and its velocities are never read).
enum class Sides { Both, OnlyA, OnlyB, OnlyAOnGround, OnlyBOnGround, Neither };

// Runs `solve(c, speed, apply)` on one constraint with the velocities of
// its sides (their velocities, or their pseudo velocities) in locals; the
// sides that move (known at compile time here) take them back.
template <Sides S, class F>
void SolveConstraint(Constraint& c, Packed SolverBody::*linear, Packed SolverBody::*angular,
                     F& solve) {
    constexpr bool moveA = S == Sides::Both || S == Sides::OnlyA || S == Sides::OnlyAOnGround;
    constexpr bool moveB = S == Sides::Both || S == Sides::OnlyB || S == Sides::OnlyBOnGround;
    constexpr bool groundA = S == Sides::OnlyBOnGround;
    constexpr bool groundB = S == Sides::OnlyAOnGround;
    Packed vA{}, wA{}, vB{}, wB{};
    if constexpr (!groundA) {
        vA = c.bodyA->*linear;
        wA = c.bodyA->*angular;
    }
    if constexpr (!groundB) {
        vB = c.bodyB->*linear;
        wB = c.bodyB->*angular;
    }
    // B's velocity relative to A at the point, along direction k. Against
    // the ground the same sum without its zero terms (equal but for the
    // sign of a zero).
    auto speed = [&](const Constraint::Point& p, int k) {
        const Packed& d = c.directions[k];
        if constexpr (groundB) {
            return detail::Sum3(-(vA * d) - wA * p.rAxD[k]);
        } else if constexpr (groundA) {
            return detail::Sum3(vB * d + wB * p.rBxD[k]);
        } else {
            return detail::Sum3((vB - vA) * d + wB * p.rBxD[k] - wA * p.rAxD[k]);
        }
    };
    // An impulse: its linear part and its angular effect on each side.
    auto apply = [&](Packed impulse, Packed angularA, Packed angularB) {
        if constexpr (moveA) {
            vA -= impulse * c.imA;
            wA -= angularA;
        }
        if constexpr (moveB) {
            vB += impulse * c.imB;
            wB += angularB;
        }
    };
    solve(c, speed, apply);
    if constexpr (moveA) {
        c.bodyA->*linear = vA;
        c.bodyA->*angular = wA;
    }
    if constexpr (moveB) {
        c.bodyB->*linear = vB;
        c.bodyB->*angular = wB;
    }
}

template <class F>
void ForEachConstraint(std::vector<Constraint>& constraints, Packed SolverBody::*linear,
                       Packed SolverBody::*angular, bool pushingOnly, F&& solve) {
    for (Constraint& c : constraints) {
        if (pushingOnly && !c.pushes) {
            continue;
        }
        const bool moveA = c.imA > 0.0f;
        const bool moveB = c.imB > 0.0f;
        if (moveA && moveB) {
            SolveConstraint<Sides::Both>(c, linear, angular, solve);
        } else if (moveA) {
            if (c.b < 0) {
                SolveConstraint<Sides::OnlyAOnGround>(c, linear, angular, solve);
            } else {
                SolveConstraint<Sides::OnlyA>(c, linear, angular, solve);
            }
        } else if (moveB) {
            if (c.a < 0) {
                SolveConstraint<Sides::OnlyBOnGround>(c, linear, angular, solve);
            } else {
                SolveConstraint<Sides::OnlyB>(c, linear, angular, solve);
            }
        } else {
            SolveConstraint<Sides::Neither>(c, linear, angular, solve);
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::AddConstraint(const ColliderEntry& ca, const ColliderEntry& cb,
                                       const Manifold& m, float dt) {
    Constraint& c = constraints.emplace_back();
    c.a = ca.body;
    c.b = cb.body;
    // A dynamic body resting on the kinematic body that carries it (its
    // parent) is moved with it by the hierarchy; its contact treats the
    // carrier as still ground, so that friction does not move it again.
    if (Carries(c.a, c.b)) {
        c.a = -1;
    } else if (Carries(c.b, c.a)) {
        c.b = -1;
    }
    c.normal = m.normal;
    c.friction = 0.5f * (ca.collider->friction + cb.collider->friction);
    const float bounce = std::max(ca.collider->bounciness, cb.collider->bounciness);
    const Vec3 n = m.normal;
    c.t1 = Cross(n, std::fabs(n.x) < 0.57f ? Vec3::Right() : Vec3::Up()).Normalized();
    c.t2 = Cross(n, c.t1);
    c.key = PairKey(ca.id, cb.id);
    c.count = m.count;
    c.pushes = false;
    const Constraint* old = nullptr;
    if (const auto it = std::lower_bound(previousKeys.begin(), previousKeys.end(),
                                         std::pair{c.key, std::size_t{0}});
        it != previousKeys.end() && it->first == c.key) {
        old = &previous[it->second];
    }
    const BodyEntry* ba = c.a >= 0 ? &bodies[static_cast<std::size_t>(c.a)] : nullptr;
    const BodyEntry* bb = c.b >= 0 ? &bodies[static_cast<std::size_t>(c.b)] : nullptr;
    const Vec3 comA = ba != nullptr ? ba->Com() : Vec3{};
    const Vec3 comB = bb != nullptr ? bb->Com() : Vec3{};
    for (int i = 0; i < m.count; ++i) {
        auto& p = c.points[i];
        p.position = m.points[i].position;
        p.rA = ba != nullptr ? p.position - comA : Vec3{};
        p.rB = bb != nullptr ? p.position - comB : Vec3{};
        const Vec3 vA = ba != nullptr ? ba->v + Cross(ba->w, p.rA) : Vec3{};
        const Vec3 vB = bb != nullptr ? bb->v + Cross(bb->w, p.rB) : Vec3{};
        const float vn = Dot(vB - vA, n);
        // The speed of the impact: the velocities before this step's gravity
        // and forces, which would otherwise add to every bounce.
        const Vec3 impactA = ba != nullptr ? ba->v0 + Cross(ba->w0, p.rA) : Vec3{};
        const Vec3 impactB = bb != nullptr ? bb->v0 + Cross(bb->w0, p.rB) : Vec3{};
        const float impact = Dot(impactB - impactA, n);
        p.push =
            std::min(kBaumgarte / dt * std::max(m.points[i].depth - kSlop, 0.0f), kMaxCorrection);
        c.pushes = c.pushes || p.push > 0.0f;
        p.bounce = bounce > 0.0f && impact < -kBounceThreshold ? -bounce * impact : 0.0f;
        if (const float gap = -m.points[i].depth; gap > 0.0f) {
            // A gap: the bodies may close it within this step, at most. One
            // that would cross it bounces here already (its restitution is
            // kept, not lost to the margin); otherwise the approach is only
            // limited to what closes the gap.
            const float closing = -gap / dt;
            if (p.bounce == 0.0f || vn >= closing) {
                p.bounce = closing;
            }
        }
        p.pn = p.pt1 = p.pt2 = p.pp = 0.0f;
        if (old != nullptr) {
            for (int k = 0; k < old->count; ++k) {
                if ((old->points[k].position - p.position).SqrLength() <
                    kMatchDistance * kMatchDistance) {
                    p.pn = old->points[k].pn;
                    p.pt1 = old->points[k].pt1;
                    p.pt2 = old->points[k].pt2;
                    break;
                }
            }
        }
    }
}

// Completes the constraints once every body that wakes in this step is
// awake: what each side reads and takes, the cross products and angular
// effects along each direction, and the effective masses.
void PhysicsWorld::Impl::PrepareSolve() {
    // Only the bodies in some contact take part.
    solverBodies.resize(bodies.size() + 1);
    solverSlots.clear();
    auto take = [&](int slot) {
        if (slot < 0) {
            return;
        }
        BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
        if (b.solvedInStep == stepCount) {
            return;
        }
        b.solvedInStep = stepCount;
        solverSlots.push_back(slot);
        solverBodies[static_cast<std::size_t>(slot)] = {detail::Pack(b.v), detail::Pack(b.w),
                                                        detail::Pack(b.pv), detail::Pack(b.pw)};
    };
    for (const Constraint& c : constraints) {
        take(c.a);
        take(c.b);
    }
    SolverBody& ground = solverBodies.back();
    ground = SolverBody{};
    for (Constraint& c : constraints) {
        const bool moveA = c.a >= 0 && bodies[static_cast<std::size_t>(c.a)].Awake();
        const bool moveB = c.b >= 0 && bodies[static_cast<std::size_t>(c.b)].Awake();
        const BodyEntry* a = c.a >= 0 ? &bodies[static_cast<std::size_t>(c.a)] : nullptr;
        const BodyEntry* b = c.b >= 0 ? &bodies[static_cast<std::size_t>(c.b)] : nullptr;
        c.bodyA = a != nullptr ? &solverBodies[static_cast<std::size_t>(c.a)] : &ground;
        c.bodyB = b != nullptr ? &solverBodies[static_cast<std::size_t>(c.b)] : &ground;
        c.imA = moveA ? a->invMass : 0.0f;
        c.imB = moveB ? b->invMass : 0.0f;
        const Vec3 directions[3] = {c.normal, c.t1, c.t2};
        for (int k = 0; k < 3; ++k) {
            c.directions[k] = detail::Pack(directions[k]);
        }
        // Inverse inertias by columns (zero for a side that does not move).
        Packed inertiaA[3] = {};
        Packed inertiaB[3] = {};
        if (moveA) {
            const Mat3& m = a->invInertia;
            inertiaA[0] = detail::Pack(m.c0);
            inertiaA[1] = detail::Pack(m.c1);
            inertiaA[2] = detail::Pack(m.c2);
        }
        if (moveB) {
            const Mat3& m = b->invInertia;
            inertiaB[0] = detail::Pack(m.c0);
            inertiaB[1] = detail::Pack(m.c1);
            inertiaB[2] = detail::Pack(m.c2);
        }
        auto times = [](const Packed* m, Packed v) {
            return m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
        };
        for (int i = 0; i < c.count; ++i) {
            auto& p = c.points[i];
            float mass[3];
            for (int k = 0; k < 3; ++k) {
                p.rAxD[k] = detail::Pack(Cross(p.rA, directions[k]));
                p.rBxD[k] = detail::Pack(Cross(p.rB, directions[k]));
                p.angA[k] = times(inertiaA, p.rAxD[k]);
                p.angB[k] = times(inertiaB, p.rBxD[k]);
                const float k1 = c.imA + c.imB + detail::Sum3(p.angA[k] * p.rAxD[k]) +
                                 detail::Sum3(p.angB[k] * p.rBxD[k]);
                mass[k] = k1 > 1e-9f ? 1.0f / k1 : 0.0f;
            }
            p.nMass = mass[0];
            p.t1Mass = mass[1];
            p.t2Mass = mass[2];
        }
    }
}

void PhysicsWorld::Impl::Solve() {
    if (constraints.empty()) {
        // Nothing touches: the working velocities stand as they are.
        previousKeys.clear();
        std::swap(previous, constraints);
        return;
    }
    PrepareSolve();
    // Warm start with last step's impulses.
    ForEachConstraint(constraints, &SolverBody::v, &SolverBody::w, false,
                      [](Constraint& c, auto&, auto& apply) {
                          for (int i = 0; i < c.count; ++i) {
                              const auto& p = c.points[i];
                              const Packed* d = c.directions;
                              apply(d[0] * p.pn + d[1] * p.pt1 + d[2] * p.pt2,
                                    p.angA[0] * p.pn + p.angA[1] * p.pt1 + p.angA[2] * p.pt2,
                                    p.angB[0] * p.pn + p.angB[1] * p.pt1 + p.angB[2] * p.pt2);
                          }
                      });
    // Iterations stop early once one changes no impulse by more than the
    // tolerance: a lone contact is solved by its first, a pile needs more.
    for (int it = 0; it < world.solverIterations; ++it) {
        float change = 0.0f;
        ForEachConstraint(constraints, &SolverBody::v, &SolverBody::w, false,
                          [&change](Constraint& c, auto& speed, auto& apply) {
                              for (int i = 0; i < c.count; ++i) {
                                  change =
                                      std::max(change, SolvePoint(c, c.points[i], speed, apply));
                              }
                          });
        if (change <= kSolverTolerance) {
            break;
        }
    }
    // Penetration is removed with pseudo velocities that move the bodies
    // in this step only, so that correcting it adds no energy (no jitter,
    // no bodies popping apart).
    for (int it = 0; it < std::max(world.solverIterations / 2, 1); ++it) {
        // Only points pushed out take part: pp grows from 0 only where
        // push is positive.
        float change = 0.0f;
        ForEachConstraint(constraints, &SolverBody::pv, &SolverBody::pw, true,
                          [&change](Constraint& c, auto& speed, auto& apply) {
                              for (int i = 0; i < c.count; ++i) {
                                  auto& p = c.points[i];
                                  if (p.push <= 0.0f) {
                                      continue;
                                  }
                                  const float old = p.pp;
                                  p.pp = std::max(old + (p.push - speed(p, 0)) * p.nMass, 0.0f);
                                  const float d = p.pp - old;
                                  change = std::max(change, std::fabs(d));
                                  apply(c.directions[0] * d, p.angA[0] * d, p.angB[0] * d);
                              }
                          });
        if (change <= kSolverTolerance) {
            break;
        }
    }
    for (int slot : solverSlots) {
        BodyEntry& b = bodies[static_cast<std::size_t>(slot)];
        const SolverBody& sb = solverBodies[static_cast<std::size_t>(slot)];
        b.v = detail::Unpack(sb.v);
        b.w = detail::Unpack(sb.w);
        b.pv = detail::Unpack(sb.pv);
        b.pw = detail::Unpack(sb.pw);
    }
    previousKeys.clear();
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        previousKeys.emplace_back(constraints[i].key, i);
    }
    std::sort(previousKeys.begin(), previousKeys.end());
    std::swap(previous, constraints);
}
}  // namespace Engine
