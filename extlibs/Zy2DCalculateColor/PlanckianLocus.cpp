#include "extlibs/Zy2DCalculateColor/PlanckianLocus.h"

#include "extlibs/Zy2DCalculateColor/Cie1931Observer.h"

#include <cmath>

namespace zycolour {

namespace {

constexpr double C2 = 1.4388e-2; // m K
constexpr double NodeStep = 1.0; // MK^-1; fine enough for cubic Hermite pieces to stay within 1e-9 in (u, v)

// Signed distance of (u, v) along the locus' direction at p: its zero line is p's isotemperature line.
double Along(const PlanckianLocus::Point& p, double u, double v) { return (u - p.u) * p.du + (v - p.v) * p.dv; }

} // namespace

PlanckianLocus::Point PlanckianLocus::Exact(double mired) {
    const double kelvin = 1e6 / mired;
    double X = 0, Y = 0, Z = 0, dX = 0, dY = 0, dZ = 0;
    for (int i = 0; i < CmfCount; ++i) {
        const double lambda = (CmfFirstNm + CmfStepNm * i) * 1e-9;
        const double a = C2 / (lambda * kelvin);
        const double em1 = std::expm1(a);
        const double radiance = 1.0 / (lambda * lambda * lambda * lambda * lambda * em1);
        // d(radiance)/dm = -radiance * a * e^a / (e^a - 1) / m, since a grows linearly with m.
        const double slope = -radiance * a * (em1 + 1.0) / em1 / mired;
        X += radiance * CmfX[i];
        Y += radiance * CmfY[i];
        Z += radiance * CmfZ[i];
        dX += slope * CmfX[i];
        dY += slope * CmfY[i];
        dZ += slope * CmfZ[i];
    }
    const double D = X + 15 * Y + 3 * Z, dD = dX + 15 * dY + 3 * dZ;
    Point p;
    p.u = 4 * X / D;
    p.v = 6 * Y / D;
    p.du = 4 * (dX * D - X * dD) / (D * D);
    p.dv = 6 * (dY * D - Y * dD) / (D * D);
    return p;
}

const PlanckianLocus& PlanckianLocus::Instance() {
    static const PlanckianLocus locus;
    return locus;
}

PlanckianLocus::PlanckianLocus() {
    const int count = static_cast<int>((MaxMired - MinMired) / NodeStep) + 1;
    nodes_.reserve(count);
    for (int i = 0; i < count; ++i) nodes_.push_back(Exact(MinMired + NodeStep * i));
    for (double m = MinMired; m <= JisMaxMired; m += JisStepMired) {
        Point p = Exact(m);
        const double length = std::hypot(p.du, p.dv);
        p.du /= length;
        p.dv /= length;
        jis_.push_back(p);
    }
}

bool PlanckianLocus::Nearest(double u, double v, Result& out) const {
    // The squared distance falls while the sample lies ahead of a node's isotemperature line and rises after.
    const int last = static_cast<int>(nodes_.size()) - 1;
    if (Along(nodes_[0], u, v) < 0.0) return false;
    if (Along(nodes_[last], u, v) > 0.0) return false;
    int lo = 0, hi = last;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (Along(nodes_[mid], u, v) >= 0.0) lo = mid;
        else hi = mid;
    }
    // Newton steps on the cubic Hermite piece between the two nodes (t in [0, 1]).
    const Point& a = nodes_[lo];
    const Point& b = nodes_[hi];
    const double h = NodeStep;
    const double ga = Along(a, u, v), gb = Along(b, u, v);
    double t = ga - gb != 0.0 ? ga / (ga - gb) : 0.0;
    double pu = a.u, pv = a.v;
    for (int iteration = 0; iteration < 4; ++iteration) {
        const double t2 = t * t, t3 = t2 * t;
        const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        const double d00 = 6 * t2 - 6 * t, d10 = 3 * t2 - 4 * t + 1, d01 = -6 * t2 + 6 * t, d11 = 3 * t2 - 2 * t;
        const double s00 = 12 * t - 6, s10 = 6 * t - 4, s01 = -12 * t + 6, s11 = 6 * t - 2;
        pu = h00 * a.u + h10 * h * a.du + h01 * b.u + h11 * h * b.du;
        pv = h00 * a.v + h10 * h * a.dv + h01 * b.v + h11 * h * b.dv;
        const double tu = d00 * a.u + d10 * h * a.du + d01 * b.u + d11 * h * b.du;
        const double tv = d00 * a.v + d10 * h * a.dv + d01 * b.v + d11 * h * b.dv;
        const double cu = s00 * a.u + s10 * h * a.du + s01 * b.u + s11 * h * b.du;
        const double cv = s00 * a.v + s10 * h * a.dv + s01 * b.v + s11 * h * b.dv;
        const double g = (pu - u) * tu + (pv - v) * tv;
        const double dg = tu * tu + tv * tv + (pu - u) * cu + (pv - v) * cv;
        if (!(dg > 0.0)) break;
        const double next = std::fmin(1.0, std::fmax(0.0, t - g / dg));
        const bool settled = std::fabs(next - t) < 1e-12;
        t = next;
        if (settled) break;
    }
    {
        const double t2 = t * t, t3 = t2 * t;
        const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        pu = h00 * a.u + h10 * h * a.du + h01 * b.u + h11 * h * b.du;
        pv = h00 * a.v + h10 * h * a.dv + h01 * b.v + h11 * h * b.dv;
    }
    const double mired = MinMired + h * (lo + t);
    const double distance = std::hypot(u - pu, v - pv);
    out.kelvin = 1e6 / mired;
    out.duv = v >= pv ? distance : -distance;
    return true;
}

bool PlanckianLocus::IsotemperatureMired(double u, double v, double& mired) const {
    const int last = static_cast<int>(jis_.size()) - 1;
    if (Along(jis_[0], u, v) < 0.0) return false;
    if (Along(jis_[last], u, v) > 0.0) return false;
    int lo = 0, hi = last;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (Along(jis_[mid], u, v) >= 0.0) lo = mid;
        else hi = mid;
    }
    const double sa = Along(jis_[lo], u, v), sb = Along(jis_[hi], u, v);
    const double f = sa - sb != 0.0 ? sa / (sa - sb) : 0.0;
    mired = MinMired + JisStepMired * (lo + f);
    return true;
}

} // namespace zycolour
