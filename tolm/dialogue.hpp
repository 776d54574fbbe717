#pragma once
// TOLM's opening dialogue and its files: the input file, the cross-section file, the listing,
// the message catalogue and the command reader, the terrain model and the scratch file.

namespace tolm {

// Opens everything, in the order of the dialogue.
void OPXFLS();

void XINPTF();  // input file
void XOUPTF();  // cross-section file: new, overwritten or appended to
void XLISTF();  // listing, or none
void XTRNMF();  // terrain model
void XTEMPF();  // scratch file "SCRATCH.TMP"

// Closes and deletes the scratch file (nothing when it is not open).
void CLXFLS();

// Puts the cross-section file in place at the end of a complete run.
void close_cross_sections();

}  // namespace tolm

namespace tolm {

// Removes the scratch file when the run ends, however it ends.
struct ScratchRemoval {
    ScratchRemoval() = default;
    ScratchRemoval(const ScratchRemoval&) = delete;
    ScratchRemoval& operator=(const ScratchRemoval&) = delete;
    ~ScratchRemoval() { CLXFLS(); }
};

}  // namespace tolm
