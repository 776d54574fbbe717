#pragma once
// How each plotter pen looks: its colour and line width on a picture, and its layer and
// colour number in a DXF drawing. Pens 1 to 8 differ; higher pens repeat them (9 is 1 again);
// pen 0 and below (no pen in the holder) draw thin grey.
#include <string>

#include "render/canvas.hpp"

namespace plotconv {

struct PenLook {
    render::Colour colour;
    double width_mm;
    int dxf_colour;  // AutoCAD colour number
    const char* colour_name;
};

const PenLook& pen_look(int pen);
// The DXF layer of a pen: "PEN1" ... "PEN8", "PEN0" for pens 0 and below.
std::string pen_layer(int pen);
// The pen whose look a pen takes: 1 to 8, or 0.
int pen_slot(int pen);

}  // namespace plotconv
