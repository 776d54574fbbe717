// Point file creation from the raw points, and the sort of the work point file by angle and
// distance about the centre. The points are taken in 512-point chunks, each heap-sorted through
// an index array, and the chunks merged into one sorted run in memory: on equal keys a point
// of an earlier chunk comes first, and within a chunk the heap sort's order holds, exactly as
// when each chunk is merged in turn into a growing run on scratch files.
#include "terrain/point_sort.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/model_files.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "terrain/input_records.hpp"
#include "terrain/scratch_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain {

namespace {

// The sort runs in memory. Its two scratch files are still created, empty, and removed, so that
// a scratch location that cannot be written still ends the run with message 4.
constexpr int scratch_record_length = SortRecord::size;

// Points left out because they lie within one unit of the centre or of the point kept before
// them (the centre's own input record aside), reported once with their number after the sort.
int near_points = 0;

SortRecord entry(const SortBuffer& b, int16_t j) {
    const auto k = static_cast<std::size_t>(j);
    return {b.X[k], b.Y[k], b.Z[k], b.ANGLE[k], b.RADSQ[k], b.number[k]};
}

// key(IX(i)) > key(IX(j)) for buffer positions
bool greater(const SortBuffer& b, int16_t i, int16_t j) {
    const auto a = static_cast<std::size_t>(i);
    const auto c = static_cast<std::size_t>(j);
    return LCHANG(b.ANGLE[a], b.RADSQ[a], b.ANGLE[c], b.RADSQ[c]);
}

}  // namespace

bool LCHANG(float A1, float R1, float A2, float R2) { return A1 > A2 || (A1 == A2 && R1 > R2); }

void CREPTF() {
    model::TMHEAD& h = model::model_header();
    h.NPNT = 0;
    h.BSTART = 0;
    h.ZMIN = 0;
    h.ZMAX = 0;
    near_points = 0;
    model::WorkPoint centre;
    centre.INFLAG = true;
    centre.PTRI = h.CENTNO;
    model::WRTPNT(1, centre);

    const std::vector<RawPoint> raw = take_raw_points();
    std::size_t next = 0;
    int K = 2;
    int too_far = 0;
    for (;;) {
        if (K >= 32767) {
            suite::ERROR(6, "CREPNT", " ", 0.0f, 0);
            break;
        }
        if (next == raw.size()) break;
        const double X = raw[next].X;
        const double Y = raw[next].Y;
        const double Z = raw[next].Z;
        const int16_t number = raw[next].number;
        ++next;
        const double x = X - h.X0;
        const double y = Y - h.Y0;
        const double z = Z - h.Z0;
        if (z > h.ZMAX) h.ZMAX = static_cast<float>(z);
        if (h.ZMIN > z) h.ZMIN = static_cast<float>(z);
        const double radsq = y * y + x * x;
        if (radsq < 1.0) {
            if (number != h.CENTNO) ++near_points;
            continue;
        }
        // Beyond 2^23 units from the centre a single cannot keep points one unit apart, and
        // the mesh built from such points folds over itself.
        if (std::fabs(x) > farthest_coordinate || std::fabs(y) > farthest_coordinate) {
            ++too_far;
            continue;
        }
        // The decimal constants are those of the original formula, not multiples of pi, so
        // every angle carries the same small offset; MOD is a - b * trunc(a / b).
        const double a = std::atan2(y, x) + 12.56637062;
        const double angle = a - 6.283185308 * std::trunc(a / 6.283185308);
        model::WorkPoint w;
        w.X = static_cast<float>(x);
        w.Y = static_cast<float>(y);
        w.Z = static_cast<float>(z);
        w.ANGLE = static_cast<float>(angle);
        w.RADSQ = static_cast<float>(radsq);
        w.INFLAG = true;
        w.PTRI = number;
        w.PNEXT = 0;
        model::WRTPNT(K, w);
        ++K;
    }
    h.NPNT = static_cast<int16_t>(K - 1);
    if (too_far > 0) suite::ERROR(215, "CREPTF", " ", 0.0f, static_cast<int16_t>(std::min(too_far, 32767)));
}

int GETBUF(SortBuffer& buffer, int START, int N) {
    for (int i = 1; i <= N; ++i) {
        ++START;
        const model::WorkPoint w = model::REDPNT(START);
        const auto k = static_cast<std::size_t>(i);
        buffer.X[k] = w.X;
        buffer.Y[k] = w.Y;
        buffer.Z[k] = w.Z;
        buffer.ANGLE[k] = w.ANGLE;
        buffer.RADSQ[k] = w.RADSQ;
        buffer.number[k] = w.PTRI;
    }
    return START;
}

void SHFTUP(int L, SortBuffer& buffer, int IR) {
    auto& IX = buffer.IX;
    const int16_t T = IX[static_cast<std::size_t>(L)];
    int I = L;
    for (;;) {
        int J = 2 * I;
        if (J > IR) break;
        if (J < IR && greater(buffer, IX[static_cast<std::size_t>(J + 1)], IX[static_cast<std::size_t>(J)]))
            ++J;
        if (!greater(buffer, IX[static_cast<std::size_t>(J)], T)) break;
        IX[static_cast<std::size_t>(I)] = IX[static_cast<std::size_t>(J)];
        I = J;
    }
    IX[static_cast<std::size_t>(I)] = T;
}

void HPSORT(SortBuffer& buffer, int N) {
    for (int L = N / 2; L >= 2; --L) SHFTUP(L, buffer, N);
    for (int K = N; K >= 2; --K) {
        SHFTUP(1, buffer, K);
        std::swap(buffer.IX[1], buffer.IX[static_cast<std::size_t>(K)]);
    }
}

void BUFMRG(std::vector<SortRecord>& run, const SortBuffer& buffer, int N) {
    for (int I = 1; I <= N; ++I) run.push_back(entry(buffer, buffer.IX[static_cast<std::size_t>(I)]));
}

void MRGRUN(std::vector<SortRecord>& run) {
    // Concatenated in chunk order, each chunk in its heap-sorted order: a stable sort gives
    // the order of the chunk-by-chunk merge, which on equal keys keeps the earlier record first.
    // The keys are finite (CREPTF keeps only points within 2^23 of the centre), so the
    // comparison is a strict weak order.
    std::stable_sort(run.begin(), run.end(), [](const SortRecord& a, const SortRecord& b) {
        return LCHANG(b.ANGLE, b.RADSQ, a.ANGLE, a.RADSQ);
    });
}

void CPYSRT(const std::vector<SortRecord>& run) {
    model::TMHEAD& h = model::model_header();
    int npnt = 1;
    float PX = 0, PY = 0;
    for (const SortRecord& r : run) {
        const float d = DIST2(r.X, r.Y, PX, PY);
        if (d <= 1.0f) {  // a not-a-number distance keeps the point
            ++near_points;
            continue;
        }
        ++npnt;
        model::WorkPoint w;
        w.X = r.X;
        w.Y = r.Y;
        w.Z = r.Z;
        w.ANGLE = r.ANGLE;
        w.RADSQ = r.RADSQ;
        w.INFLAG = true;
        w.PTRI = r.number;
        w.PNEXT = 0;
        model::WRTPNT(npnt, w);
        PX = r.X;
        PY = r.Y;
    }
    h.NPNT = static_cast<int16_t>(npnt);
}

void ADZSRT() {
    const TMUNIT& u = units();
    if (suite::BFOPEN(u.raw_points, "SCRTC1", scratch_record_length, true)) {
        suite::ERROR(4, "ADZSRT", "SCRTC1", 0.0f, 0);
        suite::stop_abnormally();
    }
    if (suite::BFOPEN(u.sort_work, "SCRTC2", scratch_record_length, true)) {
        suite::FLCLOS(u.raw_points, "SCRTC1", true);
        suite::ERROR(4, "ADZSRT", "SCRTC2", 0.0f, 0);
        suite::stop_abnormally();
    }
    model::TMHEAD& h = model::model_header();
    int REMAIN = h.NPNT - 1;
    int START = 1;
    std::vector<SortRecord> run;
    run.reserve(static_cast<std::size_t>(std::max(REMAIN, 0)));
    SortBuffer buffer;
    while (REMAIN > 0) {
        const int N = REMAIN < sort_chunk ? REMAIN : sort_chunk;
        REMAIN -= N;
        START = GETBUF(buffer, START, N);
        for (int i = 1; i <= N; ++i) buffer.IX[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
        HPSORT(buffer, N);
        BUFMRG(run, buffer, N);
    }
    MRGRUN(run);
    CPYSRT(run);
    suite::FLCLOS(u.raw_points, "SCRTC1", true);
    suite::FLCLOS(u.sort_work, "SCRTC2", true);
    // Points lost this way are said once; a path or contour point among them is named later,
    // when the lines are translated.
    if (near_points > 0) suite::ERROR(312, "ADZSRT", " ", 0.0f, static_cast<int16_t>(std::min(near_points, 32767)));
}

}  // namespace terrain
