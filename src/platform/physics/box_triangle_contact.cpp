#include "platform/physics/box_triangle_contact.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

// A box face must beat the triangle's face by this much (metres) to be the touching feature, and an edge
// pair must beat both faces by it: a box resting on slightly tilted ground keeps the ground's flat normal.
constexpr float kFeatureSlack = 2e-3f;
constexpr float kShallow = 1e-2f;

Vec3 unitAxis(int k) {
    Vec3 v;
    v[k] = 1;
    return v;
}

struct Separation {
    Vec3 normal;  // from the triangle toward the box
    float distance = -INFINITY;
};

// How far apart box and triangle are along a unit axis (negative: overlapping by that much).
Separation along(const Vec3& axis, const Vec3& half, const Vec3 (&t)[3]) {
    const float radius = half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) + half.z * std::fabs(axis.z);
    const float p0 = dot(t[0], axis), p1 = dot(t[1], axis), p2 = dot(t[2], axis);
    const float beyond = std::min({p0, p1, p2}) - radius;   // the triangle past the box's positive side
    const float before = -radius - std::max({p0, p1, p2});  // past its negative side
    return beyond > before ? Separation{-axis, beyond} : Separation{axis, before};
}

// A convex polygon clipped by half spaces (Sutherland–Hodgman). Rounding on a sliver can add a corner or
// two beyond the exact count; those past the capacity are dropped.
struct Polygon {
    static constexpr int kCapacity = 12;
    Vec3 points[kCapacity];
    int count = 0;
    void add(const Vec3& p) {
        if (count < kCapacity) points[count++] = p;
    }
};

// Keeps the part where dot(p, n) >= offset.
void clip(Polygon& poly, const Vec3& n, float offset) {
    Polygon kept;
    for (int i = 0; i < poly.count; ++i) {
        const Vec3& a = poly.points[i];
        const Vec3& b = poly.points[(i + 1) % poly.count];
        const float da = dot(a, n) - offset, db = dot(b, n) - offset;
        if (da >= 0) kept.add(a);
        if ((da >= 0) != (db >= 0)) kept.add(a + (b - a) * (da / (da - db)));
    }
    poly = kept;
}

int emit(const Vec3& pointOnTriangle, const Vec3& normal, float distance, float reach, int count,
         BoxTriangleContact (&out)[kMaxBoxTriangleContacts]) {
    if (distance > reach || count == kMaxBoxTriangleContacts) return count;
    out[count] = {pointOnTriangle, normal, distance};
    return count + 1;
}

// The triangle's face touches: the box face turned most against it, clipped to the triangle's prism.
int onTriangleFace(const Vec3& half, const Vec3 (&t)[3], const Vec3 (&edges)[3], const Vec3& winding,
                   const Vec3& normal, float reach, BoxTriangleContact (&out)[kMaxBoxTriangleContacts]) {
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(normal[i]) > std::fabs(normal[k])) k = i;
    const int u = (k + 1) % 3, v = (k + 2) % 3;
    Polygon face;
    constexpr float kCorners[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};  // around the face
    for (const auto& corner : kCorners) {
        Vec3 p;
        p[k] = normal[k] > 0 ? -half[k] : half[k];
        p[u] = corner[0] * half[u];
        p[v] = corner[1] * half[v];
        face.add(p);
    }
    for (int i = 0; i < 3; ++i) {
        const Vec3 inward = cross(winding, edges[i]);
        clip(face, inward, dot(t[i], inward));
    }
    int count = 0;
    for (int i = 0; i < face.count; ++i) {
        const float d = dot(face.points[i] - t[0], normal);
        count = emit(face.points[i] - normal * d, normal, d, reach, count, out);
    }
    return count;
}

// A face of the box touches (its axis k): the triangle clipped to that face's sides.
int onBoxFace(const Vec3& half, const Vec3 (&t)[3], int k, const Vec3& normal, float reach,
              BoxTriangleContact (&out)[kMaxBoxTriangleContacts]) {
    Polygon tri;
    for (const Vec3& p : t) tri.add(p);
    for (int side : {(k + 1) % 3, (k + 2) % 3}) {
        clip(tri, unitAxis(side), -half[side]);
        clip(tri, -unitAxis(side), -half[side]);
    }
    const float outward = normal[k] > 0 ? -1.0f : 1.0f;  // the face's side of the box
    int count = 0;
    for (int i = 0; i < tri.count; ++i)
        count = emit(tri.points[i], normal, outward * tri.points[i][k] - half[k], reach, count, out);
    return count;
}

// Closest points of segments p1q1 and p2q2, both of non-zero length (Ericson, Real-Time Collision
// Detection, 5.1.9).
void closestOfSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r), c = dot(d1, r), b = dot(d1, d2);
    const float denom = a * e - b * b;
    float s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    float u = (b * s + f) / e;
    if (u < 0) u = 0, s = std::clamp(-c / a, 0.0f, 1.0f);
    else if (u > 1) u = 1, s = std::clamp((b - c) / a, 0.0f, 1.0f);
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * u;
}

// A box edge (along axis k) crosses triangle edge i: one point, where the two edges pass closest.
int onEdges(const Vec3& half, const Vec3 (&t)[3], int i, int k, const Vec3& normal, float reach,
            BoxTriangleContact (&out)[kMaxBoxTriangleContacts]) {
    Vec3 from, to;
    for (int m = 0; m < 3; ++m) from[m] = to[m] = normal[m] > 0 ? -half[m] : half[m];  // the box's corner nearest the triangle
    from[k] = -half[k];
    to[k] = half[k];
    Vec3 onBox, onTriangle;
    closestOfSegments(from, to, t[i], t[(i + 1) % 3], onBox, onTriangle);
    return emit(onTriangle, normal, dot(onBox - onTriangle, normal), reach, 0, out);
}

}  // namespace

int boxTriangleContacts(const Vec3& half, const Vec3 (&t)[3], float reach,
                        BoxTriangleContact (&out)[kMaxBoxTriangleContacts]) {
    const Vec3 edges[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
    Vec3 winding = cross(edges[0], edges[1]);
    const float area = length(winding);
    if (!(area > 1e-12f)) return 0;
    winding /= area;

    Separation face = along(winding, half, t);
    if (face.distance > reach) return 0;
    int boxAxis = -1;
    for (int k = 0; k < 3; ++k) {
        const Separation s = along(unitAxis(k), half, t);
        if (s.distance > reach) return 0;
        if (s.distance > face.distance + kFeatureSlack) face = s, boxAxis = k;
    }
    // Faces touching at most this deep (the usual resting contact) are taken as they are: if the face's
    // clipped corners reach the other side they are the contact, and an edge pair could only be nearer
    // than that on a graze the face clipping misses, for which the edges are still tried below.
    if (face.distance >= -kShallow) {
        const int count = boxAxis < 0 ? onTriangleFace(half, t, edges, winding, face.normal, reach, out)
                                      : onBoxFace(half, t, boxAxis, face.normal, reach, out);
        if (count > 0) return count;
    }
    Separation edge;
    int edgeIndex = -1, edgeAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float edgeLength = length(edges[i]);
        for (int k = 0; k < 3; ++k) {
            const Vec3 axis = cross(edges[i], unitAxis(k));
            const float len = length(axis);
            if (len <= 1e-5f * edgeLength) continue;  // parallel: the face axes cover it
            const Separation s = along(axis / len, half, t);
            if (s.distance > reach) return 0;
            if (s.distance > edge.distance) edge = s, edgeIndex = i, edgeAxis = k;
        }
    }
    if (edgeIndex < 0 || edge.distance <= face.distance + kFeatureSlack) {
        const int count = boxAxis < 0 ? onTriangleFace(half, t, edges, winding, face.normal, reach, out)
                                      : onBoxFace(half, t, boxAxis, face.normal, reach, out);
        if (count > 0 || edgeIndex < 0) return count;
    }
    return onEdges(half, t, edgeIndex, edgeAxis, edge.normal, reach, out);
}

}  // namespace eng::detail
