/*
 * Builds one closed polygon from boundary cards in a single shared record. DEFBND stores the start
 * point, then reads cards in a loop and hands each to NVRSBD for a coordinate pair or, through
 * NEBD, NWBD, SEBD and SWBD, to leg for a bearing and distance from the last vertex. These append
 * through add_vertex and return an error flag that DEFBND gathers, so one bad card does not end
 * the reading.
 */
#include "model/boundary.hpp"

#include <cmath>
#include <string>

#include "model/model_files.hpp"
#include "model/single_trig.hpp"
#include "suite/messages.hpp"
#include "suite/program.hpp"

namespace model {

namespace {

TMBND boundary_record;

constexpr int boundary_keywords = 6;  // INVERSE NE NW SE SW CLOSE
constexpr int too_few_vertices = 212;
constexpr int coordinate_too_large = 213;

// Stores (x, y) as the vertex after the last one, or refuses it. Returns the error flag.
bool add_vertex(double x, double y, const char* routine) {
    // Callers check for room first, since nothing here compares NB with boundary_last_vertex. Both
    // coordinates are tested before either is stored, so a refused vertex leaves the record as it
    // was.
    TMBND& b = boundary_record;
    for (double v : {x, y}) {
        if (!takes_coordinate(v)) {
            suite::ERROR(coordinate_too_large, routine, " ", static_cast<float>(v), 0);
            return true;
        }
    }
    // NB is raised before the store: from the empty state of 1 the first vertex lands in entry 2,
    // which keeps entry 1 free.
    ++b.NB;
    b.XB[static_cast<std::size_t>(b.NB)] = static_cast<float>(x);
    b.YB[static_cast<std::size_t>(b.NB)] = static_cast<float>(y);
    return false;
}

double value(const suite::Card& card, int position) {
    if (position < 1 || position > static_cast<int>(card.values.size())) return 0.0;
    return card.values[static_cast<std::size_t>(position - 1)];
}

void report(int number, const char* routine, const char* text) {
    suite::ERROR(number, routine, text, 0.0f, 0);
}

enum class Quadrant { NE, NW, SE, SW };

// One bearing-and-distance leg from the last vertex. The routine name and the texts of the
// messages are the calling routine's.
bool leg(const suite::Card& card, Quadrant quadrant, const char* routine, const char* keyword,
         const char* full_text) {
    TMBND& b = boundary_record;
    if (card.count < 2) {
        report(33, routine, keyword);
        return true;
    }
    if (card.count > 4) {
        report(39, routine, keyword);
        return true;
    }
    if (b.NB >= boundary_last_vertex) {
        report(66, routine, full_text);
        return true;
    }
    const double d = value(card, 1);
    // Degrees, then minutes and seconds when present.
    float bearing = static_cast<float>(value(card, 2));
    // Minutes and seconds add fractions of a degree: 45 30 36 gives 45 + 0.5 + 0.01 = 45.51.
    if (card.count >= 3) bearing += static_cast<float>(value(card, 3)) / 60.0f;
    if (card.count >= 4) bearing += static_cast<float>(value(card, 4)) / 3600.0f;
    constexpr float radians_per_degree = 0.017453292f;
    float a = 0;
    switch (quadrant) {
        // Bearings open from north or south, while the cosine and sine want an angle
        // counter-clockwise from east: a bearing of 30 becomes 60 for NE, 120 for NW, 300 for SE
        // and 240 for SW.
        case Quadrant::NE: a = (90.0f - bearing) * radians_per_degree; break;
        case Quadrant::NW: a = (bearing + 90.0f) * radians_per_degree; break;
        case Quadrant::SE: a = (bearing + 270.0f) * radians_per_degree; break;
        case Quadrant::SW: a = (270.0f - bearing) * radians_per_degree; break;
    }
    const auto last = static_cast<std::size_t>(b.NB);
    // No bias is added: the last vertex already carries it, and a leg is relative to that vertex.
    return add_vertex(b.XB[last] + d * cos_single(a), b.YB[last] + d * sin_single(a), routine);
}

}  // namespace

TMBND& boundary() { return boundary_record; }
void reset_boundary() { boundary_record = TMBND{}; }

bool DEFBND(const suite::Card& start, int maximum, BoundaryBias bias) {
    // With another vocabulary the end of the file would not read as CLOSE and the loop below
    // would never end.
    suite::check_vocabulary(boundary_keywords, "DEFBND", "BOUNDARY.CMD");
    TMBND& b = boundary_record;
    // Old coordinates stay in the arrays; resetting NB is what drops the previous polygon.
    b.NB = 1;
    b.defined = false;
    if (start.count != 2) {
        report(28, "DEFBND", "DEFINE_BOUNDARY");
        return true;
    }
    if (add_vertex(value(start, 1) + bias.x, value(start, 2) + bias.y, "DEFBND")) return true;
    // The start card counts as the first, so the close needs at least two more.
    int cards = 1;
    bool failed = false;
    for (;;) {
        const suite::Card card = suite::DRDCRD(maximum);
        if (card.error) {
            // A card the reader rejected is noted but neither run nor counted, and reading goes on
            // to the close.
            failed = true;
            continue;
        }
        bool card_failed = false;
        switch (card.command) {
            case 1: card_failed = NVRSBD(card, bias); break;
            case 2: card_failed = NEBD(card); break;
            case 3: card_failed = NWBD(card); break;
            case 4: card_failed = SEBD(card); break;
            case 5: card_failed = SWBD(card); break;
            default: {
                bool close_failed = false;
                if (card.count != 0) {
                    report(54, "DEFBND", "CLOSE");
                    close_failed = true;
                }
                if (cards < 3) {
                    report(65, "DEFBND", " ");
                    close_failed = true;
                }
                // A polygon needs three vertices to bound anything.
                if (b.NB - 1 < 3) {
                    report(too_few_vertices, "DEFBND", " ");
                    close_failed = true;
                } else {
                    // Set from the vertex count alone: earlier failed cards show only in the
                    // returned flag.
                    b.defined = true;
                }
                return failed || close_failed;
            }
        }
        ++cards;
        if (card_failed) failed = true;
    }
}

bool NVRSBD(const suite::Card& card, BoundaryBias bias) {
    TMBND& b = boundary_record;
    if (card.count != 2) {
        report(28, "NVRSBD", "INVERSE");
        return true;
    }
    if (b.NB >= boundary_last_vertex) {
        report(66, "NVRSBD", " ");
        return true;
    }
    return add_vertex(value(card, 1) + bias.x, value(card, 2) + bias.y, "NVRSBD");
}

bool NEBD(const suite::Card& card) { return leg(card, Quadrant::NE, "NEBD", "NE", "NE"); }
bool NWBD(const suite::Card& card) { return leg(card, Quadrant::NW, "NWBD", "NW", " "); }
bool SEBD(const suite::Card& card) { return leg(card, Quadrant::SE, "SEBD", "SE", " "); }
bool SWBD(const suite::Card& card) { return leg(card, Quadrant::SW, "SWBD", "SW", "SW"); }

}  // namespace model
