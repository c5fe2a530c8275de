#include "deep/DeepImage.h"

#include <algorithm>
#include <cmath>

uint64_t DeepJobBytes(int32_t maxIter, bool julia)
{
    const uint64_t points = uint64_t(std::max<int32_t>(maxIter, 0)) + 2;
    // The orbit with its low parts, its table and its copy in doubles for
    // the lanes (the point and the radius where a merged step may start).
    const uint64_t perPoint = 2 * sizeof(TComplex) + 2 * sizeof(TBlaStep) + 3 * sizeof(double);
    return (julia ? 2 : 1) * points * perPoint + (uint64_t(1) << 16);
}

namespace {
// Whether an orbit can serve as the reference of pixels `pixel` apart: it
// does not escape, or by its escape the pixels' orbits have moved apart by
// far more than a unit in the last place of 80 bits. One that escapes
// sooner (the tip of the set at -2, where the centre escapes after one
// step) would make every pixel carry on from its own rounded z, rounding
// away what tells the pixels apart.
bool Serves(const TReferenceOrbit& ref, const TDeepFormula& formula, long double pixel)
{
    if (!ref.Escaped) return true;
    // How the pixels move apart along the orbit: dz/dc, z' <- P z^(P-1) z' + 1
    // from 0, or for a Julia set dz/dz_0, z' <- P z^(P-1) z' from 1.
    TComplex derivative{formula.Julia ? 1.0L : 0.0L, 0.0L};
    const TComplex add{formula.Julia ? 0.0L : 1.0L, 0.0L};
    for (int64_t k = 0; k < ref.M(); ++k) {
        TComplex a{static_cast<long double>(formula.Power), 0.0L};
        for (int i = 1; i < formula.Power; ++i) a = CMul(a, ref.Z[size_t(k)]);
        derivative = CAdd(CMul(a, derivative), add);
        if (CHypot(derivative) * pixel > 0x1p-40L) return true;
    }
    return false;
}

// The bits a Julia set's orbits need for a view whose pixels lie within
// `radius` of the reference, `pixel` apart. Along the orbit the view's
// region and the pixels' separation grow alike until the region first
// comes near 0 (it covers 0, or lies closer than kNear): there the pixels
// nearest 0 (at least half a separation away) move apart by only
// P d^(P-1) times their separation, and go on along the critical orbit
// with that finer separation; a view around the critical point itself
// shows detail as fine as a pixel to the power P. The bits are those of
// that separation beside the values around c, with the guard bits of every
// reference. Past a region of a quarter, or after that first passage,
// pixels pass near 0 one by one, no longer together.
mpfr_prec_t JuliaPrecision(const TReferenceOrbit& ref, const TReferenceOrbit& critical, int power, long double radius,
                           long double pixel)
{
    constexpr long double kLargeRegion = 0.25L;
    constexpr long double kNear = 0x1p-8L;
    // The size of the step's derivative P z^(P-1) at |z| = x.
    auto derivative = [power](long double x) {
        long double y = power;
        for (int i = 1; i < power; ++i) y *= x;
        return y;
    };
    long double r = radius, s = pixel;
    for (int64_t m = 0; m < ref.M() && r < kLargeRegion; ++m) {
        const long double a = CHypot(ref.Z[size_t(m)]);
        if (a <= std::max(2.0L * r, kNear)) {
            const long double d = std::max(a - r, s / 2.0L);
            const long double folded = derivative(d) * s;
            const long double scale = std::max(1.0L, critical.Z.size() > 1 ? CHypot(critical.Z[1]) : 0.0L);
            if (!(folded > 0.0L)) return CentrePrecision(kDeepMinWidth);
            const long double bits = std::ceil(std::log2(scale / folded)) + 64;
            return mpfr_prec_t(std::min(bits, static_cast<long double>(CentrePrecision(kDeepMinWidth))));
        }
        const long double grow = derivative(a);
        s *= grow;
        r *= grow;
    }
    return 0;  // what the view's width gives
}

// Where a reference is looked for when the centre's does not serve: points
// of a 7 x 7 grid over the view, nearest to the centre first.
std::vector<TComplex> ReferenceCandidates(const TView& offsets)
{
    const TViewDelta delta = ViewDelta(offsets);
    std::vector<std::pair<int, TComplex>> grid;
    for (int j = -3; j <= 3; ++j)
        for (int i = -3; i <= 3; ++i) {
            const long double x = i / 8.0L, y = j / 8.0L;
            grid.emplace_back(i * i + j * j,
                              TComplex{delta.dx.Re * x + delta.dy.Re * y, delta.dx.Im * x + delta.dy.Im * y});
        }
    std::stable_sort(grid.begin(), grid.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TComplex> out;
    for (const auto& g : grid) out.push_back(g.second);
    return out;  // the centre first
}
}  // namespace

std::shared_ptr<const TDeepJob> PrepareDeepJob(const TDeepView& view, int32_t w, int32_t h, int32_t maxIter,
                                               const TDeepFormula& formula,
                                               const std::function<bool(int64_t)>& progress, const TComplex* reference,
                                               TOrbitCache* orbits)
{
    const int power = formula.Power;
    auto job = std::make_shared<TDeepJob>();
    job->Offsets = view.Offsets;
    job->Width = w;
    job->Height = h;
    job->MaxIter = maxIter;
    job->Formula = formula;
    job->Centre = TComplex{view.CentreRe.ToLongDouble(), view.CentreIm.ToLongDouble()};
    TOrbitStart start;
    // Set by the view alone (not by how the centre was made), so that
    // every program computes the same orbit for the same view.
    const mpfr_prec_t bits = ViewPrecision(view);
    mpfr_prec_t sum = std::max({bits, view.CentreRe.Precision(), view.CentreIm.Precision()});
    start.Power = power;
    start.Steps = int64_t(maxIter) + 1;
    start.ReserveAll = true;  // counted in DeepJobBytes
    bool stopped = false;
    // Progress in steps of the limit's orbit; a Julia set's two orbits
    // count half each.
    int64_t before = 0;
    const auto heard = [&](int64_t done) {
        if (progress && !progress(formula.Julia ? (before + done) / 2 : done)) stopped = true;
        return !stopped;
    };
    auto compute = [&](const TOrbitStart& from) {
        return orbits ? orbits->Orbit(from, heard) : ComputeOrbit(from, nullptr, heard);
    };
    // centre + offset, exact at the centre's precision for offset 0.
    auto pointAt = [&](TComplex offset, TMpfr& re, TMpfr& im) {
        re = TMpfr(sum);
        im = TMpfr(sum);
        mpfr_add(re.Get(), view.CentreRe.Get(), TMpfr(64, offset.Re).Get(), MPFR_RNDN);
        mpfr_add(im.Get(), view.CentreIm.Get(), TMpfr(64, offset.Im).Get(), MPFR_RNDN);
    };
    auto orbitAt = [&](TComplex offset) {
        if (formula.Julia) {
            // From the point, adding the constant (exact in 64 bits).
            pointAt(offset, start.StartRe, start.StartIm);
            start.AddRe = TMpfr(64, formula.JuliaC.Re);
            start.AddIm = TMpfr(64, formula.JuliaC.Im);
        } else {
            // From 0, adding the point.
            start.StartRe = TMpfr(bits);
            start.StartIm = TMpfr(bits);
            pointAt(offset, start.AddRe, start.AddIm);
        }
        return compute(start);
    };
    const long double pixel = ViewWidth(view.Offsets) / std::max({w, h, 1});
    const std::vector<TComplex> candidates =
        reference ? std::vector<TComplex>{*reference} : ReferenceCandidates(view.Offsets);
    // The first candidate that serves, else the one whose orbit lasts
    // longest; one orbit held at a time, within the job's share of memory.
    size_t chosen = 0;
    int64_t longest = -1;
    bool served = false;
    for (size_t i = 0; i < candidates.size() && !served; ++i) {
        job->Reference = {};
        job->Reference = orbitAt(candidates[i]);
        if (stopped) return nullptr;
        served = Serves(job->Reference, formula, pixel);
        if (served || job->Reference.M() > longest) {
            chosen = i;
            longest = job->Reference.M();
        }
    }
    if (!served && chosen != candidates.size() - 1) {
        job->Reference = {};
        job->Reference = orbitAt(candidates[chosen]);
        if (stopped) return nullptr;
    }
    job->ReferenceOffset = candidates[chosen];
    // The largest |dc| of any pixel from the reference: the farthest corner.
    long double dcMax = 0.0L;
    for (const TComplex& c : {view.Offsets.BottomLeft, view.Offsets.BottomRight, view.Offsets.TopLeft,
                              CSub(CAdd(view.Offsets.BottomRight, view.Offsets.TopLeft), view.Offsets.BottomLeft)})
        dcMax = std::max(dcMax, CHypot(CSub(c, job->ReferenceOffset)));
    // A table's progress is where its orbit's ended.
    int64_t tableAt = formula.Julia ? start.Steps / 2 : job->Reference.M();
    auto tableOf = [&](const TReferenceOrbit& orbit) {
        auto table = std::make_unique<TBlaTable>(
            orbit, power, kBlaEpsilon, dcMax, [&] { return !progress || progress(tableAt); }, formula.Julia);
        return table->Complete() ? std::move(table) : nullptr;
    };
    job->Table = tableOf(job->Reference);
    if (!job->Table) return nullptr;
    if (formula.Julia) {
        // The critical orbit at the reference's precision: a pixel that
        // passes near 0 carries on from it with a difference as small as
        // its distance from 0 was.
        auto criticalOrbit = [&] {
            before = start.Steps;
            TOrbitStart critical = start;
            critical.StartRe = TMpfr(start.StartRe.Precision());
            critical.StartIm = TMpfr(start.StartIm.Precision());
            return compute(critical);
        };
        job->Critical = criticalOrbit();
        if (stopped) return nullptr;
        // A view whose pixels pass near 0 together folds: their separation
        // becomes about a pixel to the power P, and both orbits need the
        // bits of that finer detail.
        const mpfr_prec_t need = JuliaPrecision(job->Reference, job->Critical, power, dcMax, pixel);
        if (need > sum) {
            sum = need;
            job->Reference = {};
            job->Critical = {};
            before = 0;
            job->Reference = orbitAt(job->ReferenceOffset);
            if (stopped) return nullptr;
            job->Critical = criticalOrbit();
            if (stopped) return nullptr;
            job->Table = tableOf(job->Reference);
            if (!job->Table) return nullptr;
        }
        tableAt = start.Steps;
        job->CriticalTable = tableOf(job->Critical);
        if (!job->CriticalTable) return nullptr;
    }
    job->Lanes = pixel >= kLanesMinPixel;
    if (job->Lanes) {
        job->ReferenceLane = MakeLaneOrbit(job->Reference, job->Table.get());
        if (formula.Julia) job->CriticalLane = MakeLaneOrbit(job->Critical, job->CriticalTable.get());
    }
    return job;
}

void DeepPixelsRun(const TDeepJob& job, std::span<TLanePixel> pixels, const std::function<bool()>& keepGoing,
                   TDeepPath path, TLaneSet set, long double h)
{
    const bool lanes = path == TDeepPath::Lanes || (path == TDeepPath::Job && job.Lanes);
    if (!lanes) {
        for (TLanePixel& p : pixels) {
            if (keepGoing && !keepGoing()) return;
            p.End = DeepPixelRunFromReference(job, p.Dc, p.State, h);
            p.Ended = true;
        }
        return;
    }
    TLaneOrbit reference, critical;  // only for a job that was not made for lanes
    const bool made = job.Lanes;
    if (!made) {
        reference = MakeLaneOrbit(job.Reference, job.Table.get());
        if (job.Formula.Julia) critical = MakeLaneOrbit(job.Critical, job.CriticalTable.get());
    }
    const TLaneOrbits orbits{&job.Reference,    job.Table.get(),         made ? &job.ReferenceLane : &reference,
                             &job.Critical,     job.CriticalTable.get(), made ? &job.CriticalLane : &critical,
                             job.Formula.Power, job.Formula.Julia};
    RunLanes(orbits, int64_t(job.MaxIter) + 1, pixels, keepGoing, set, h);
}
