#pragma once
// The terrain model files: the header (HED), the point file (PNT), the triangle file (TRI) and
// TERRAIN's work point file, with the access routines through which every program reads and
// writes points and triangles. Nothing else touches these files.
//
// Record layouts (little-endian):
//   header      two framed sequential records: names (80 data bytes), counts (38 data bytes)
//   point       16 bytes: X Y Z (single), PTRI PNEXT (16-bit)
//   triangle    12 bytes: V1 V2 V3 N1 N2 N3 (16-bit)
//   work point  28 bytes: X Y Z ANGLE RADSQ (single), INFLAG (4-byte logical), PTRI PNEXT (16-bit)
// Point and triangle numbers are 16-bit, counted from 1; 0 means none.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "suite/files.hpp"

namespace model {

inline constexpr int point_record_length = 16;
inline constexpr int triangle_record_length = 12;
inline constexpr int work_record_length = 28;
inline constexpr int header_names_length = 80;   // data bytes of header record 1
inline constexpr int header_counts_length = 38;  // data bytes of header record 2
inline constexpr int name_length = 40;
inline constexpr int highest_number = 32767;     // largest point or triangle number
// The largest coordinate (absolute, in any of X, Y, Z) a model is built from: TERRAIN refuses a
// larger one, which single precision about the centre could not hold with any meaning. The
// tools that write TERRAIN's input keep to it too.
inline constexpr double largest_coordinate = 1.0E15;
// Whether v is a coordinate TERRAIN takes: finite and no larger than that.
inline bool takes_coordinate(double v) { return std::fabs(v) <= largest_coordinate; }

// The model header in memory; its stored fields are header record 2.
struct TMHEAD {
    double X0 = 0;       // absolute coordinates of the model centre
    double Y0 = 0;
    double Z0 = 0;
    int PNTHDL = 0;      // file number of the open point file (the work point file in TERRAIN)
    int16_t NPNT = 0;    // highest point record written
    int TRIHDL = 0;      // file number of the open triangle file
    int16_t NTRI = 0;    // highest triangle record written
    int16_t BSTART = 0;  // start of the outer-edge chain; 0 until the initial mesh exists
    float ZMIN = 0;      // lowest and highest input elevation relative to Z0
    float ZMAX = 0;
    int16_t CENTNO = 0;  // input sequence number of the centre point, 0 if none was set

    static constexpr std::size_t size = header_counts_length;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.X0); c(r.Y0); c(r.Z0); c(r.NPNT); c(r.NTRI); c(r.BSTART); c(r.ZMIN); c(r.ZMAX);
    }
};

// Full names of the point and triangle files, each 40 characters, blank padded: header
// record 1.
struct TMFNAM {
    std::string PNTNAM = std::string(name_length, ' ');
    std::string TRINAM = std::string(name_length, ' ');

    static constexpr std::size_t size = header_names_length;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c.text(r.PNTNAM, name_length); c.text(r.TRINAM, name_length);
    }
};

namespace detail {
extern TMHEAD the_header;
}
inline TMHEAD& model_header() { return detail::the_header; }
TMFNAM& model_file_names();
void reset_model_state();

// One record of the point file.
struct PointRecord {
    float X = 0;  // model coordinates
    float Y = 0;
    float Z = 0;
    int16_t PTRI = 0;   // a triangle holding the point
    int16_t PNEXT = 0;  // next point clockwise along the outer edge, 0 when not on it

    static constexpr std::size_t size = point_record_length;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.X); c(r.Y); c(r.Z); c(r.PTRI); c(r.PNEXT);
    }
};

// One record of the triangle file.
struct TriangleRecord {
    int16_t V1 = 0, V2 = 0, V3 = 0;  // vertices
    int16_t N1 = 0, N2 = 0, N3 = 0;  // neighbours across V1-V2, V2-V3, V3-V1; 0 on the outer edge

    static constexpr std::size_t size = triangle_record_length;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.V1); c(r.V2); c(r.V3); c(r.N1); c(r.N2); c(r.N3);
    }
};

// One record of the work point file.
struct WorkPoint {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float ANGLE = 0;  // polar angle about the centre, radians in [0, 2 pi)
    float RADSQ = 0;  // squared distance from the centre
    bool INFLAG = false;  // inside the user boundary
    int16_t PTRI = 0;     // input sequence number until the initial mesh, then a triangle
    int16_t PNEXT = 0;

    static constexpr std::size_t size = work_record_length;
    template <class Self, class Codec> static void fields(Self& r, Codec& c) {
        c(r.X); c(r.Y); c(r.Z); c(r.ANGLE); c(r.RADSQ); c.flag(r.INFLAG); c(r.PTRI); c(r.PNEXT);
    }
};

namespace detail {

// The typed records of the file open on a unit, looked up again only when the unit changes or
// a file has been opened, closed or grown since, so that a record access is a few instructions.
template <class R> class RecordFile {
public:
    suite::DirectFile<R>& on(int unit) {
        if (unit != unit_) [[unlikely]] {
            file_.emplace(unit);
            unit_ = unit;
        }
        return *file_;
    }

private:
    std::optional<suite::DirectFile<R>> file_;
    int unit_ = -1;
};

extern RecordFile<PointRecord> point_file;
extern RecordFile<TriangleRecord> triangle_file;
extern RecordFile<WorkPoint> work_file;

// A record number past 32767 (message too_many_message) or below 1 (message 282): reported, and
// the run ends.
[[noreturn, gnu::cold]] void refuse_number(int N, int too_many_message, const char* routine);

inline int16_t raise_count(int16_t count, int N) { return static_cast<int16_t>(count > N ? count : N); }

// Writes record N of a model file and raises its count to N; refuses a number no record can
// have with message too_many (past 32767) or 282.
template <class R>
void put_record(RecordFile<R>& file, int unit, int16_t& count, int N, const R& record, int too_many,
                const char* routine) {
    if (N < 1 || N > highest_number) [[unlikely]] refuse_number(N, too_many, routine);
    file.on(unit).write(N, record);
    count = raise_count(count, N);
}

// Reads record N of a model file when 1 <= N <= count; otherwise `record` stays as it was.
template <class R>
void get_record(RecordFile<R>& file, int unit, int count, int N, R& record) {
    if (N < 1 || N > count) return;
    file.on(unit).read(N, record);
}

}  // namespace detail

// Point file access (file PNTHDL). PUTPNT writes record N and raises NPNT to N. GETPNT reads
// record N only when 1 <= N <= NPNT and otherwise leaves `point` as it was. A number past
// 32767 cannot be stored: PUTPNT refuses it with a severe message.
inline void PUTPNT(int N, const PointRecord& point) {
    TMHEAD& head = model_header();
    detail::put_record(detail::point_file, head.PNTHDL, head.NPNT, N, point, 280, "PUTPNT");
}
inline void GETPNT(int N, PointRecord& point) {
    const TMHEAD& head = model_header();
    detail::get_record(detail::point_file, head.PNTHDL, head.NPNT, N, point);
}

// Triangle file access (file TRIHDL), the same way with NTRI.
inline void PUTTRI(int N, const TriangleRecord& triangle) {
    TMHEAD& head = model_header();
    detail::put_record(detail::triangle_file, head.TRIHDL, head.NTRI, N, triangle, 281, "PUTTRI");
}
inline void GETTRI(int N, TriangleRecord& triangle) {
    const TMHEAD& head = model_header();
    detail::get_record(detail::triangle_file, head.TRIHDL, head.NTRI, N, triangle);
}

// Work point file access (file PNTHDL while it holds the work point file); no range check and
// no count update. A record past the end of the file reads as zeros.
inline WorkPoint REDPNT(int N) { return detail::work_file.on(model_header().PNTHDL).get(N); }
inline void WRTPNT(int N, const WorkPoint& point) {
    if (N < 1) return;  // there is no record 0 to write
    detail::work_file.on(model_header().PNTHDL).write(N, point);
}

// Writes the two header records from TMFNAM and TMHEAD to the sequential file open on `unit`.
// A failed write prints "WRTMHF ios = " with the error code and returns.
void WRTMHF(int unit);

// Puts the model TERRAIN has built in place, after WRTMHF has written its header to
// `header_unit`: the point and triangle files and the header are completed under temporary
// names and renamed into place together, the header last, so that no header ever claims files
// that are incomplete. A file that cannot be written is reported with its name and the run ends
// abnormally without a model.
void close_built_model(int header_unit);

// Reads the header of model `name` (file <name>.HED) into TMFNAM and TMHEAD on `unit` and
// closes it. Returns true (the error flag) when the file cannot be opened (message 9) or is
// damaged (message 342).
bool GETMHF(int unit, std::string_view name);

// Opens model `name` for reading: header through GETMHF, then the point file on `point_unit`
// and the triangle file on `triangle_unit` by the names the header holds. Returns true when
// any of them cannot be opened (messages 9, 12, 13) or when they do not make one model: a
// header that is damaged or cut short (342), counts no model can have (345), a point or
// triangle file that does not hold exactly the records the header counts (343, 344; a copy cut
// short, or files of two models). Nothing stays open then.
bool OPNDTM(int triangle_unit, int point_unit, std::string_view name);

// Why the last GETMHF or OPNDTM refused the model, for tools that say it in their own words.
enum class ModelRefusal {
    none,
    no_header,          // 9
    damaged_header,     // 342
    no_point_file,      // 12
    no_triangle_file,   // 13
    impossible_counts,  // 345
    point_count,        // 343
    triangle_count,     // 344
};
ModelRefusal model_refusal();

// Copy N elements, element 1 first; nothing for N <= 0. Copies no more than both spans hold.
void INTMOV(std::span<const int16_t> source, std::span<int16_t> destination, int N);
void RELMOV(std::span<const float> source, std::span<float> destination, int N);

}  // namespace model
