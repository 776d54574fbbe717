#pragma once
// Drawing a sized and placed section, and the offset scale strips of the frame.
namespace murvo {

// Draws the current section: elevation strips, its offset scale, the stacked lines, both
// ground lines and the annotations, then advances on the sheet.
void PLTXS();
void PLTVRT();
void PLTHOR();
void PLTLIN();
void PLTFGR();
void PLTEXG();
void PLTANN();
// The frame's top and bottom offset scale strips, drawn on every new sheet with ground scaling
// off.
void PLTTHS();
void PLTBHS();

}  // namespace murvo
