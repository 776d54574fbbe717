#pragma once
// TERRAIN's opening dialogue and file set-up, and the closing of its files.

namespace terrain {

inline constexpr const char* kTitle = "TERRAIN - version 2.09";
// The page-header notice: 50 characters.
inline constexpr const char* kMakerLine = "Earthwork Design Suite - Terrain Modelling Systems";

void OPTMFL();  // the whole dialogue and set-up, in order
void TMNPUT();  // command file
void TMLIST();  // listing
void TMCRET();  // model name and model files
void TMTPTF();  // raw point scratch file
void CLXFLS();  // closes and deletes the correction files

// Closes and deletes the raw point file after the point file has been created.
void close_raw_points();

// However the run ends, the scratch files still open when it ends are deleted with it (a
// complete run has closed and deleted them all already).
struct ScratchRemoval {
    ScratchRemoval() = default;
    ScratchRemoval(const ScratchRemoval&) = delete;
    ScratchRemoval& operator=(const ScratchRemoval&) = delete;
    ~ScratchRemoval();
};

// Writes a stage announcement and runs the stage.
template <typename Stage>
void stage(const char* announcement, Stage&& body);

void announce(const char* announcement);

template <typename Stage>
void stage(const char* announcement, Stage&& body) {
    announce(announcement);
    body();
}

}  // namespace terrain
