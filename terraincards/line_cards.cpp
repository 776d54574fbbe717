/*
 * Turns a command file into break lines, one boundary and the list of cards as written, and throws
 * at the first card it cannot take. Each line is cut out by next_line, decoded against the keyword
 * table that fits the current state, and then extends a break line or goes as a boundary leg to
 * the model's routines. Those legs build up in the shared boundary record, which read_lines resets
 * first and copies into its result when the boundary closes.
 */
#include "terraincards/line_cards.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <string_view>

#include "model/boundary.hpp"
#include "suite/command_reader.hpp"
#include "suite/text.hpp"
#include "toolkit/command_line.hpp"
#include "toolkit/input_files.hpp"

namespace terraincards {

namespace {

// A fault of the file, named with its line.
toolkit::ToolError line_error(const std::string& path, long line, const std::string& what) {
    return toolkit::ToolError(path + ":" + std::to_string(line) + ": " + what);
}

constexpr int columns = 80;
constexpr int most_values = 25;           // terrain reads at most 25 values from a card
constexpr int most_boundary_vertices = 50;
constexpr double largest_value = 1.0E12;  // beyond this a coordinate is no survey's

// The cards that may be passed through, in the order of terrain's vocabulary, so that a card
// is recognised as terrain recognises it (the first keyword that begins it).
enum class Word { contour, path, more, define_boundary, close, build_model, inverse, ne, nw, se, sw };
struct Keyword {
    const char* text;
    Word word;
};
constexpr std::array<Keyword, 6> main_words{{{"CONTOUR", Word::contour},
                                             {"PATH", Word::path},
                                             {"*", Word::more},
                                             {"DEFINE_BOUNDARY", Word::define_boundary},
                                             {"CLOSE", Word::close},
                                             {"BUILD_MODEL", Word::build_model}}};
constexpr std::array<Keyword, 6> boundary_words{{{"INVERSE", Word::inverse},
                                                 {"NE", Word::ne},
                                                 {"NW", Word::nw},
                                                 {"SE", Word::se},
                                                 {"SW", Word::sw},
                                                 {"CLOSE", Word::close}}};
constexpr std::array<Keyword, 2> boundary_start{{{"DEFINE_BOUNDARY", Word::define_boundary},
                                                 {"BUILD_MODEL", Word::build_model}}};

// When blank is set the other members mean nothing, and word still reads as close, so a caller has
// to test blank first.
struct Decoded {
    bool blank = true;  // blank or comment card
    Word word = Word::close;
    std::string keyword;
    std::vector<double> values;
};

// A card that begins with none of `words` is refused, or, when `others_pass`, passed over as a
// comment card is.
template <std::size_t N>
Decoded decode(const std::string& path, long number, const std::string& line, const std::array<Keyword, N>& words,
               bool in_boundary, bool others_pass = false) {
    Decoded d;
    // The length fault is held back when other cards may pass, because only a keyword match shows
    // whether this card matters; otherwise even an overlong comment is refused.
    const bool too_long = suite::ENDSTR(line) > columns;
    if (too_long && !others_pass) throw line_error(path, number, "the card is longer than 80 columns");
    // Matching and number decoding use this folded copy, padded so that every column from 1 to 80
    // can be indexed. Columns count from 1, hence the - 1 at each access.
    const std::string card = suite::CVCASE(suite::pad(line, columns));
    int position = 1;
    while (position <= columns && (card[std::size_t(position - 1)] == ' ' || card[std::size_t(position - 1)] == '\t')) ++position;
    if (position > columns || card[std::size_t(position - 1)] == '!') return d;
    d.blank = false;
    int end = 0;
    for (const Keyword& k : words) {
        const std::string_view text(k.text);
        if (card.compare(std::size_t(position - 1), text.size(), text) == 0) {
            d.word = k.word;
            d.keyword = std::string(text);
            // Last column of the keyword: PATH starting in column 3 ends in column 6. A match
            // gives at least 1, so 0 stays free to mean that no keyword matched.
            end = position + int(text.size()) - 1;
            break;
        }
    }
    if (end == 0 && others_pass) {
        d.blank = true;
        return d;
    }
    if (too_long) throw line_error(path, number, "the card is longer than 80 columns");
    if (end == 0) {
        const suite::Token t = suite::NXTOKN(card, position);
        const std::string word = card.substr(std::size_t(t.position - 1), std::size_t(std::max(t.end - t.position + 1, 1)));
        if (in_boundary) {
            throw line_error(path, number, "'" + word + "' is not a boundary card (INVERSE, NE, NW, SE, SW or CLOSE)");
        }
        throw line_error(path, number, "'" + word + "' cannot be passed through: give only PATH, CONTOUR and "
                                       "DEFINE_BOUNDARY cards, with their * and CLOSE cards");
    }
    for (;;) {
        const suite::Token t = suite::NXTOKN(card, end + 1);
        if (t.none) break;
        const suite::Number n = suite::decode_field(card, t.position, t.end);
        if (n.error) {
            throw line_error(path, number, "'" + card.substr(std::size_t(t.position - 1), std::size_t(t.end - t.position + 1)) +
                                               "' in column " + std::to_string(t.position) + " is not a number");
        }
        // Written as a negated less-than so that a NaN, which compares false with everything, is
        // refused as well.
        if (!(std::fabs(n.value) < largest_value)) {
            throw line_error(path, number, "the value in column " + std::to_string(t.position) + " is too large");
        }
        d.values.push_back(n.value);
        if (d.values.size() > std::size_t(most_values)) throw line_error(path, number, "more than 25 values on one card");
        // Steps onto the column after the field, and the next search begins one further on: in NE
        // 100 45 the 100 ends in column 6, end becomes 7 and the search resumes at 8. A field
        // ending in column 80 gives 81, hence the bounds test below.
        end = t.end + 1;
        if (end <= columns && card[std::size_t(end - 1)] == '!') break;
    }
    return d;
}

// The next line of the file, ended as terrain ends its lines: at a line feed, a carriage return
// and line feed, or a carriage return alone. A lone carriage return inside what is one line
// here would make two cards there.
bool next_line(std::istream& in, std::string& line) {
    line.clear();
    // Separates an empty line from the end of the file: a terminator alone returns true with an
    // empty line, a last line without terminator is still delivered, and false comes only when
    // nothing was left to read.
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') break;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return any;
}

suite::Card card_of(const std::vector<double>& values) {
    suite::Card c;
    // The count keeps the number of values given while the vector is filled with zeros up to 25,
    // so NE 100 45 has count 2 and zeros for minutes and seconds. decode has already refused more
    // than 25, so nothing is cut off.
    c.count = int(values.size());
    c.values = values;
    c.values.resize(most_values, 0.0);
    return c;
}

}  // namespace

LineSet read_lines(const std::string& path, LineCards take) {
    std::ifstream in = toolkit::open_input(path);
    LineSet set;
    // The boundary routines build the polygon in terrain's boundary record.
    model::reset_boundary();
    model::TMBND& b = model::boundary();
    // Held as an index, since a pointer into set.lines would dangle when the vector grows; -1
    // means no line is open.
    int open = -1;              // the break line that continuation cards extend
    bool in_boundary = false;
    int boundary_cards = 0;
    auto need = [&](long number, bool ok, const std::string& what) {
        if (!ok) throw line_error(path, number, what);
    };
    auto close_boundary = [&](long number) {
        // DEFINE_BOUNDARY counts as the first card, so 3 means two legs. Vertices start at index
        // 2, so NB - 1 is their number and three of them need NB of at least 4.
        need(number, boundary_cards >= 3, "a boundary needs at least two cards between DEFINE_BOUNDARY and CLOSE");
        need(number, b.NB - 1 >= 3, "a boundary needs at least three vertices");
        b.defined = true;
        set.boundary = b;
        set.has_boundary = true;
        in_boundary = false;
    };
    std::string line;
    long number = 0;
    bool ended = false;
    while (!ended && next_line(in, line)) {
        ++number;
        // Inside a boundary the strict table applies in both modes, so a foreign card there,
        // BUILD_MODEL included, is refused and not passed over.
        const Decoded d = in_boundary                         ? decode(path, number, line, boundary_words, true)
                          : take == LineCards::boundary_only ? decode(path, number, line, boundary_start, false, true)
                                                             : decode(path, number, line, main_words, false);
        const int n = int(d.values.size());
        int group = -1;
        // open is left alone, so a comment may stand between a PATH and its continuation cards.
        if (d.blank) {
            set.cards.push_back({number, line, -1});
            continue;
        }
        if (in_boundary) {
            // The boundary routines compute the vertices exactly as terrain does; every case
            // they would refuse is refused here first.
            if (d.word == Word::close) {
                need(number, n == 0, "CLOSE takes no values");
                close_boundary(number);
            } else {
                const bool inverse = d.word == Word::inverse;
                need(number, inverse ? n == 2 : (n >= 2 && n <= 4),
                     d.keyword + (inverse ? " needs exactly two values, X and Y"
                                          : " needs a distance and degrees, with minutes and seconds if wanted"));
                // Tested before the leg is added: at NB = 50 there are 49 vertices and one more
                // fits, at 51 the card is refused.
                need(number, b.NB - 1 < most_boundary_vertices, "a boundary holds at most 50 vertices");
                ++boundary_cards;
                const suite::Card c = card_of(d.values);
                switch (d.word) {
                    case Word::inverse: model::NVRSBD(c); break;
                    case Word::ne: model::NEBD(c); break;
                    case Word::nw: model::NWBD(c); break;
                    case Word::se: model::SEBD(c); break;
                    default: model::SWBD(c); break;
                }
            }
            set.cards.push_back({number, line, -1});
            continue;
        }
        switch (d.word) {
            case Word::contour:
            case Word::path: {
                const bool contour = d.word == Word::contour;
                need(number, n >= 3 && (contour ? (n - 3) % 2 == 0 : n % 3 == 0),
                     contour ? "CONTOUR needs X Y Z, then X Y pairs" : "PATH needs X Y Z triples");
                BreakLine l;
                l.contour = contour;
                l.vertices.push_back({d.values[0], d.values[1], d.values[2]});
                for (int i = 3; i < n; i += contour ? 2 : 3) {
                    l.vertices.push_back({d.values[std::size_t(i)], d.values[std::size_t(i + 1)],
                                          contour ? d.values[2] : d.values[std::size_t(i + 2)]});
                }
                set.lines.push_back(std::move(l));
                open = int(set.lines.size()) - 1;
                group = open;
                break;
            }
            case Word::more: {
                need(number, open >= 0, "a continuation card (*) with no PATH or CONTOUR before it");
                BreakLine& l = set.lines[std::size_t(open)];
                // Zero values pass both tests: such a card adds no vertex but still joins the
                // line's group.
                need(number, l.contour ? n % 2 == 0 : n % 3 == 0,
                     l.contour ? "a CONTOUR continuation needs X Y pairs" : "a PATH continuation needs X Y Z triples");
                for (int i = 0; i < n; i += l.contour ? 2 : 3) {
                    l.vertices.push_back({d.values[std::size_t(i)], d.values[std::size_t(i + 1)],
                                          l.contour ? l.vertices.front().z : d.values[std::size_t(i + 2)]});
                }
                group = open;
                break;
            }
            case Word::close:
                // The line is only marked as closed, with no repeat of its first vertex. A CLOSE
                // with no line open is accepted and kept with group -1. Either way a * card is
                // refused until the next PATH or CONTOUR.
                if (open >= 0) {
                    set.lines[std::size_t(open)].closed = true;
                    group = open;
                }
                open = -1;
                break;
            case Word::define_boundary:
                // Ends the current break line without marking it closed, so no * card after the
                // boundary can extend it.
                open = -1;
                need(number, !set.has_boundary, "a second DEFINE_BOUNDARY: a model has one boundary");
                need(number, n == 2, "DEFINE_BOUNDARY needs exactly two values, X and Y");
                model::reset_boundary();
                b.NB = 2;
                b.XB[2] = static_cast<float>(d.values[0]);
                b.YB[2] = static_cast<float>(d.values[1]);
                in_boundary = true;
                boundary_cards = 1;
                break;
            default:  // BUILD_MODEL: terrain reads nothing after it
                ended = true;
                // Goes back to the loop test, which then ends the reading, and skips the push
                // below, so the BUILD_MODEL card itself is not kept.
                continue;
        }
        set.cards.push_back({number, line, group});
    }
    // A read error ends the loop just as the end of the file does; testing for it before the
    // boundary is closed keeps a cut-short file from yielding a boundary.
    if (in.bad()) throw toolkit::ToolError(path + ": read error");
    // The end of the file ends a boundary as CLOSE does.
    if (in_boundary) close_boundary(number);
    return set;
}

}  // namespace terraincards
