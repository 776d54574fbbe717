#pragma once
// A plot metafile replayed as a pen plotter would: its sheets (pictures), each with its
// operator messages and what the pens drew, in sheet units. The replay checks the file's
// order as well: a metafile begins and ends, every picture ends before the next begins,
// nothing is drawn outside a picture or before a position is set in it. Any fault is a
// FormatError naming the byte offset.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "plotfile/plot_reader.hpp"

namespace plotfile {

struct SheetPoint {
    double x = 0, y = 0;  // sheet units from the sheet's lower left corner
};

// Character attributes in force for a text or marker; before the file sets them, a character
// is 0.12 wide and 0.14 high, upright, at spacing 1.
struct Characters {
    double width = 0.12, height = 0.14;  // sheet units
    double up_x = 0, up_y = 1;           // up vector, components -1 to 1
    double spacing = 1;
};

// Pen strokes: a polyline drawn in one piece with one pen (a move, then draws).
struct Stroke {
    int pen = 1;
    std::vector<SheetPoint> points;  // at least two
};

struct Text {
    int pen = 1;
    SheetPoint at;
    std::string text;  // the bytes as written
    Characters characters;
    std::size_t offset = 0;
};

struct Marker {
    int pen = 1;
    SheetPoint at;
    int number = 1;
    Characters characters;  // the marker takes the character height as its size
};

using Drawing = std::variant<Stroke, Text, Marker>;

struct Message {
    std::string text;
    bool pause = false;  // the device waits for the operator
};

struct Sheet {
    int number = 0;                  // as the begin-picture element numbers it
    std::vector<Message> messages;
    std::vector<Drawing> drawings;   // in the order drawn
    int draws = 0;                   // draw elements (segments of the strokes)
    std::size_t offset = 0;          // of the begin-picture element
};

struct Plot {
    double width = 0, height = 0;  // the drawing extent, sheet units; 0 when the file has none
    std::vector<Sheet> sheets;
};

Plot read_plot(std::span<const uint8_t> bytes);

// A coordinate word (or length) in sheet units.
double sheet_units(int word);

}  // namespace plotfile
