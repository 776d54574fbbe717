#pragma once
// The mass-haul diagram: the mass ordinate against station, straight between stations. Its
// balance stations, where it crosses zero, and the free haul within a given distance.
#include <optional>
#include <vector>

namespace quantities {

struct MassPoint {
    double station = 0;
    double mass = 0;
};

// Where the ordinate changes sign, interpolated between stations; where it stays at zero over
// some stations before changing sign, the first of them. Touching zero and going back is no
// balance.
std::vector<double> balance_stations(const std::vector<MassPoint>& diagram);

// A horizontal chord of the diagram `distance` long whose ends lie on it, with the diagram on
// one side of it all the way between: the material of that loop between the chord and the
// loop's farthest point is carried no farther than the distance. The free haul is the largest
// such height over the diagram.
struct FreeHaul {
    double from = 0, to = 0;  // stations of the chord's ends
    double level = 0;         // the chord's ordinate
    double volume = 0;        // the height from the chord to the farthest point of its loop
    bool forward = true;      // a crest (material carried toward higher stations) or a sag
};
std::optional<FreeHaul> free_haul(const std::vector<MassPoint>& diagram, double distance);

}  // namespace quantities
