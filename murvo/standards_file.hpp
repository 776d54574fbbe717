#pragma once
// The drawing standards read from the FORMAT file (the groups and their layout are shared, in
// plotdata/): the shared records and the file dialogue.
#include "plotdata/standards_layout.hpp"

namespace murvo {

using plotdata::FORMAT_VERSION;
using plotdata::STANDARDS_RECORD_BYTES;
using plotdata::largest_sheet_dimension;
using plotdata::SheetStd;
using plotdata::VerticalStripStd;
using plotdata::HorizontalStripStd;
using plotdata::StationLabelStd;
using plotdata::CentrelineStd;
using plotdata::GroundStd;
using plotdata::SlopeStd;
using plotdata::DitchStd;
using plotdata::BreakPointStd;
using plotdata::LineStyleStd;
// The fourteen groups, members named as the records.
using plotdata::Standards;

Standards& standards();
void reset_standards();

// The FORMAT file dialogue: asks for the file name until a file is read in full with the right
// version. End of keyboard input ends the program.
void GETSTD(int keyboard, int screen, int format_unit);

// Reads both records of the open FORMAT file into the shared groups; returns true on failure
// (messages 151, 152, and 277 for a real of the groups that is not a finite number).
bool REDSTD(int format_unit);

}  // namespace murvo
