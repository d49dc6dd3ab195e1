#include "engine/physics/detail/narrowphase.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {

// The point of the box closest to p, and whether p lies inside.
Vec3 ClosestOnBox(const WorldShape& box, Vec3 p, bool& inside) {
    // Works in the box's own axes: each coordinate of p is clamped to the half extent and the
    // point is rebuilt from the clamped values. With a half extent of 1, a coordinate of 1.5
    // becomes 1 and marks p as outside; exactly 1 still counts as inside.
    const Vec3 d = p - box.center;
    Vec3 q = box.center;
    inside = true;
    for (int i = 0; i < 3; ++i) {
        const float h = box.HalfAlong(i);
        float dist = Dot(d, box.axis[i]);
        if (dist > h) {
            dist = h;
            inside = false;
        } else if (dist < -h) {
            dist = -h;
            inside = false;
        }
        q += box.axis[i] * dist;
    }
    return q;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b, Manifold* out, float margin) {
    const Vec3 d = b.center - a.center;
    const float r = a.radius + b.radius;
    const float dist2 = d.SqrLength();
    // Compares squares so that a miss costs no square root.
    if (dist2 > (r + margin) * (r + margin)) {
        return false;
    }
    if (out != nullptr) {
        const float dist = std::sqrt(dist2);
        // Coincident centres give no direction, so up is used rather than dividing by zero.
        const Vec3 n = dist > 1e-6f ? d / dist : Vec3::Up();
        out->normal = n;
        out->count = 1;
        out->points[0].depth = r - dist;
        // Halfway between the two surfaces. For radii of 1 and centres 1.5 apart, depth is 0.5 and
        // the point lies 0.75 from a's centre.
        out->points[0].position = a.center + n * (a.radius - out->points[0].depth * 0.5f);
    }
    return true;
}

// Normal from the box towards the sphere.
bool SphereBox(const WorldShape& sphere, const WorldShape& box, Manifold* out, float margin) {
    bool inside = false;
    const Vec3 q = ClosestOnBox(box, sphere.center, inside);
    if (!inside) {
        const Vec3 diff = sphere.center - q;
        const float dist2 = diff.SqrLength();
        const float reach = sphere.radius + margin;
        if (dist2 > reach * reach) {
            return false;
        }
        if (out != nullptr) {
            const float dist = std::sqrt(dist2);
            out->normal = dist > 1e-6f ? diff / dist : Vec3::Up();
            out->count = 1;
            // The contact sits on the box surface, and its depth turns negative when only the
            // margin makes the pair touch.
            out->points[0] = {q, sphere.radius - dist};
        }
        return true;
    }
    if (out != nullptr) {
        // Centre inside: push out through the nearest face.
        const Vec3 d = sphere.center - box.center;
        int best = 0;
        float bestGap = 1e30f;
        float sign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            const float l = Dot(d, box.axis[i]);
            const float gap = box.HalfAlong(i) - std::fabs(l);
            // The strict comparison leaves ties with the lower axis index, so a centred sphere
            // gets the same face each time.
            if (gap < bestGap) {
                bestGap = gap;
                best = i;
                sign = l >= 0.0f ? 1.0f : -1.0f;
            }
        }
        out->normal = box.axis[best] * sign;
        out->count = 1;
        // The sphere has to travel the gap to the face plus its own radius to get clear. With the
        // centre 0.3 below the face and radius 0.5, depth is 0.8.
        out->points[0] = {sphere.center + out->normal * bestGap, sphere.radius + bestGap};
    }
    return true;
}

// The axis with the least overlap found so far. The huge starting value lets the first tested axis
// replace it; i indexes a's axes and j those of b. The sign of axis is arbitrary, so the contact
// builders orient it themselves.
struct SatResult {
    float overlap = 1e30f;
    int kind = 0;  // 0: face of a, 1: face of b, 2: edge pair
    int i = 0;
    int j = 0;
    Vec3 axis{};
};

// Separating-axis test; false when an axis separates the boxes. Projections
// come from the cosines between the boxes' axes, worked out once (for an edge
// pair's axis a_i x b_j, the boxes' radii and the centres' distance are
// products of those cosines and the centres' offset along the axes).
bool BoxSat(const WorldShape& a, const WorldShape& b, SatResult& r, float margin) {
    const Vec3 d = b.center - a.center;
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    float cosine[3][3];  // Dot(a.axis[i], b.axis[j])
    float absCosine[3][3];
    float ta[3];  // d along a's axes
    float tb[3];  // d along b's axes
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            cosine[i][j] = Dot(a.axis[i], b.axis[j]);
            absCosine[i][j] = std::fabs(cosine[i][j]);
        }
        ta[i] = Dot(d, a.axis[i]);
        tb[i] = Dot(d, b.axis[i]);
    }
    SatResult faceA, faceB, edge;
    float edgeLength = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float radiusB =
            absCosine[i][0] * hb[0] + absCosine[i][1] * hb[1] + absCosine[i][2] * hb[2];
        const float o = ha[i] + radiusB - std::fabs(ta[i]);
        if (o < -margin) {
            return false;
        }
        if (o < faceA.overlap) {
            faceA = {o, 0, i, 0, a.axis[i]};
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float radiusA =
            absCosine[0][j] * ha[0] + absCosine[1][j] * ha[1] + absCosine[2][j] * ha[2];
        const float o = radiusA + hb[j] - std::fabs(tb[j]);
        if (o < -margin) {
            return false;
        }
        if (o < faceB.overlap) {
            faceB = {o, 1, 0, j, b.axis[j]};
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const Vec3 axis = Cross(a.axis[i], b.axis[j]);
            const float len = axis.Length();
            if (len < 1e-4f) {
                continue;  // parallel edges: covered by the face axes
            }
            const float radiusA = ha[i1] * absCosine[i2][j] + ha[i2] * absCosine[i1][j];
            const float radiusB = hb[j1] * absCosine[i][j2] + hb[j2] * absCosine[i][j1];
            const float distance = std::fabs(ta[i2] * cosine[i1][j] - ta[i1] * cosine[i2][j]);
            const float o = (radiusA + radiusB - distance) / len;
            if (o < -margin) {
                return false;
            }
            if (o < edge.overlap) {
                // The axis stays unnormalised until the best edge pair is known.
                edge = {o, 2, i, j, axis};
                edgeLength = len;
            }
        }
    }
    edge.axis = edge.axis / edgeLength;
    // Prefer faces, and a's faces over b's, unless clearly worse: this keeps
    // the choice stable from step to step for resting contacts.
    r = faceA;
    if (faceB.overlap < 0.98f * faceA.overlap - 0.001f) {
        r = faceB;
    }
    if (edge.overlap < 0.9f * r.overlap - 0.005f) {
        r = edge;
    }
    return true;
}

// Room for a quad clipped by four planes: each plane adds at most one corner.
constexpr int kMaxClipped = 8;

int ClipAgainst(const Vec3* in, int count, Vec3 planeNormal, float offset, Vec3* out) {
    // Keeps the part of the polygon where Dot(p, n) <= offset. Each corner's
    // distance is worked out once (every edge reads two). A corner on the
    // plane (distance 0) is kept as a corner and never added again as a
    // crossing: only an edge with one end strictly on each side crosses, so
    // identical, aligned faces keep their four corners.
    float distance[kMaxClipped];
    for (int k = 0; k < count; ++k) {
        distance[k] = Dot(in[k], planeNormal) - offset;
    }
    int n = 0;
    for (int k = 0; k < count && n < kMaxClipped; ++k) {
        const int next = k + 1 < count ? k + 1 : 0;
        const Vec3 p = in[k];
        const Vec3 q = in[next];
        const float dp = distance[k];
        const float dq = distance[next];
        if (dp <= 0.0f) {
            out[n++] = p;
        }
        const bool crosses = (dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f);
        if (crosses && n < kMaxClipped) {
            out[n++] = p + (q - p) * (dp / (dp - dq));
        }
    }
    return n;
}

void ReduceToFour(ContactPoint* pts, int& count, Vec3 normal) {
    if (count <= 4) {
        return;
    }
    // Chosen by position only, so that a resting body keeps the same points
    // from step to step (their impulses carry over).
    ContactPoint chosen[4];
    // A direction within the contact plane. The helper axis is chosen to be far from parallel to
    // the normal, so the cross product cannot vanish.
    const Vec3 t = Cross(normal, std::fabs(normal.x) < 0.57f ? Vec3::Right() : Vec3::Up());
    int first = 0;
    for (int k = 1; k < count; ++k) {
        if (Dot(pts[k].position, t) > Dot(pts[first].position, t)) {
            first = k;
        }
    }
    chosen[0] = pts[first];
    // The second point is the one farthest from the first, giving the patch its longest span from
    // there.
    int far = 0;
    float farDist = -1.0f;
    for (int k = 0; k < count; ++k) {
        const float dd = (pts[k].position - chosen[0].position).SqrLength();
        if (dd > farDist) {
            farDist = dd;
            far = k;
        }
    }
    chosen[1] = pts[far];
    // The signed area tells on which side of the line through the first two points a candidate
    // lies. The largest on each side is kept; if all points are in line neither index is set and
    // two points remain.
    int plus = -1, minus = -1;
    float best = 0.0f, worst = 0.0f;
    for (int k = 0; k < count; ++k) {
        const float area = Dot(
            Cross(chosen[1].position - chosen[0].position, pts[k].position - chosen[0].position),
            normal);
        if (area > best) {
            best = area;
            plus = k;
        }
        if (area < worst) {
            worst = area;
            minus = k;
        }
    }
    int n = 2;
    if (plus >= 0) {
        chosen[n++] = pts[plus];
    }
    if (minus >= 0) {
        chosen[n++] = pts[minus];
    }
    for (int k = 0; k < n; ++k) {
        pts[k] = chosen[k];
    }
    count = n;
}

bool FaceContact(const WorldShape& ref, const WorldShape& inc, int axisIndex, bool refIsA,
                 float margin, Manifold& out) {
    const float side = Dot(inc.center - ref.center, ref.axis[axisIndex]) >= 0.0f ? 1.0f : -1.0f;
    const Vec3 n = ref.axis[axisIndex] * side;
    const Vec3 refCenter = ref.center + n * ref.HalfAlong(axisIndex);
    const int ui = (axisIndex + 1) % 3;
    const int vi = (axisIndex + 2) % 3;
    const Vec3 u = ref.axis[ui];
    const Vec3 v = ref.axis[vi];
    const float hu = ref.HalfAlong(ui);
    const float hv = ref.HalfAlong(vi);

    // The incident face: the face of `inc` most opposed to n.
    int k = 0;
    float bestDot = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float dd = std::fabs(Dot(inc.axis[i], n));
        if (dd > bestDot) {
            bestDot = dd;
            k = i;
        }
    }
    const float incSign = Dot(inc.axis[k], n) > 0.0f ? -1.0f : 1.0f;
    const Vec3 incCenter = inc.center + inc.axis[k] * (incSign * inc.HalfAlong(k));
    const Vec3 a1 = inc.axis[(k + 1) % 3] * inc.HalfAlong((k + 1) % 3);
    const Vec3 a2 = inc.axis[(k + 2) % 3] * inc.HalfAlong((k + 2) % 3);
    Vec3 poly[kMaxClipped] = {incCenter + a1 + a2, incCenter - a1 + a2, incCenter - a1 - a2,
                              incCenter + a1 - a2};
    Vec3 tmp[kMaxClipped];
    int count = 4;
    const float cu = Dot(refCenter, u);
    const float cv = Dot(refCenter, v);
    count = ClipAgainst(poly, count, u, cu + hu, tmp);
    count = ClipAgainst(tmp, count, -u, -cu + hu, poly);
    count = ClipAgainst(poly, count, v, cv + hv, tmp);
    count = ClipAgainst(tmp, count, -v, -cv + hv, poly);

    ContactPoint pts[kMaxClipped];
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const float sep = Dot(poly[i] - refCenter, n);
        if (sep <= margin) {
            pts[kept++] = {poly[i] - n * (sep * 0.5f), -sep};
        }
    }
    if (kept == 0) {
        return false;
    }
    ReduceToFour(pts, kept, n);
    out.normal = refIsA ? n : -n;
    out.count = kept;
    for (int i = 0; i < kept; ++i) {
        out.points[i] = pts[i];
    }
    return true;
}

bool EdgeContact(const WorldShape& a, const WorldShape& b, const SatResult& s, Manifold& out) {
    Vec3 l = s.axis;
    if (Dot(l, b.center - a.center) < 0.0f) {
        l = -l;
    }
    // Midpoint of a's edge that reaches farthest along l. Axis s.i is skipped because it runs
    // along that edge.
    Vec3 pa = a.center;
    for (int k = 0; k < 3; ++k) {
        if (k != s.i) {
            pa += a.axis[k] * (Dot(a.axis[k], l) > 0.0f ? a.HalfAlong(k) : -a.HalfAlong(k));
        }
    }
    Vec3 pb = b.center;
    for (int k = 0; k < 3; ++k) {
        if (k != s.j) {
            // The signs are opposite to those for a, because b's edge is the one facing back
            // towards a.
            pb += b.axis[k] * (Dot(b.axis[k], l) > 0.0f ? -b.HalfAlong(k) : b.HalfAlong(k));
        }
    }
    const Vec3 da = a.axis[s.i];
    const Vec3 db = b.axis[s.j];
    const Vec3 w = pa - pb;
    const float bb = Dot(da, db);
    const float dd = Dot(da, w);
    const float ee = Dot(db, w);
    // Solves for the closest points of the two edge lines. With unit directions this is the
    // squared sine of their angle; when it is close to zero, sa and tb stay 0 and the edge
    // midpoints are used.
    const float denom = 1.0f - bb * bb;
    float sa = 0.0f, tb = 0.0f;
    if (denom > 1e-6f) {
        sa = (bb * ee - dd) / denom;
        tb = (ee - bb * dd) / denom;
    }
    // The lines are endless but the edges are not, so each point is held within its half extent.
    sa = std::clamp(sa, -a.HalfAlong(s.i), a.HalfAlong(s.i));
    tb = std::clamp(tb, -b.HalfAlong(s.j), b.HalfAlong(s.j));
    const Vec3 ca = pa + da * sa;
    const Vec3 cb = pb + db * tb;
    out.normal = l;
    out.count = 1;
    // Depth comes from the axis test, not from the distance between the two points.
    out.points[0] = {(ca + cb) * 0.5f, s.overlap};
    return true;
}

}  // namespace

// Needs no manifold, so the sphere tests get a null one. With zero margin, shapes that exactly
// touch count as overlapping, and the order of a and b does not matter.
bool Overlaps(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        return SphereSphere(a, b, nullptr, 0.0f);
    }
    if (a.kind == K::Sphere) {
        return SphereBox(a, b, nullptr, 0.0f);
    }
    if (b.kind == K::Sphere) {
        return SphereBox(b, a, nullptr, 0.0f);
    }
    SatResult r;
    return BoxSat(a, b, r, 0.0f);
}

// Writes to out only when it returns true. A true result can still hold points with negative
// depth, for shapes apart but within the margin.
bool Collide(const WorldShape& a, const WorldShape& b, Manifold& out, float margin) {
    using K = WorldShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        return SphereSphere(a, b, &out, margin);
    }
    if (a.kind == K::Sphere) {
        if (!SphereBox(a, b, &out, margin)) {
            return false;
        }
        out.normal = -out.normal;  // box-to-sphere becomes a-to-b
        return true;
    }
    if (b.kind == K::Sphere) {
        // Here a is the box, so the box-to-sphere normal already points from a to b.
        return SphereBox(b, a, &out, margin);
    }
    SatResult r;
    if (!BoxSat(a, b, r, margin)) {
        return false;
    }
    if (r.kind == 0) {
        return FaceContact(a, b, r.i, true, margin, out);
    }
    if (r.kind == 1) {
        // The boxes trade places because b owns the reference face; the false flag makes
        // FaceContact turn the normal back.
        return FaceContact(b, a, r.j, false, margin, out);
    }
    return EdgeContact(a, b, r, out);
}

}  // namespace Engine::detail
