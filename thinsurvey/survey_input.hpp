#pragma once
// Reading the survey: a raster through GDAL (its georeferencing, its no-data value) or a
// text point file (X Y Z lines, or CSV with a header naming the columns), one streaming pass.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace thinsurvey {

struct SurveyPoint {
    double x = 0, y = 0, z = 0;  // absolute coordinates as read
};

// An axis-parallel rectangle of absolute coordinates, edges included.
struct Extent {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool contains(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
};

using PointSink = std::function<void(const SurveyPoint&)>;

struct ReadCounts {
    int64_t points = 0;   // points (or cells with a value) passed to the sink
    int64_t no_data = 0;  // raster cells without a value
};

// True when the file is a text point file rather than a raster: its first line that is not
// blank is a header naming x, y and z columns or three numbers.
bool is_point_file(const std::string& path);

// Reads every point of a point file into `sink`; a line that is not a point ends the run
// with an error naming the line.
ReadCounts read_point_file(const std::string& path, const PointSink& sink);

// A raster opened through GDAL: band 1, cell centres through the geotransform.
class Raster {
public:
    explicit Raster(const std::string& path);  // InputError when GDAL cannot read it
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // The extent of the cell centres.
    Extent extent() const;
    // Every cell with a value, optionally only those whose centre lies in `window`.
    ReadCounts read(const PointSink& sink, const std::optional<Extent>& window = std::nullopt) const;
    int64_t cells() const { return int64_t(columns_) * rows_; }

private:
    std::string path_;
    void* dataset_ = nullptr;  // GDALDatasetH
    int columns_ = 0, rows_ = 0;
    double transform_[6] = {};
    bool has_no_data_ = false;
    double no_data_ = 0;
};

}  // namespace thinsurvey
