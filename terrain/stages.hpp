#pragma once
// The building stages of TERRAIN, in the order the driver runs them.

namespace terrain {

// Reading input data
void RDTMIN();  // reads the command file, writes the raw points and the path and contour lists
void AUTOCT();  // chooses the model centre

// Creating point file
void CREPTF();  // raw points to model coordinates, into the sort file

// Sorting the point file
void ADZSRT();  // external sort by angle and distance into the work point file

// Creating path and contour correction files
void PTHWRT();

// Building initial mesh
void RSA();

// Flagging points outside boundary
void INBND();

// Filling boundary concavities
void BNDFIL();
void RWPNTF(int final_point_unit);

// Optimizing the triangle shape
void TRIOPT();

// Fixing PATHS and CONTOURS
void CONFIX();
void PTHFIX();
void NOFLAT();

// Set-up of the contour and path list files, called during the opening dialogue.
void TMPATH();

}  // namespace terrain
