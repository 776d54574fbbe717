#pragma once
// The alignment as TOLM reads it, for the tools that build on a road's alignment (corridor,
// quantities): the TOLM input file run through TOLM's own two reading phases, with TOLM's own
// element geometry and station generation, but every element and station handed to the tool
// instead of being cut. TOLM's messages come out on standard error with the file and line they
// concern.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tolm/stations.hpp"
#include "toolkit/messages.hpp"
#include "toolkit/suite_session.hpp"

namespace alignment {

struct Row {
    float station = 0;
    tolm::Frame frame;      // model-relative, about the run's origin
    tolm::Element element;  // the element the station lies on
};

struct AlignmentRun {
    double origin_x = 0, origin_y = 0;  // what the coordinates are relative to
    float reference_x = 0, reference_y = 0;  // the REFERENCE point, relative to the origin
    float first = 0;  // the first station cut
    float last = 0;   // the last station asked for: LAST STATION, or the end of the alignment
    std::vector<tolm::Element> elements;
    std::vector<Row> rows;
};

struct AlignmentRequest {
    std::string path;  // the TOLM input file
    double origin_x = 0, origin_y = 0;
    std::optional<float> interval;       // in place of the file's INTERVAL
    std::vector<double> extra_stations;  // cut as well, like SELECT stations
    bool quiet = false;                  // messages already shown by an earlier run
};

// One run of the file. Errors in it (TOLM's messages of error severity, a STOP) are a
// toolkit::ToolError after the messages have been shown; warnings are shown and the run goes on.
AlignmentRun run_alignment(const AlignmentRequest& request);

// Where the file's messages go (standard error unless a test collects them).
void set_message_sink(std::vector<std::string>* lines);

// The suite set up as TOLM runs (environment, catalogue, console), with every screen line
// shown as a message about `subject`, at the line `line()` tells when that is not 0.
class TolmSession {
public:
    TolmSession(std::string subject, bool quiet, std::function<int()> line = {});
    bool failed() const { return failed_; }  // a message of error severity was shown

private:
    bool failed_ = false;
    toolkit::SuiteSession suite_;
};

// A station as hundreds "+" remainder: 1234.5 as "12+34.50".
using toolkit::station_text;

}  // namespace alignment
