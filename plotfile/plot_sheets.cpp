/*
 * Replays the elements of a plot file in order and collects what they draw as sheets. read_plot
 * builds a Replay, whose constructor hands the elements to step; coordinate pairs go on to pair,
 * and drawing_position guards whatever needs a position. The open sheet, position, pen and
 * character attributes are kept in members, so the effect of an element depends on those before
 * it. Finished sheets move into plot, which read_plot takes out once the constructor has returned
 * without a FormatError.
 */
#include "plotfile/plot_sheets.hpp"

#include <cmath>
#include <optional>

namespace plotfile {

double sheet_units(int word) {
    return static_cast<double>(word) / COORDINATE_SCALE * COORDINATE_RANGE;
}

namespace {

// Leaves out the COORDINATE_RANGE factor of sheet_units, since an up vector gives a direction and
// not a length on the sheet.
double fraction(int16_t word) { return static_cast<double>(word) / COORDINATE_SCALE; }

class Replay {
public:
    explicit Replay(std::span<const uint8_t> bytes) : size_(bytes.size()) {
        // Records are split one at a time but the replay state carries over, so a picture may run
        // through several records.
        for (const Record& r : read_records(bytes)) {
            for (Element& e : split_elements(r.words, false, r.offset)) step(e);
        }
        if (!begun_) throw FormatError(0, "the file holds no plot metafile: it is empty");
        if (!ended_) {
            if (sheet_) {
                throw FormatError(size_, "picture " + std::to_string(sheet_->number) +
                                             " never ends: the file stops without its end "
                                             "(truncated?)");
            }
            // No picture is open here, so the file stopped between pictures; the offset is the
            // file's size, where the next element was due.
            throw FormatError(size_, "the file stops without the end of the metafile (truncated?)");
        }
    }

    Plot plot;

private:
    void step(const Element& e) {
        if (!begun_) {
            if (e.header != fixed_header(Code::begin_metafile)) {
                throw FormatError(e.offset, "a plot file begins with the begin-metafile element, "
                                            "not with " + describe(e));
            }
            begun_ = true;
            return;
        }
        // Fillers after the end do no harm, as split_elements has already dropped them.
        if (ended_) throw FormatError(e.offset, describe(e) + " after the end of the metafile");
        // A pair has header 0 and no element code of its own, so it is sorted out before the
        // switch.
        if (e.is_pair()) {
            pair(e);
            return;
        }
        switch (static_cast<Code>(e.code())) {
            case Code::begin_metafile:
                throw FormatError(e.offset, "a second begin-metafile element");
            case Code::end_metafile:
                if (sheet_) {
                    throw FormatError(e.offset, "the metafile ends while picture " +
                                                    std::to_string(sheet_->number) +
                                                    " is still open: that picture never ended");
                }
                ended_ = true;
                break;
            case Code::extent:
                plot.width = sheet_units(e.parameter(0));
                plot.height = sheet_units(e.parameter(1));
                break;
            case Code::filler:
            case Code::drawing_2d: break;
            case Code::message:
            case Code::message_pause:
                // A message outside a picture waits in pending_ for the next begin-picture
                // element, which takes the waiting messages over in their order.
                if (sheet_) sheet_->messages.push_back({element_text(e), e.code() == int(Code::message_pause)});
                else pending_.push_back({element_text(e), e.code() == int(Code::message_pause)});
                break;
            case Code::begin_picture:
                if (sheet_) {
                    throw FormatError(e.offset, "picture " + std::to_string(e.parameter(0)) +
                                                    " begins while picture " +
                                                    std::to_string(sheet_->number) +
                                                    " is still open: that picture never ended");
                }
                sheet_.emplace();
                sheet_->number = e.parameter(0);
                sheet_->offset = e.offset;
                sheet_->messages = std::move(pending_);
                pending_.clear();
                // A position does not carry over from the picture before, while the pen and the
                // character attributes do.
                position_.reset();
                stroke_open_ = false;
                break;
            case Code::end_picture:
                if (!sheet_) throw FormatError(e.offset, "a picture ends that never began");
                plot.sheets.push_back(std::move(*sheet_));
                // Moving from an optional leaves it holding a value, so without the reset the next
                // begin-picture would find a picture still open.
                sheet_.reset();
                break;
            case Code::marker: {
                const SheetPoint at = drawing_position(e, "a marker");
                sheet_->drawings.emplace_back(Marker{pen_, at, e.parameter(0), characters_});
                // The last drawing is now no Stroke, so a following draw must start a new one;
                // pair would otherwise fail in std::get.
                stroke_open_ = false;
                break;
            }
            case Code::text: {
                const SheetPoint at = drawing_position(e, "a text");
                sheet_->drawings.emplace_back(Text{pen_, at, element_text(e), characters_, e.offset});
                stroke_open_ = false;
                break;
            }
            case Code::character_size:
                characters_.width = sheet_units(e.parameter(0));
                characters_.height = sheet_units(e.parameter(1));
                break;
            case Code::character_up: {
                const double x = fraction(e.parameter(0)), y = fraction(e.parameter(1));
                // A zero vector has no direction, so the up vector in force stays.
                if (x != 0 || y != 0) {
                    characters_.up_x = x;
                    characters_.up_y = y;
                }
                break;
            }
            case Code::character_spacing:
                // The word counts hundredths: 150 gives a spacing of 1.5.
                characters_.spacing = e.parameter(0) / 100.0;
                break;
            case Code::pen:
                pen_ = e.parameter(0);
                // A Stroke has one pen for all its points, so the next draw opens a new stroke
                // from the current position.
                stroke_open_ = false;
                break;
        }
    }

    // Callers dereference sheet_ after this returns, relying on its check that a picture is open.
    SheetPoint drawing_position(const Element& e, const std::string& what) {
        if (!sheet_) throw FormatError(e.offset, what + " outside any picture");
        if (!position_) {
            throw FormatError(e.offset, what + " before any position in picture " +
                                            std::to_string(sheet_->number));
        }
        return *position_;
    }

    void pair(const Element& e) {
        const SheetPoint to{sheet_units(e.x()), sheet_units(e.y())};
        if (!e.is_draw()) {
            if (!sheet_) throw FormatError(e.offset, "a move outside any picture");
            position_ = to;
            stroke_open_ = false;
            return;
        }
        const SheetPoint from = drawing_position(e, "a draw");
        // The stroke is made at the first draw, so moves alone leave no drawing. Move A, draw B,
        // draw C gives one stroke A, B, C and draws = 2; a pen change and draw D then add a stroke
        // C, D.
        if (!stroke_open_) {
            sheet_->drawings.emplace_back(Stroke{pen_, {from}});
            stroke_open_ = true;
        }
        std::get<Stroke>(sheet_->drawings.back()).points.push_back(to);
        ++sheet_->draws;
        position_ = to;
    }

    static std::string describe(const Element& e) {
        if (e.is_pair()) return e.is_draw() ? "a draw" : "a move";
        return std::string("a ") + element_name(e.code()) + " element";
    }

    std::size_t size_;
    bool begun_ = false, ended_ = false;
    std::optional<Sheet> sheet_;
    std::vector<Message> pending_;  // messages before a picture begins belong to it
    std::optional<SheetPoint> position_;
    // True only while the last drawing of the open sheet is a Stroke that ends at position_.
    bool stroke_open_ = false;
    int pen_ = 1;
    Characters characters_;
};

}  // namespace

Plot read_plot(std::span<const uint8_t> bytes) { return std::move(Replay(bytes).plot); }

}  // namespace plotfile
