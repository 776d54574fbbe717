#pragma once
// The labels and short extra lines of a section, generated while it is sized and drawn after
// its ground lines. Each is tested against the frame and adds its vertical reach to the
// section's extent.
//
// Notation: x are ground offsets from the centreline, y ground elevations; heights and the
// offsets of the standards are sheet units.
#include <array>
#include <cstdint>
#include <span>

namespace murvo {

inline constexpr int MAX_ANNOTATIONS = 30;
inline constexpr int MAX_STACKED_LINES = 5;

// Annotation types.
enum AnnotationType : int16_t {
    ANN_NUMBER = 1,
    ANN_STATION = 2,          // hundreds+remainder starting at the point
    ANN_SLOPE = 3,            // the value followed by ":1"
    ANN_CENTRELINE = 4,       // the letters L and C overlapped
    ANN_WORD = 5,             // "STATION"
    ANN_STATION_CENTRED = 6,  // hundreds+remainder with the "+" on the point
};

struct Annotation {
    float x = 0;       // ground offset of the text's start plus shift x hs
    float y = 0;       // ground elevation of the text's start
    float height = 0;  // sheet units
    float angle = 0;   // on the sheet, degrees
    float value = 0;
    // bits 0-2: decimals + 1 (modulo 8); bit 2 + type: the type; bits 12-15: pen modulo 7
    uint16_t code = 0;
};

struct ANNTBL {
    int16_t count = 0;
    std::array<Annotation, MAX_ANNOTATIONS> entry{};
};

struct StackedLine {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x already include shift x hs
    int16_t pen = 0;
    int16_t style = 0;
};

struct LINSTK {
    int16_t count = 0;
    std::array<StackedLine, MAX_STACKED_LINES> line{};
};

ANNTBL& annotations();
LINSTK& line_stack();
void reset_annotations();  // empties both stores

// Fields of an annotation's code word.
int annotation_decimals(uint16_t code);
int annotation_pen(uint16_t code);
bool annotation_is(uint16_t code, int type);

void PSHANN(float x, float y, float value, float height, int pen, int decimals, float angle,
            int type);
void PSHLIN(float x1, float y1, float x2, float y2, int pen, int style);

// Generators, called while sizing in this order (DCHSIZ only when finish ground is plotted).
void STASIZ();
void DCHSIZ();
void CLNSIZ();
void HORSIZ();
void SLOPES();

// The ends of the finish line.
void FINLIN(float x, float y);
void FINOFF(float x, float y);
void FINELV(float x, float y);

// Ditch items at the bottom xd, with the higher and lower ground elevations there.
void DCHLIN(float x, float hi, float lo);
void DCHELV(float x, float y, float hi, float lo);
void DCHOFF(float x, float hi, float lo);
void DCHLAB(float x, float hi, float lo);

// The ditch bottom among points start .. start + count (point numbers from 1).
struct DitchBottom {
    float x = 0, y = 0;
    bool failed = true;
};
DitchBottom FINDCL(std::span<const float> offsets, std::span<const float> elevations, int start,
                   int count);

// A slope ratio label on a segment: the ratio, its start and angle, or not ok.
struct SlopeLabel {
    float ratio = 0;
    float x = 0, y = 0;
    float angle = 0;
    bool ok = false;
};
SlopeLabel GETSLP(float x1, float y1, float x2, float y2);

}  // namespace murvo
