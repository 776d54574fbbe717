#include "model/model_files.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "suite/console.hpp"
#include "suite/files.hpp"
#include "suite/layout_format.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "suite/text.hpp"

namespace model {

namespace {

TMFNAM the_names;
ModelRefusal refusal = ModelRefusal::none;

// Error code reported when the header file is not open for writing (a bad file number).
constexpr int not_open_code = 9;

constexpr int damaged_header_message = 342;
constexpr int point_count_message = 343;
constexpr int triangle_count_message = 344;
constexpr int impossible_counts_message = 345;

// Ends the run after a message that must stop it, for programs whose severe messages do not
// stop by themselves.
[[noreturn]] void end_run() {
    if (suite::program().severe_has_text) suite::stop_abnormally();
    suite::STOP("", 1);
}

}  // namespace

namespace detail {

TMHEAD the_header;
RecordFile<PointRecord> point_file;
RecordFile<TriangleRecord> triangle_file;
RecordFile<WorkPoint> work_file;

void refuse_number(int N, int too_many_message, const char* routine) {
    if (N > highest_number) {
        suite::ERROR(too_many_message, routine, "", 0.0f, 0);
    } else {
        suite::ERROR(282, routine, "", 0.0f, static_cast<int16_t>(std::max(N, -32768)));
    }
    end_run();
}

}  // namespace detail

namespace {

using detail::the_header;

// The bytes of `count` records of `length` bytes (none for a count below 0).
std::size_t record_bytes(int count, int length) {
    return static_cast<std::size_t>(std::max(count, 0)) * static_cast<std::size_t>(length);
}

// The file open on `unit` holds exactly `count` records of `length` bytes.
bool holds_exactly(int unit, int count, int length) {
    return count >= 0 && suite::direct_file_bytes(unit) == record_bytes(count, length);
}

}  // namespace

TMFNAM& model_file_names() { return the_names; }

void reset_model_state() {
    the_header = TMHEAD{};
    the_names = TMFNAM{};
}

void WRTMHF(int unit) {
    // A unit that is not open is the failure seen here; a write that fails is reported by the
    // file layer with the file's name, and the run ends without a model.
    if (!suite::is_open(unit)) {
        const auto code = suite::fmt_I(not_open_code, 9);
        suite::write_line(6, " WRTMHF ios = " + code);
        return;
    }
    suite::SequentialFile<TMFNAM>(unit).write(the_names);
    suite::SequentialFile<TMHEAD>(unit).write(the_header);
}

void close_built_model(int header_unit) {
    suite::close_together({the_header.PNTHDL, the_header.TRIHDL, header_unit});
}

namespace {

// A model that cannot be read as one: the message, every file of it closed, the error flag.
bool refuse_model(ModelRefusal why, int message, const char* routine, const std::string& file,
                  std::initializer_list<int> units) {
    refusal = why;
    for (int unit : units) suite::FLCLOS(unit, "", false);
    suite::ERROR(message, routine, suite::trim(file), 0.0f, 0);
    return true;
}

// Reads one header record of exactly R::size bytes; false when it is missing, cut or damaged.
template <class R> bool read_header_record(int unit, R& record) {
    std::vector<uint8_t> data;
    if (suite::try_read_record(unit, data) != suite::RecordRead::ok || data.size() != R::size) return false;
    suite::decode(data.data(), record);
    return true;
}

}  // namespace

bool GETMHF(int unit, std::string_view name) {
    // Not cut to 40 characters: a name of 37 or more would lose its extension.
    const std::string file = suite::MKPATH(name, "HED");
    refusal = ModelRefusal::none;
    if (suite::BFOPEN(unit, suite::trim(file), header_names_length, false)) {
        refusal = ModelRefusal::no_header;
        suite::ERROR(9, "GETMHF", suite::trim(file), 0.0f, 0);
        return true;
    }
    // Read into copies: a damaged header leaves the records in memory as they were.
    TMFNAM names;
    TMHEAD counts = the_header;
    if (!read_header_record(unit, names) || !read_header_record(unit, counts)) {
        return refuse_model(ModelRefusal::damaged_header, damaged_header_message, "GETMHF", file, {unit});
    }
    the_names = names;
    the_header = counts;
    suite::FLCLOS(unit, suite::trim(file), false);
    return false;
}

ModelRefusal model_refusal() { return refusal; }

bool OPNDTM(int triangle_unit, int point_unit, std::string_view name) {
    if (GETMHF(triangle_unit, name)) return true;
    the_header.TRIHDL = triangle_unit;
    the_header.PNTHDL = point_unit;
    const std::string points = suite::trim(the_names.PNTNAM);
    const std::string triangles = suite::trim(the_names.TRINAM);
    // No more is read of either file than the header's count of records: the header names the
    // files, and a damaged name could be that of any file at all. A larger file does not match
    // the count and is refused below.
    if (suite::open_direct_input(point_unit, points, point_record_length,
                                 record_bytes(the_header.NPNT, point_record_length))) {
        suite::FLCLOS(point_unit, points, false);
        refusal = ModelRefusal::no_point_file;
        suite::ERROR(12, "OPNDTM", points, 0.0f, 0);
        return true;
    }
    if (suite::open_direct_input(triangle_unit, triangles, triangle_record_length,
                                 record_bytes(the_header.NTRI, triangle_record_length))) {
        suite::FLCLOS(triangle_unit, triangles, false);
        suite::FLCLOS(point_unit, points, false);
        refusal = ModelRefusal::no_triangle_file;
        suite::ERROR(13, "OPNDTM", triangles, 0.0f, 0);
        return true;
    }
    // The counts are checked against the files, so that no reader walks records that are not
    // there or takes a cut or mixed copy for a model.
    const TMHEAD& h = the_header;
    if (h.NPNT < 0 || h.NTRI < 0 || h.BSTART < 0 || h.BSTART > h.NPNT) {
        return refuse_model(ModelRefusal::impossible_counts, impossible_counts_message, "OPNDTM", suite::MKPATH(name, "HED"),
                            {point_unit, triangle_unit});
    }
    if (!holds_exactly(point_unit, h.NPNT, point_record_length)) {
        return refuse_model(ModelRefusal::point_count, point_count_message, "OPNDTM", points, {point_unit, triangle_unit});
    }
    if (!holds_exactly(triangle_unit, h.NTRI, triangle_record_length)) {
        return refuse_model(ModelRefusal::triangle_count, triangle_count_message, "OPNDTM", triangles,
                            {point_unit, triangle_unit});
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
