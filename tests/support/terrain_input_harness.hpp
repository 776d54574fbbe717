#pragma once
// Runs TERRAIN's input and sort stages in-process on a command file in a temporary directory,
// with the files opened as the run dialogue opens them, and reads back what they leave.
#include <optional>
#include <string>
#include <vector>

#include "model/boundary.hpp"
#include "model/model_files.hpp"
#include "suite/command_reader.hpp"
#include "suite/files.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"
#include "support/test_support.hpp"
#include "terrain/input_records.hpp"
#include "terrain/stages.hpp"
#include "terrain/terrain_state.hpp"

namespace terrain_input_harness {

using terrain::RawPoint;

struct ListRecord {
    int16_t line, point;
    bool operator==(const ListRecord&) const = default;
};

class InputRun {
public:
    InputRun() : change_(dir_.path()) {
        testing_support::reset_suite_for_test("", &screen);
        terrain::reset_terrain_state();
        terrain::reset_input_records();
        model::reset_model_state();
        model::reset_boundary();
        const terrain::TMUNIT& u = terrain::units();
        suite::BFOPEN(u.raw_points, "SCRATCH", 26, true);
        terrain::TMPATH();
        suite::OPNERR(u.catalogue, "ERRMSG.$CT", 0, u.screen);
    }

    // Reads the command file with RDTMIN and then AUTOCT; returns the stop, if the run stopped.
    std::optional<suite::ProgramStop> read(const std::string& commands) {
        const terrain::TMUNIT& u = terrain::units();
        testing_support::write_file(dir_ / "input.cmd", commands);
        suite::TXOPEN(u.command, "input.cmd", false);
        suite::PRSNIT(u.command, 0, false, u.screen, 1, 2, 3);
        try {
            terrain::RDTMIN();
            terrain::AUTOCT();
        } catch (const suite::ProgramStop& stop) {
            return stop;
        }
        return std::nullopt;
    }

    std::vector<RawPoint> raw_points() { return terrain::read_raw_points(); }

    std::vector<ListRecord> list(int unit) {
        suite::rewind_file(unit);
        std::vector<ListRecord> records;
        std::vector<uint8_t> data;
        while (suite::read_record(unit, data)) {
            suite::RecordReader r(data);
            const int16_t line = r.i16();
            const int16_t point = r.i16();
            records.push_back({line, point});
        }
        return records;
    }

    // The point file stages as the driver runs them: CREPTF, the raw file closed and deleted,
    // ADZSRT; then the work records 1..NPNT.
    std::vector<model::WorkPoint> sort() {
        const terrain::TMUNIT& u = terrain::units();
        model::model_header().PNTHDL = u.work_points;
        suite::DAOPEN(u.work_points, "TMPPTF", 28, true);
        terrain::CREPTF();
        suite::FLCLOS(u.raw_points, "SCRATCH", true);
        terrain::ADZSRT();
        return work_points();
    }

    std::vector<model::WorkPoint> work_points() {
        std::vector<model::WorkPoint> points;
        for (int n = 1; n <= model::model_header().NPNT; ++n) points.push_back(model::REDPNT(n));
        return points;
    }

    const testing_support::TempDir& dir() const { return dir_; }

    std::string screen;

private:
    testing_support::TempDir dir_;
    testing_support::ChangeDir change_;
};

// Number of screen lines that begin with `start`.
inline int lines_starting(const std::string& screen, const std::string& start) {
    int n = 0;
    for (const std::string& line : testing_support::split_lines(screen))
        if (line.rfind(start, 0) == 0) ++n;
    return n;
}

}  // namespace terrain_input_harness
