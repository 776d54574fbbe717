/*
 * Turns a survey, read from a point file or a raster, into command files holding a thinned set of
 * its points, as one model or as a grid of overlapping tiles. run_thinsurvey checks the paths,
 * fills a Source and hands it to one_model or tiled. Both gather the points, thin them with
 * run_job, build the texts and optional error pictures, and commit the output set only after that.
 * In tiled, threads take tile indices from a shared atomic counter and leave their results in the
 * tiles, which are read once the threads have joined. The summary comes after the commit.
 */
#include "thinsurvey/program.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "ptconv/command_lines.hpp"
#include "thinsurvey/command_output.hpp"
#include "thinsurvey/error_picture.hpp"
#include "thinsurvey/input_error.hpp"
#include "thinsurvey/data_limits.hpp"
#include "thinsurvey/options.hpp"
#include "thinsurvey/survey_input.hpp"
#include "thinsurvey/thinning_job.hpp"
#include "toolkit/input_files.hpp"
#include "toolkit/output_files.hpp"

namespace thinsurvey {

namespace {

constexpr int most_tiles = 10000;

std::string fixed(double v, int decimals) {
    // snprintf cuts a text at 63 characters rather than overrun the buffer; a coordinate of 1E15
    // with three decimals needs 20.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string right(const std::string& s, std::size_t width) {
    // A text already wider than the column is returned whole: the table shifts but no digit is
    // lost, and the unsigned subtraction cannot wrap.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string left(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string stop_text(const JobResult& r, double tolerance) {
    switch (r.stop) {
        case StopReason::limit: return "at the limit of " + std::to_string(r.limit) + " points";
        case StopReason::tolerance:
            // With a tolerance of 0 there is no tolerance worth quoting, so the case falls through
            // to the wording for a survey with no point left to keep.
            if (tolerance > 0) return "with every point within the tolerance of " + fixed(tolerance, 3);
            [[fallthrough]];
        default: return "with no point left that could be kept";
    }
}

// Where the survey comes from: a point file read once, or a raster read window by window.
struct Source {
    std::string path;
    bool points_file = false;
    // Null for a point file. Tile workers do not read through this one: they open their own from
    // path.
    std::unique_ptr<Raster> raster;
    // Empty when the line file gives no boundary; gather then drops no point for its place.
    std::optional<BoundaryTest> boundary;
};

// What one reading gave. For a raster, counts.points also includes the points that fell outside
// the boundary, so it equals points.size() + outside.
struct Gathered {
    std::vector<SurveyPoint> points;
    ReadCounts counts;
    int64_t outside = 0;  // read but outside the boundary
};

// Runs the reader with a sink that filters each point as it arrives, so rejected points never take
// up memory. For a point file, raster may be null because it is not touched.
Gathered gather(const Source& source, const Raster* raster, const std::optional<Extent>& window) {
    Gathered g;
    const PointSink sink = [&](const SurveyPoint& p) {
        // The window is tested before the boundary, so that outside counts only points of this
        // window.
        if (window && !window->contains(p.x, p.y)) return;
        if (source.boundary && !source.boundary->inside(p.x, p.y)) {
            ++g.outside;
            return;
        }
        g.points.push_back(p);
    };
    // The raster uses the window to limit the rows and columns it reads; a point file is read to
    // its end and relies on the sink's own test.
    g.counts = source.points_file ? read_point_file(source.path, sink) : raster->read(sink, window);
    return g;
}

// Ends in a throw on every path, and callers rely on that to go on with a non-empty list. The
// boundary is blamed first, since outside > 0 proves that the input did hold points.
void no_points(const Source& source, const Gathered& g) {
    if (g.outside > 0) throw file_error(source.path, "no data point lies inside the boundary");
    if (!source.points_file) throw file_error(source.path, "the raster has no cell with a value: every cell is no-data");
    throw file_error(source.path, "the file holds no points");
}

std::vector<std::string> card_texts(const LineSet& lines) {
    std::vector<std::string> out;
    for (const terraincards::Card& c : lines.cards) out.push_back(c.text);
    return out;
}

// Takes only the cards with a negative group. tiled repeats these in each command file and makes
// the other cards anew from the break lines clipped to the tile, whereas one_model passes on all
// cards through card_texts.
std::vector<std::string> boundary_cards(const LineSet& lines) {
    std::vector<std::string> out;
    for (const terraincards::Card& c : lines.cards) {
        if (c.group < 0) out.push_back(c.text);
    }
    return out;
}

std::string model_stem(const std::string& output) {
    std::string stem;
    for (char c : std::filesystem::path(output).stem().string()) {
        // The casts matter: isalnum and toupper are undefined for a negative char, which a byte
        // beyond ASCII can be. For example, "out/north-site.cmd" gives NORTH_SITE.
        stem += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : '_';
    }
    if (stem.empty()) stem = "TILE";
    // The cut is made before the tile suffix is added, so long names lose letters but never the
    // column and row that tell the tiles apart.
    if (stem.size() > 24) stem.resize(24);
    return stem;
}

CommandFile command_file(const JobResult& r, std::vector<std::string> comments, std::vector<std::string> line_cards) {
    CommandFile f;
    f.comments = std::move(comments);
    f.has_centre = r.has_centre;
    f.centre = r.centre;
    // Copied, not moved: the result is still needed for the picture and the summary.
    f.points = r.points;
    f.line_cards = std::move(line_cards);
    return f;
}

// In one_model, read is the reader's count, before the boundary is applied for a raster; in tiled
// it is the number of points left after window and boundary.
std::string result_comment(const JobResult& r, int64_t read) {
    return std::to_string(r.kept()) + " of " + std::to_string(read) + " points; largest error " +
           fixed(r.errors.largest, 3) + ", RMS " + fixed(r.errors.rms, 3);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Extent extent_of(const std::vector<SurveyPoint>& points) {
    // Starts inside out, so that the first point sets all four sides. An empty list would return
    // this inverted box; callers test for emptiness first.
    Extent e{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const SurveyPoint& p : points) {
        e.xmin = std::min(e.xmin, p.x), e.xmax = std::max(e.xmax, p.x);
        e.ymin = std::min(e.ymin, p.y), e.ymax = std::max(e.ymax, p.y);
    }
    return e;
}

// A name with a tile's suffix before its extension: ("out/site.svg", "_2_1") gives "out/site_2_1.svg".
std::string tile_name(const std::string& path, const std::string& suffix) {
    const std::filesystem::path p(path);
    // Only the last extension is split off: "a.b.cmd" with "_2_1" becomes "a.b_2_1.cmd". An empty
    // parent path adds nothing in front.
    return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

// The picture of one model's error, drawn into `file` of the output set.
void add_picture(toolkit::OutputFiles& files, const Options& o, const std::string& file, const JobResult& r,
                 const Extent& data, const LineSet& lines, std::vector<BreakLine> drawn_lines,
                 std::string heading, const std::optional<Extent>& window) {
    ErrorPicture picture;
    picture.heading = std::move(heading);
    picture.caption = "largest error " + fixed(r.errors.largest, 3) + " at " + fixed(r.largest_at.x, 3) + " " +
                      fixed(r.largest_at.y, 3) + ", RMS error " + fixed(r.errors.rms, 3) + ", over " +
                      std::to_string(r.errors.points) + " data points";
    picture.data = data;
    picture.window = window;
    // Filled only if the job ran with keep_triangles, which both callers set whenever a report is
    // asked for.
    picture.triangles = r.triangles;
    // The centre is held apart from r.points and has to be added for the picture to show it.
    if (r.has_centre) picture.kept.push_back(r.centre);
    picture.kept.insert(picture.kept.end(), r.points.begin(), r.points.end());
    picture.largest_at = r.largest_at;
    picture.largest = r.errors.largest;
    picture.lines = std::move(drawn_lines);
    if (lines.has_boundary) {
        BreakLine b;
        b.closed = true;
        // The boundary's vertices sit at indices 2 to NB, so NB = 5 means four vertices. The
        // closed flag stands for the edge from the last back to the first.
        for (int i = 2; i <= lines.boundary.NB; ++i) {
            b.vertices.push_back({double(lines.boundary.XB[std::size_t(i)]), double(lines.boundary.YB[std::size_t(i)]), 0});
        }
        picture.boundary = std::move(b);
    }
    try {
        files.add(file, error_picture(o.report_format, picture));
    } catch (const render::Error& e) {
        throw file_error(file, e.what());
    }
}

// A file the run will write, checked before the work: its directory must be there and
// writable, and it must not be one of the files the run reads.
void check_output(const std::string& path, const std::vector<std::string>& inputs) {
    const std::filesystem::path p(path);
    // A bare file name such as "site.cmd" has no parent path; the current directory is checked in
    // its place.
    const std::filesystem::path directory = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    // With an error code these queries return false instead of throwing, so a path that cannot be
    // examined also ends in one of the messages below.
    std::error_code ec;
    if (!std::filesystem::exists(directory, ec)) {
        throw file_error(path, "cannot be written: there is no directory " + directory.string());
    }
    if (!std::filesystem::is_directory(directory, ec)) {
        throw file_error(path, "cannot be written: " + directory.string() + " is not a directory");
    }
    // Creating an entry in a directory takes both write and search permission on it.
    if (::access(directory.c_str(), W_OK | X_OK) != 0) {
        throw file_error(path, "cannot be written: the directory " + directory.string() + " is not writable");
    }
    toolkit::refuse_overwrite({p}, {inputs.begin(), inputs.end()});
}

void one_model(const Options& o, const Source& source, const LineSet& lines, std::ostream& out,
               std::chrono::steady_clock::time_point start) {
    const Gathered g = gather(source, source.raster.get(), std::nullopt);
    if (g.points.empty()) no_points(source, g);
    JobSettings settings;
    settings.tolerance = o.tolerance;
    settings.max_points = o.max_points;
    // The triangles serve the picture alone, so they are not kept without a report.
    settings.keep_triangles = !o.report.empty();
    JobResult r;
    try {
        // The job does not know the file it works for; the handler puts the input's path in front
        // of its message.
        r = run_job(g.points, lines.lines, settings);
    } catch (const InputError& e) {
        throw file_error(source.path, e.what());
    }
    const std::string name = std::filesystem::path(source.path).filename().string();
    toolkit::OutputFiles files;
    files.add(o.output, command_file_text(command_file(
                            r, {std::string(version_text) + " from " + name, result_comment(r, g.counts.points)},
                            card_texts(lines))));
    if (!o.report.empty()) {
        add_picture(files, o, o.report, r, extent_of(g.points), lines, lines.lines,
                    "Vertical error of " + name + " against " + std::to_string(r.kept()) + " kept points", std::nullopt);
    }
    // Reached only when the thinning, the command file and the picture have all succeeded; the
    // summary below is printed only if the commit does not throw.
    files.commit();

    out << version_text << ": " << source.path << " into " << o.output << "\n";
    out << "  points read          " << right(std::to_string(g.counts.points), 10) << "\n";
    if (g.counts.no_data > 0) out << "  cells without value  " << right(std::to_string(g.counts.no_data), 10) << "\n";
    if (g.outside > 0) out << "  outside the boundary " << right(std::to_string(g.outside), 10) << "\n";
    out << "  points kept          " << right(std::to_string(r.kept()), 10) << "  "
        << stop_text(r, o.tolerance) << "\n";
    if (r.centre_added) out << "                                    (one of them added as the model centre)\n";
    if (!lines.lines.empty()) {
        out << "  break-line vertices  " << right(std::to_string(r.line_vertices), 10) << "\n";
        out << "  room for crossings   " << right(std::to_string(r.reserve), 10)
            << "  (" << r.crossings << " edge crossings where terrain adds points)\n";
    }
    out << "  largest error        " << right(fixed(r.errors.largest, 3), 10) << "  at "
        << fixed(r.largest_at.x, 3) << " " << fixed(r.largest_at.y, 3) << "\n";
    out << "  RMS error            " << right(fixed(r.errors.rms, 3), 10) << "\n";
    if (!o.report.empty()) out << "  picture of the error   " << o.report << "\n";
    out << "  time                 " << right(fixed(seconds_since(start), 2), 10) << " s\n";
}

// One cell of the grid. The main thread sets its place and names, one worker fills in the outcome,
// and the main thread reads it after the join. A tile ends with a result, a skipped reason or an
// error.
struct Tile {
    int column = 0, row = 0;  // from 1, west to east and south to north
    Extent window;            // the tile with its overlap
    std::string file, model, report;
    // Moved out by the worker, so it is empty once the tile has been worked on.
    std::vector<SurveyPoint> points;  // for a point file, gathered beforehand
    Extent data;                      // the extent of the tile's data
    // Points inside both the window and the boundary, overlap included; a point in an overlap
    // counts in several tiles.
    int64_t read = 0;
    std::optional<JobResult> result;
    std::string skipped;  // why no command file was made
    std::string error;    // a failure that ends the run
};

void tiled(const Options& o, const Source& source, const LineSet& lines, std::ostream& out,
           std::chrono::steady_clock::time_point start) {
    // The extent: the raster's, or that of the points (read once, here, for a point file).
    Gathered all;
    Extent full;
    if (source.points_file) {
        all = gather(source, nullptr, std::nullopt);
        if (all.points.empty()) no_points(source, all);
        full = extent_of(all.points);
    } else {
        full = source.raster->extent();
        // Read through once, in row order, before the tiles: a file short of rows is found here.
        // A tile reading a window further on would make GDAL's text grids look for the missing
        // rows from each row before the window, in a time that doubles with every row.
        source.raster->read([](const SurveyPoint&) {});
    }
    if (lines.has_boundary) {
        const model::TMBND& b = lines.boundary;
        Extent box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int i = 2; i <= b.NB; ++i) {
            box.xmin = std::min(box.xmin, double(b.XB[std::size_t(i)])), box.xmax = std::max(box.xmax, double(b.XB[std::size_t(i)]));
            box.ymin = std::min(box.ymin, double(b.YB[std::size_t(i)])), box.ymax = std::max(box.ymax, double(b.YB[std::size_t(i)]));
        }
        // The grid covers only what data and boundary share. If they do not meet, the intersection
        // comes out inverted, which the next test catches.
        full = {std::max(full.xmin, box.xmin), std::max(full.ymin, box.ymin), std::min(full.xmax, box.xmax),
                std::min(full.ymax, box.ymax)};
        if (full.xmin > full.xmax || full.ymin > full.ymax) throw file_error(source.path, "no data point lies inside the boundary");
    }
    // A width of 250 with tiles of 100 gives 3 columns. The minimum of 1 covers data on a single
    // north-south line, whose width is 0.
    const double columns_f = std::max(1.0, std::ceil((full.xmax - full.xmin) / o.tile));
    const double rows_f = std::max(1.0, std::ceil((full.ymax - full.ymin) / o.tile));
    // Compared as doubles, before the conversion to int, because a tiny tile size could give a
    // count that no int can hold.
    if (columns_f * rows_f > most_tiles) {
        throw UsageError("--tile " + fixed(o.tile, 3) + " cuts the survey into more than " + std::to_string(most_tiles) + " tiles");
    }
    const int columns = int(columns_f), rows = int(rows_f);
    const std::filesystem::path output(o.output);
    const std::string stem = model_stem(o.output);
    std::vector<Tile> tiles;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            Tile t;
            t.column = c;
            t.row = r;
            const double x0 = full.xmin + (c - 1) * o.tile, y0 = full.ymin + (r - 1) * o.tile;
            // Tiles keep their full size even at the east and north edges. The overlap is added on
            // all four sides, so neighbouring windows share a strip twice as wide as the overlap.
            t.window = {x0 - o.overlap, y0 - o.overlap, x0 + o.tile + o.overlap, y0 + o.tile + o.overlap};
            const std::string suffix = "_" + std::to_string(c) + "_" + std::to_string(r);
            t.file = tile_name(o.output, suffix);
            if (!o.report.empty()) t.report = tile_name(o.report, suffix);
            t.model = stem + suffix;
            tiles.push_back(std::move(t));
        }
    }
    if (source.points_file) {
        for (const SurveyPoint& p : all.points) {
            // The range of columns whose windows can reach the point. With tiles of 100 and an
            // overlap of 10, a point 105 from the west edge gives floor(95 / 100) + 1 = 1 and
            // floor(115 / 100) + 1 = 2, so it goes to both.
            const int c0 = std::max(1, int(std::floor((p.x - full.xmin - o.overlap) / o.tile)) + 1);
            const int c1 = std::min(columns, int(std::floor((p.x - full.xmin + o.overlap) / o.tile)) + 1);
            const int r0 = std::max(1, int(std::floor((p.y - full.ymin - o.overlap) / o.tile)) + 1);
            const int r1 = std::min(rows, int(std::floor((p.y - full.ymin + o.overlap) / o.tile)) + 1);
            for (int r = r0; r <= r1; ++r) {
                for (int c = c0; c <= c1; ++c) {
                    // Row by row, matching the order in which the loops above pushed the tiles;
                    // changing one means changing the other.
                    Tile& t = tiles[std::size_t((r - 1) * columns + (c - 1))];
                    if (t.window.contains(p.x, p.y)) t.points.push_back(p);
                }
            }
        }
        // The tiles now hold their own copies, so the full list is given up before the thinning
        // needs memory.
        all.points.clear();
        all.points.shrink_to_fit();
    }

    JobSettings settings;
    settings.tolerance = o.tolerance;
    settings.max_points = o.max_points;
    settings.keep_triangles = !o.report.empty();
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int workers = std::max(1, std::min(int(tiles.size()), o.jobs > 0 ? o.jobs : int(cores)));
    // Each fetch-and-add hands an index to one thread only, so a tile is written by a single
    // worker and needs no lock. The vector must not grow while the threads run, as they hold
    // references into it.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        std::unique_ptr<Raster> raster;  // each thread reads through its own GDAL dataset
        for (std::size_t i = next++; i < tiles.size(); i = next++) {
            Tile& t = tiles[i];
            try {
                std::vector<SurveyPoint> points;
                if (source.points_file) {
                    points = std::move(t.points);
                } else {
                    // Opened at the thread's first tile and reused for its later ones; a thread
                    // that gets no tile opens nothing.
                    if (!raster) raster = std::make_unique<Raster>(source.path);
                    points = gather(source, raster.get(), t.window).points;
                }
                t.read = int64_t(points.size());
                if (points.empty()) {
                    t.skipped = "no data";
                    continue;
                }
                t.result = run_job(points, clip_lines(lines.lines, t.window), settings);
                t.data = extent_of(points);
            } catch (const NoSurface& e) {
                t.skipped = e.what();
            } catch (const InputError& e) {
                t.error = e.what();
            } catch (const std::bad_alloc&) {
                t.error = "out of memory";
            }
            // A failure ends the run: the tiles not yet begun are not worked on.
            if (!t.error.empty()) next = tiles.size();
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: 4 workers mean 3 new threads.
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (auto& th : threads) th.join();

    // Thrown here, on the main thread and before any output is added. If several tiles failed, the
    // first in row order is named.
    for (const Tile& t : tiles) {
        if (!t.error.empty()) {
            throw file_error(source.path, "tile " + std::to_string(t.column) + " " + std::to_string(t.row) + ": " + t.error);
        }
    }
    toolkit::OutputFiles batch;
    std::ostringstream manifest;
    manifest << "# " << version_text << " tiles of " << source.path << " (" << fixed(o.tile, 3) << " units, overlap "
             << fixed(o.overlap, 3) << "): command file, model name, west south east north, points, largest error, RMS\n";
    int made = 0;
    const std::vector<std::string> boundary = boundary_cards(lines);
    for (const Tile& t : tiles) {
        if (!t.result) continue;
        const JobResult& r = *t.result;
        // The tile's break lines, for its cards and its picture.
        std::vector<BreakLine> clipped = clip_lines(lines.lines, t.window);
        std::vector<std::string> cards = break_line_cards(clipped);
        cards.insert(cards.end(), boundary.begin(), boundary.end());
        // The earlier check saw only the names from the command line; the names with tile suffixes
        // are compared with the inputs here, ahead of the commit.
        toolkit::refuse_overwrite({t.file, t.report}, {o.input, o.lines});
        batch.add(t.file, command_file_text(command_file(
                              r,
                              {std::string(version_text) + " from " + std::filesystem::path(source.path).filename().string(),
                               "model " + t.model + ", tile " + std::to_string(t.column) + " " + std::to_string(t.row) + ": " +
                                   fixed(t.window.xmin, 3) + " " + fixed(t.window.ymin, 3) + " to " + fixed(t.window.xmax, 3) +
                                   " " + fixed(t.window.ymax, 3),
                               result_comment(r, t.read)},
                              cards)));
        if (!t.report.empty()) {
            // clipped may be moved away now, since the cards have already been made from it.
            add_picture(batch, o, t.report, r, t.data, lines, std::move(clipped),
                        "Vertical error of " + std::filesystem::path(source.path).filename().string() + ", tile " +
                            std::to_string(t.column) + " " + std::to_string(t.row) + " (model " + t.model + "), against " +
                            std::to_string(r.kept()) + " kept points",
                        t.window);
        }
        manifest << t.file << " " << t.model << " " << fixed(t.window.xmin, 3) << " " << fixed(t.window.ymin, 3) << " "
                 << fixed(t.window.xmax, 3) << " " << fixed(t.window.ymax, 3) << " " << r.model_points() << " "
                 << fixed(r.errors.largest, 3) << " " << fixed(r.errors.rms, 3) << "\n";
        ++made;
    }
    if (made == 0) throw file_error(source.path, "no tile holds enough data for a model");
    // The list stands beside the tiles: "out/site.cmd" gives "out/site.tiles".
    const std::string manifest_path = (output.parent_path() / (output.stem().string() + ".tiles")).string();
    toolkit::refuse_overwrite({manifest_path}, {o.input, o.lines});
    batch.add(manifest_path, manifest.str());
    // One commit for all tiles, pictures and the list, so an exception while building any of them
    // leaves the whole set uncommitted.
    batch.commit();

    out << version_text << ": " << source.path << " into " << made << " tiles of " << fixed(o.tile, 3)
        << " units, overlap " << fixed(o.overlap, 3) << ", listed in " << manifest_path << "\n";
    out << "  tile     command file                 model          read     kept    largest       RMS\n";
    for (const Tile& t : tiles) {
        const std::string id = std::to_string(t.column) + " " + std::to_string(t.row);
        // Errors have already ended the run, so a tile without a result has its reason in skipped.
        if (!t.result) {
            out << "  " << left(id, 8) << " (none: " << t.skipped << ")\n";
            continue;
        }
        const JobResult& r = *t.result;
        out << "  " << left(id, 8) << " " << left(std::filesystem::path(t.file).filename().string(), 28) << " "
            << left(t.model, 12) << right(std::to_string(t.read), 8) << right(std::to_string(r.kept()), 9)
            << right(fixed(r.errors.largest, 3), 11) << right(fixed(r.errors.rms, 3), 10) << "\n";
    }
    if (!o.report.empty()) out << "  pictures of the error: " << tile_name(o.report, "_<column>_<row>") << "\n";
    out << "  time " << fixed(seconds_since(start), 2) << " s, " << workers << " tile" << (workers == 1 ? "" : "s")
        << " at a time\n";
}

}  // namespace

// A const at namespace level is local to its file by default; the extern declaration in
// program.hpp is what lets others link to it.
const toolkit::ToolInfo INFO = {"thinsurvey", "thinsurvey INPUT -o OUTPUT.cmd [OPTION]...", help_text(), help_notes, ""};

void run_thinsurvey(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    std::ostream& out = std::cout;
    const Options o = parse_options(args);
    try {
        toolkit::refuse_overwrite({o.output, o.report}, {});
        // A missing or unwritable directory is found now rather than after the work.
        check_output(o.output, {o.input, o.lines});
        if (!o.report.empty()) check_output(o.report, {o.input, o.lines});
        LineSet lines;
        if (!o.lines.empty()) lines = read_lines(o.lines);
        Source source;
        source.path = o.input;
        toolkit::open_input(o.input);  // a missing input, or a directory, is found before the work
        source.points_file = is_point_file(o.input);
        if (!source.points_file) source.raster = std::make_unique<Raster>(o.input);
        if (lines.has_boundary) {
            // Points are tested about the middle of the boundary, where single precision is finest.
            const model::TMBND& b = lines.boundary;
            // The plain mean of the vertices. They run from 2 to NB, so the divisor is NB - 1 and
            // NB must be at least 2.
            double cx = 0, cy = 0;
            for (int i = 2; i <= b.NB; ++i) cx += b.XB[std::size_t(i)], cy += b.YB[std::size_t(i)];
            source.boundary.emplace(b, cx / (b.NB - 1), cy / (b.NB - 1));
        }
        // 0 stands for a single model. tiled divides by this size and depends on its being
        // positive.
        if (o.tile > 0) {
            tiled(o, source, lines, out, start);
        } else {
            one_model(o, source, lines, out, start);
        }
    } catch (const std::bad_alloc&) {
        // A tile that runs out of memory is reported by its worker's own handler; this one covers
        // the rest, such as reading the survey or thinning it as one model.
        throw file_error(o.input, "out of memory (cut the survey into tiles with --tile)");
    }
}

}  // namespace thinsurvey
