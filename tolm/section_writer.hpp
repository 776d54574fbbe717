#pragma once
// The cross-section file as TOLM writes it: a header line with the label, the station and up
// to three (offset, elevation) pairs, then continuation lines of up to three pairs.

namespace tolm {

// Writes the current section point list with the station of the current section line and the
// label of the surface kind to the cross-section channel.
void WRTSEC();

}  // namespace tolm
