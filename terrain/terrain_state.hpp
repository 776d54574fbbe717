#pragma once
// TERRAIN's shared records: the file numbers of the run and the two tuning values.

namespace terrain {

struct TMUNIT {
    int keyboard = 5;
    int screen = 6;
    int command = 7;            // the TERRAIN input command file
    int raw_points = 8;         // "SCRATCH", later the sort file "SCRTC1"
    int sort_work = 9;          // "SCRTC2"
    int contour_list = 1;       // "SCRTC3"
    int path_list = 2;          // "SCRTC4"
    int number_map = 3;         // "SCRTC5"
    int contour_correction = 16;  // "CONLST"
    int path_correction = 17;     // "PTHLST"
    int catalogue = 10;         // ERRMSG.$CT
    int keywords = 15;          // TERRAIN.CMD and BOUNDARY.CMD (and EVIRON while it loads)
    int listing = 11;           // 0 when no listing was asked for
    int triangles = 12;         // the model's TRI file
    int work_points = 13;       // "TMPPTF"
    int header = 14;            // the model's HED file
    bool contours_present = false;
    bool paths_present = false;
};

struct TMTUNE {
    float THINRT = 0.02f;  // thin-triangle ratio (command 18)
    float SNAPDS = 1.5f;   // snap distance (command 19)
};

// How the mesh is being built. The first build takes the usual single-precision decisions; a
// model it leaves broken is built again with the decisions single precision can misjudge made
// exactly.
struct BuildMode {
    bool exact = false;
    // Check the mesh after every stage of the exact build, so that a fault is caught where it
    // is made (the test build; otherwise only the finished model is checked).
    bool check_every_stage = false;
};

// The program's one instance of each record.
TMUNIT& units();
TMTUNE& tuning();
BuildMode& build_mode();
void reset_terrain_state();

}  // namespace terrain
