#include "model/model_files.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace model {

namespace {

TMHEAD the_header;
TMFNAM the_names;

// Error code reported when the header file is not open for writing (a bad file number).
constexpr int not_open_code = 9;

// Ends the run after a message that must stop it, for programs whose severe messages do not
// stop by themselves.
[[noreturn]] void end_run() {
    if (suite::program().severe_has_text) suite::stop_abnormally();
    suite::STOP("", 1);
}

// A record number a 16-bit model number can hold. Past 32767 the number would wrap when
// stored, below 1 there is no record: either way nothing is written and the run ends.
void check_number(int N, int too_many_message, const char* routine) {
    if (N >= 1 && N <= highest_number) return;
    if (N > highest_number) {
        suite::ERROR(too_many_message, routine, "", 0.0f, 0);
    } else {
        suite::ERROR(282, routine, "", 0.0f, static_cast<int16_t>(std::max(N, -32768)));
    }
    end_run();
}

int16_t raise_count(int16_t count, int N) {
    return static_cast<int16_t>(std::max<int>(count, N));
}

}  // namespace

TMHEAD& model_header() { return the_header; }
TMFNAM& model_file_names() { return the_names; }

void reset_model_state() {
    the_header = TMHEAD{};
    the_names = TMFNAM{};
}

void PUTPNT(int N, const PointRecord& point) {
    check_number(N, 280, "PUTPNT");
    suite::RecordWriter w;
    w.f32(point.X).f32(point.Y).f32(point.Z).i16(point.PTRI).i16(point.PNEXT);
    suite::write_direct(the_header.PNTHDL, N, w.bytes());
    the_header.NPNT = raise_count(the_header.NPNT, N);
}

void GETPNT(int N, PointRecord& point) {
    if (N < 1 || N > the_header.NPNT) return;
    std::array<uint8_t, point_record_length> data{};
    if (!suite::read_direct(the_header.PNTHDL, N, data)) return;
    suite::RecordReader r(data);
    point.X = r.f32();
    point.Y = r.f32();
    point.Z = r.f32();
    point.PTRI = r.i16();
    point.PNEXT = r.i16();
}

void PUTTRI(int N, const TriangleRecord& t) {
    check_number(N, 281, "PUTTRI");
    suite::RecordWriter w;
    w.i16(t.V1).i16(t.V2).i16(t.V3).i16(t.N1).i16(t.N2).i16(t.N3);
    suite::write_direct(the_header.TRIHDL, N, w.bytes());
    the_header.NTRI = raise_count(the_header.NTRI, N);
}

void GETTRI(int N, TriangleRecord& t) {
    if (N < 1 || N > the_header.NTRI) return;
    std::array<uint8_t, triangle_record_length> data{};
    if (!suite::read_direct(the_header.TRIHDL, N, data)) return;
    suite::RecordReader r(data);
    t.V1 = r.i16();
    t.V2 = r.i16();
    t.V3 = r.i16();
    t.N1 = r.i16();
    t.N2 = r.i16();
    t.N3 = r.i16();
}

WorkPoint REDPNT(int N) {
    WorkPoint p;
    if (N < 1) return p;
    std::array<uint8_t, work_record_length> data{};
    suite::read_direct(the_header.PNTHDL, N, data);
    suite::RecordReader r(data);
    p.X = r.f32();
    p.Y = r.f32();
    p.Z = r.f32();
    p.ANGLE = r.f32();
    p.RADSQ = r.f32();
    p.INFLAG = r.flag();
    p.PTRI = r.i16();
    p.PNEXT = r.i16();
    return p;
}

void WRTPNT(int N, const WorkPoint& p) {
    if (N < 1) return;  // there is no record 0 to write
    suite::RecordWriter w;
    w.f32(p.X).f32(p.Y).f32(p.Z).f32(p.ANGLE).f32(p.RADSQ).flag(p.INFLAG).i16(p.PTRI).i16(
        p.PNEXT);
    suite::write_direct(the_header.PNTHDL, N, w.bytes());
}

void WRTMHF(int unit) {
    // The file layer reports no error on a write; a unit that is not open is the failure
    // that can be seen here.
    if (!suite::is_open(unit)) {
        const auto code = suite::fmt_I(not_open_code, 9);
        suite::write_line(6, " WRTMHF ios = " + code);
        return;
    }
    suite::RecordWriter names;
    names.text(the_names.PNTNAM, name_length).text(the_names.TRINAM, name_length);
    suite::write_record(unit, names.bytes());
    suite::RecordWriter counts;
    counts.f64(the_header.X0).f64(the_header.Y0).f64(the_header.Z0);
    counts.i16(the_header.NPNT).i16(the_header.NTRI).i16(the_header.BSTART);
    counts.f32(the_header.ZMIN).f32(the_header.ZMAX);
    suite::write_record(unit, counts.bytes());
}

namespace {

// A header record that is missing or short ends the run with a read error.
[[noreturn]] void header_read_error(const std::string& file) {
    suite::write_line(6, " GETMHF: read error on model header file " + suite::trim(file));
    end_run();
}

}  // namespace

bool GETMHF(int unit, std::string_view name) {
    // Not cut to 40 characters: a name of 37 or more would lose its extension.
    const std::string file = suite::MKPATH(name, "HED");
    if (suite::BFOPEN(unit, suite::trim(file), header_names_length, false)) {
        suite::ERROR(9, "GETMHF", suite::trim(file), 0.0f, 0);
        return true;
    }
    std::vector<uint8_t> data;
    if (!suite::read_record(unit, data) || data.size() < header_names_length) {
        header_read_error(file);
    }
    {
        suite::RecordReader r(data);
        the_names.PNTNAM = r.text(name_length);
        the_names.TRINAM = r.text(name_length);
    }
    if (!suite::read_record(unit, data) || data.size() < header_counts_length) {
        header_read_error(file);
    }
    suite::RecordReader r(data);
    the_header.X0 = r.f64();
    the_header.Y0 = r.f64();
    the_header.Z0 = r.f64();
    the_header.NPNT = r.i16();
    the_header.NTRI = r.i16();
    the_header.BSTART = r.i16();
    the_header.ZMIN = r.f32();
    the_header.ZMAX = r.f32();
    suite::FLCLOS(unit, suite::trim(file), false);
    return false;
}

bool OPNDTM(int triangle_unit, int point_unit, std::string_view name) {
    if (GETMHF(triangle_unit, name)) return true;
    the_header.TRIHDL = triangle_unit;
    the_header.PNTHDL = point_unit;
    const std::string points = suite::trim(the_names.PNTNAM);
    const std::string triangles = suite::trim(the_names.TRINAM);
    if (suite::DAOPEN(point_unit, points, point_record_length, false)) {
        suite::FLCLOS(point_unit, points, false);
        suite::ERROR(12, "OPNDTM", points, 0.0f, 0);
        return true;
    }
    if (suite::DAOPEN(triangle_unit, triangles, triangle_record_length, false)) {
        suite::FLCLOS(triangle_unit, triangles, false);
        suite::FLCLOS(point_unit, points, false);
        suite::ERROR(13, "OPNDTM", triangles, 0.0f, 0);
        return true;
    }
    return false;
}

void INTMOV(std::span<const int16_t> source, std::span<int16_t> destination, int N) {
    const auto n = std::min<std::size_t>({N > 0 ? std::size_t(N) : 0, source.size(),
                                          destination.size()});
    std::copy_n(source.begin(), n, destination.begin());
}

void RELMOV(std::span<const float> source, std::span<float> destination, int N) {
    const auto n = std::min<std::size_t>({N > 0 ? std::size_t(N) : 0, source.size(),
                                          destination.size()});
    std::copy_n(source.begin(), n, destination.begin());
}

}  // namespace model
