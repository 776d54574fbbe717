#pragma once
// The alignment as TOLM reads it, shared with the other tools in alignment/.
#include "alignment/alignment_run.hpp"

namespace corridor {

using alignment::AlignmentRequest;
using alignment::AlignmentRun;
using alignment::Row;
using alignment::run_alignment;
using alignment::set_message_sink;
using alignment::TolmSession;

}  // namespace corridor
