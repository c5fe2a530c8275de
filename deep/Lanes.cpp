#include "deep/Lanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "deep/LaneSteps.h"

// The shortest merged step a lane leaves its vector for: 2^5 steps. Leaving
// it costs as much as some twenty plain steps; near a minibrot, where the
// merged steps are short, shorter ones cost more than they save
// (spirelle_bench S19).
constexpr size_t kLaneMergeLevel = 5;

TLaneOrbit MakeLaneOrbit(const TReferenceOrbit& ref, const TBlaTable* table)
{
    TLaneOrbit lane;
    const size_t n = ref.Z.size();
    lane.Re.resize(n);
    lane.Im.resize(n);
    lane.Merge.assign(n, -1.0);
    for (size_t m = 0; m < n; ++m) {
        lane.Re[m] = static_cast<double>(ref.Z[m].Re);
        lane.Im[m] = static_cast<double>(ref.Z[m].Im);
    }
    // The table's scale, within what doubles square without overflow.
    if (table) lane.Scale = static_cast<double>(std::min(table->Scale(), 0x1p500L));
    if (table && table->Levels() > kLaneMergeLevel && lane.Scale == table->Scale()) {
        // Level j holds the merges of 2^j steps starting at 1 + k 2^j.
        const size_t level = kLaneMergeLevel;
        const std::vector<TBlaStep>& steps = table->Level(level);
        const size_t length = size_t(1) << level;
        for (size_t k = 0; k < steps.size() && 1 + length * k < n; ++k)
            if (steps[k].Length >= int64_t(length)) lane.Merge[1 + length * k] = static_cast<double>(steps[k].Radius2);
    }
    return lane;
}

bool HasAvxLanes()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

namespace {
using namespace perturbation_detail;

struct TLane {
    TLanePixel* Pixel = nullptr;
    const TReferenceOrbit* Ref = nullptr;
    const TBlaTable* Table = nullptr;
    const TLaneOrbit* Orbit = nullptr;
    int64_t M = 0;
    double dRe = 0.0, dIm = 0.0, cRe = 0.0, cIm = 0.0;
    double ddRe = 0.0, ddIm = 0.0;  // the derivative, where the run tracks it
    int64_t m = 0, n = 0, passes = 0;
    bool OnCritical = false;
    // The estimate of d's relative error, and the step it was last raised
    // at.
    double Error = 0.0;
    int64_t ErrorAt = 0;
    TInteriorWatch Watch;
};

// A double's rounding, relative.
constexpr double kUnit = 0x1p-53;
// The smallest difference a lane carries on with after a rebase: its
// products with the orbit's values stay normal.
constexpr double kLaneSmallest = 0x1p-1000;

// The 80-bit loop from `s`, tracking the derivative where h > 0.
template <int P>
TPerturbedEnd Extended(const TLaneOrbits& o, const TComplex& dc, int64_t last, TPerturbedState& s, long double h)
{
    const TJuliaOrbits orbits{o.Reference, o.Table, o.Critical, o.CriticalTable};
    if (h > 0.0L) {
        if (o.Julia) return ContinuePerturbedJuliaWithDerivative<P>(orbits, dc, last, s, h);
        return ContinuePerturbedWithDerivative<P>(*o.Reference, dc, last, o.Table, s, h);
    }
    if (o.Julia) return ContinuePerturbedJulia<P>(orbits, dc, last, s);
    return ContinuePerturbed<P>(*o.Reference, dc, last, o.Table, s);
}

// The interior watch at a lane's landing, its proof in 80 bits.
template <int P>
bool Prove(const TLaneOrbits& o, TLane& lane, TComplex d, TComplex z, double zn)
{
    const TJuliaOrbits orbits{o.Reference, o.Table, o.Critical, o.CriticalTable};
    if (o.Julia) return WatchedInside<P, true>(lane.Watch, orbits, {}, d, lane.m, lane.OnCritical, lane.n, z, zn);
    return WatchedInside<P, false>(lane.Watch, orbits, lane.Pixel->Dc, d, lane.m, lane.OnCritical, lane.n, z, zn);
}

class TLaneRunner {
public:
    TLaneRunner(const TLaneOrbits& orbits, int64_t last, long double h) : FOrbits(orbits), FLast(last), FH(h) {}

    // Starts the pixel in the lane; false when it went to the 80-bit loop
    // instead and has ended there.
    bool Load(TLane& lane, TLanePixel& p) const
    {
        lane.Pixel = &p;
        TPerturbedState& s = p.State;
        if (FOrbits.Julia && s.n == 0) {
            s.d = p.Dc;
            if (FH > 0.0L) s.dd = TComplex{FH, 0.0L};
        }
        if (!(s.LaneError <= kLaneErrorLimit)) {
            // Handed to the 80-bit loop in an earlier round: it goes on there.
            Extend(p);
            lane.Pixel = nullptr;
            return false;
        }
        lane.OnCritical = FOrbits.Julia && s.OnCritical;
        Follow(lane, lane.OnCritical);
        const TComplex d = s.d;
        lane.Error = s.LaneError;
        lane.ErrorAt = s.n;
        lane.dRe = static_cast<double>(d.Re);
        lane.dIm = static_cast<double>(d.Im);
        lane.ddRe = static_cast<double>(s.dd.Re);
        lane.ddIm = static_cast<double>(s.dd.Im);
        lane.cRe = FOrbits.Julia ? 0.0 : static_cast<double>(p.Dc.Re);
        lane.cIm = FOrbits.Julia ? 0.0 : static_cast<double>(p.Dc.Im);
        lane.m = s.m;
        lane.n = s.n;
        lane.passes = s.passes;
        lane.Watch = s.Watch;
        return true;
    }

    // Takes the lane's steps that the vector loop leaves to it: after a
    // step (`stepped`), the escape test and the rebase; before the next,
    // the limit, the reference's end and merged steps. False once the
    // pixel has ended; true when its next step is a plain one.
    bool Settle(TLane& lane, bool stepped) const
    {
        for (;;) {
            if (stepped) {
                const double zr = lane.Orbit->Re[size_t(lane.m)] + lane.dRe;
                const double zi = lane.Orbit->Im[size_t(lane.m)] + lane.dIm;
                const double zn = (zr * zr) + (zi * zi);
                if (zn > kLaneEscapeBand) {
                    // Decided as the 80-bit loop decides, from the 80-bit Z_m.
                    const TComplex Zm = lane.Ref->Z[size_t(lane.m)];
                    const TComplex d{lane.dRe, lane.dIm};
                    const TComplex z = CAdd(Zm, d);
                    const long double zn80 = Norm(z);
                    if (zn80 >= kDoubtAbove || (zn80 > kDoubtBelow && EscapedInDoubt(*lane.Ref, lane.m, Zm, d, zn80))) {
                        End(lane, TPerturbedEnd{true, static_cast<uint32_t>(lane.n - 1), z, false,
                                                TComplex{lane.ddRe, lane.ddIm}});
                        return false;
                    }
                }
                const double scaled = zn * (lane.Orbit->Scale * lane.Orbit->Scale), before = ScaledNorm(lane);
                if (scaled < before) {
                    lane.dRe = zr;
                    lane.dIm = zi;
                    lane.m = 0;
                    ToCritical(lane);
                    // z is d's size or smaller: d's error grows by |d| / |z|.
                    if (!Raise(lane, std::sqrt(before / scaled))) return false;
                }
                if ((zn < lane.Watch.Below || lane.n >= lane.Watch.At) && Watched(lane, zn)) return false;
            }
            stepped = true;
            if (lane.n >= FLast) {
                End(lane, TPerturbedEnd{});
                return false;
            }
            if (lane.m == lane.M) {
                const double Zr = lane.Orbit->Re[size_t(lane.M)], Zi = lane.Orbit->Im[size_t(lane.M)];
                const double larger = std::max(std::hypot(Zr, Zi), std::hypot(lane.dRe, lane.dIm));
                lane.dRe = Zr + lane.dRe;
                lane.dIm = Zi + lane.dIm;
                lane.m = 0;
                ToCritical(lane);
                // The sum's error is a rounding of the larger part.
                if (!Raise(lane, larger / std::hypot(lane.dRe, lane.dIm))) return false;
            }
            if (!MergedStep(lane)) return true;
        }
    }

    // |d|^2 times the orbit's Scale squared, as the vector loop forms it.
    static double ScaledNorm(const TLane& lane)
    {
        const double s = lane.Orbit->Scale;
        const double sr = lane.dRe * s, si = lane.dIm * s;
        return (sr * sr) + (si * si);
    }

    // A merged step from the lane's place, taken in 80 bits, if the table
    // has one.
    bool MergedStep(TLane& lane) const
    {
        if (lane.m == 0 || !lane.Table) return false;
        if (!(ScaledNorm(lane) < lane.Orbit->Merge[size_t(lane.m)])) return false;
        TComplex d{lane.dRe, lane.dIm};
        const TBlaStep* step = lane.Table->Find(lane.m, d, FLast - lane.n);
        if (!step) return false;
        if (FH > 0.0L) {
            // A dd + B h, the merged step's own derivative.
            TComplex dd = CMul(step->A, TComplex{lane.ddRe, lane.ddIm});
            if (!FOrbits.Julia) dd = CAdd(dd, TComplex{step->B.Re * FH, step->B.Im * FH});
            lane.ddRe = static_cast<double>(dd.Re);
            lane.ddIm = static_cast<double>(dd.Im);
        }
        if (FOrbits.Julia) d = CMul(step->A, d);
        else d = CAdd(CMul(step->A, d), CMul(step->B, lane.Pixel->Dc));
        lane.dRe = static_cast<double>(d.Re);
        lane.dIm = static_cast<double>(d.Im);
        lane.m += step->Length;
        lane.n += step->Length;
        ++lane.passes;
        return true;
    }

private:
    // The interior watch's look at the lane's landing (|z|^2 = zn in
    // doubles); true when the pixel was proven inside and has ended.
    bool Watched(TLane& lane, double zn) const
    {
        const TComplex d{lane.dRe, lane.dIm};
        const TComplex z = CAdd(lane.Ref->Z[size_t(lane.m)], d);
        bool proven;
        switch (FOrbits.Power) {
        case 3: proven = Prove<3>(FOrbits, lane, d, z, zn); break;
        case 4: proven = Prove<4>(FOrbits, lane, d, z, zn); break;
        default: proven = Prove<2>(FOrbits, lane, d, z, zn); break;
        }
        if (proven) End(lane, TPerturbedEnd::ProvenInside());
        return proven;
    }
    void Follow(TLane& lane, bool critical) const
    {
        lane.Ref = critical ? FOrbits.Critical : FOrbits.Reference;
        lane.Table = critical ? FOrbits.CriticalTable : FOrbits.Table;
        lane.Orbit = critical ? FOrbits.CriticalLane : FOrbits.Lane;
        lane.M = lane.Ref->M();
    }
    void ToCritical(TLane& lane) const
    {
        if (!FOrbits.Julia || lane.OnCritical) return;
        lane.OnCritical = true;
        Follow(lane, true);
    }
    // Takes d's error, grown by `growth` at a rebase, with the roundings
    // of the steps since; a pixel whose error passes the limit goes to the
    // 80-bit loop from where it started (false: it has ended there).
    bool Raise(TLane& lane, double growth) const
    {
        lane.Error = (lane.Error + double(lane.n - lane.ErrorAt + 2) * kUnit) * growth;
        lane.ErrorAt = lane.n;
        // A difference near the doubles' smallest normal numbers would lose
        // bits in its products.
        if (lane.Error <= kLaneErrorLimit && !(std::hypot(lane.dRe, lane.dIm) < kLaneSmallest)) return true;
        ToExtended(lane);
        return false;
    }
    void ToExtended(TLane& lane) const
    {
        // From the pixel itself, not from a state an earlier round left in
        // doubles: the result is the 80-bit loop's, whatever the rounds.
        TLanePixel& p = *lane.Pixel;
        p.State = TPerturbedState{};
        if (FOrbits.Julia) p.State.d = p.Dc;
        if (FOrbits.Julia && FH > 0.0L) p.State.dd = TComplex{FH, 0.0L};
        p.State.LaneError = std::numeric_limits<float>::infinity();
        if (lane.Watch.IsOff()) p.State.Watch = TInteriorWatch::Off();
        Extend(p);
        lane.Pixel = nullptr;
    }
    void Extend(TLanePixel& p) const
    {
        switch (FOrbits.Power) {
        case 3: p.End = Extended<3>(FOrbits, p.Dc, FLast, p.State, FH); break;
        case 4: p.End = Extended<4>(FOrbits, p.Dc, FLast, p.State, FH); break;
        default: p.End = Extended<2>(FOrbits, p.Dc, FLast, p.State, FH); break;
        }
        p.Ended = true;
    }
    static void End(TLane& lane, const TPerturbedEnd& end)
    {
        TLanePixel& p = *lane.Pixel;
        const double error = lane.Error + double(lane.n - lane.ErrorAt) * kUnit;
        p.State = TPerturbedState{TComplex{lane.dRe, lane.dIm},
                                  lane.m,
                                  lane.n,
                                  lane.passes,
                                  lane.OnCritical,
                                  static_cast<float>(error),
                                  lane.Watch,
                                  TComplex{lane.ddRe, lane.ddIm}};
        p.End = end;
        p.Ended = true;
        lane.Pixel = nullptr;
    }

    const TLaneOrbits& FOrbits;
    const int64_t FLast;
    const long double FH;  // the pixel spacing when the derivative is tracked, else 0
};
}  // namespace

void RunLanes(const TLaneOrbits& orbits, int64_t last, std::span<TLanePixel> pixels,
              const std::function<bool()>& keepGoing, TLaneSet set, long double h)
{
    const bool avx = set == TLaneSet::Avx || (set == TLaneSet::Best && HasAvxLanes());
    const bool derivative = h > 0.0L;
    const TLaneSteps steps = derivative ? (avx ? AvxLaneStepsWithDerivative(orbits.Power, orbits.Julia)
                                               : BaseLaneStepsWithDerivative(orbits.Power, orbits.Julia))
                             : avx      ? AvxLaneSteps(orbits.Power, orbits.Julia)
                                        : BaseLaneSteps(orbits.Power, orbits.Julia);
    const TLaneRunner runner(orbits, last, h);
    constexpr int N = TLaneBlock::kLanes;
    TLane lanes[N];
    size_t next = 0;
    bool stopped = false;
    // Gives the lane the next pixel that needs a plain step, ending those
    // that end before one.
    auto fill = [&](TLane& lane) {
        while (next < pixels.size() && !stopped) {
            if (keepGoing && !keepGoing()) {
                stopped = true;
                break;
            }
            if (runner.Load(lane, pixels[next++]) && runner.Settle(lane, false)) return;
        }
        lane.Pixel = nullptr;
    };
    for (TLane& lane : lanes) fill(lane);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TLaneBlock block{};
    for (;;) {
        int64_t run = std::numeric_limits<int64_t>::max();
        const TLane* any = nullptr;
        for (const TLane& lane : lanes)
            if (lane.Pixel) {
                run = std::min({run, lane.M - lane.m, last - lane.n, std::max<int64_t>(1, lane.Watch.At - lane.n)});
                any = &lane;
            }
        if (!any) break;
        for (int k = 0; k < N; ++k) {
            const TLane& lane = lanes[k].Pixel ? lanes[k] : *any;
            block.Re[k] = lane.Orbit->Re.data() + lane.m;
            block.Im[k] = lane.Orbit->Im.data() + lane.m;
            block.Merge[k] = lane.Orbit->Merge.data() + lane.m;
            // An empty lane's NaN never raises an event.
            block.dRe[k] = lanes[k].Pixel ? lane.dRe : nan;
            block.dIm[k] = lanes[k].Pixel ? lane.dIm : nan;
            block.cRe[k] = lane.cRe;
            block.cIm[k] = lane.cIm;
            block.Below[k] = lane.Watch.Below;
            block.ddRe[k] = lanes[k].Pixel ? lane.ddRe : 0.0;
            block.ddIm[k] = lanes[k].Pixel ? lane.ddIm : 0.0;
        }
        block.H = static_cast<double>(h);
        block.Scale = any->Orbit->Scale;
        const int64_t taken = steps(block, long(run));
        for (int k = 0; k < N; ++k) {
            TLane& lane = lanes[k];
            if (!lane.Pixel) continue;
            lane.dRe = block.dRe[k];
            lane.dIm = block.dIm[k];
            if (derivative) {
                lane.ddRe = block.ddRe[k];
                lane.ddIm = block.ddIm[k];
            }
            lane.m += taken;
            lane.n += taken;
            lane.passes += taken;
            if (!runner.Settle(lane, true)) fill(lane);
        }
    }
}
