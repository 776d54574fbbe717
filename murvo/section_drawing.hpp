#pragma once
// Drawing a sized and placed section, and the offset scale strips of the frame.
namespace murvo {

// Draws the current section.
void PLTXS();
// The frame's top and bottom offset scale strips, drawn on every new sheet with ground scaling
// off.
void PLTTHS();
void PLTBHS();

}  // namespace murvo
