/*
 * Reads the first band of a raster through GDAL and hands the centre of each cell with a value to
 * a sink as x, y, z. The constructor opens the dataset and refuses rasters whose cells have no
 * usable plan position; extent and read then place cells with the same stored transform, so a grid
 * laid over the extent fits the points read. QuietErrors keeps GDAL from printing, so that its
 * message can go into the exception instead.
 */
#include <gdal.h>
#include <ogr_srs_api.h>
#include <cpl_error.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "model/model_files.hpp"
#include "thinsurvey/input_error.hpp"
#include "thinsurvey/survey_input.hpp"

namespace thinsurvey {

namespace {

// Tile workers construct rasters at the same time; the flag lets one of them register the drivers
// while the others wait.
std::once_flag registered;

// GDAL's own words for the last failure, collected quietly instead of printed.
class QuietErrors {
public:
    QuietErrors() {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        // Clears any older message, so that last() cannot report a failure from before this scope.
        CPLErrorReset();
    }
    ~QuietErrors() { CPLPopErrorHandler(); }
    static std::string last() {
        const char* m = CPLGetLastErrorMsg();
        return m && *m ? std::string(": ") + m : std::string();
    }
};

}  // namespace

Raster::Raster(const std::string& path) : path_(path) {
    std::call_once(registered, [] { GDALAllRegister(); });
    QuietErrors quiet;
    dataset_ = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!dataset_) {
        throw file_error(path, "neither a raster GDAL reads nor a point file (lines of X Y Z, or a header naming the "
                               "x, y and z columns)" + QuietErrors::last());
    }
    // A constructor that throws never gets its destructor run, so the dataset has to be closed
    // here.
    auto fail = [&](const std::string& what) {
        GDALClose(dataset_);
        dataset_ = nullptr;
        return file_error(path, what);
    };
    if (GDALGetRasterCount(dataset_) < 1) throw fail("the raster has no band");
    columns_ = GDALGetRasterXSize(dataset_);
    rows_ = GDALGetRasterYSize(dataset_);
    if (columns_ < 1 || rows_ < 1) throw fail("the raster has no cells");
    if (GDALGetGeoTransform(dataset_, transform_) != CE_None) {
        throw fail("the raster has no georeferencing: its cells have no coordinates");
    }
    // A raster without a reference system passes: only one known to be in degrees is refused.
    if (OGRSpatialReferenceH srs = GDALGetSpatialRef(dataset_); srs && OSRIsGeographic(srs)) {
        throw fail("the raster is in geographic coordinates (degrees); reproject it to a projected "
                   "coordinate system first (for example with gdalwarp -t_srs)");
    }
    int has = 0;
    no_data_ = GDALGetRasterNoDataValue(GDALGetRasterBand(dataset_, 1), &has);
    has_no_data_ = has != 0;
}

Raster::~Raster() {
    if (dataset_) GDALClose(dataset_);
}

Extent Raster::extent() const {
    Extent e{INFINITY, INFINITY, -INFINITY, -INFINITY};
    // The box runs through the centres of the outer cells, not their edges: 100 columns of 10 from
    // x = 0 give 5 to 995. All four corners are tried because the transform may rotate or flip the
    // grid.
    for (double c : {0.5, columns_ - 0.5}) {
        for (double r : {0.5, rows_ - 0.5}) {
            const double x = transform_[0] + c * transform_[1] + r * transform_[2];
            const double y = transform_[3] + c * transform_[4] + r * transform_[5];
            e.xmin = std::min(e.xmin, x);
            e.xmax = std::max(e.xmax, x);
            e.ymin = std::min(e.ymin, y);
            e.ymax = std::max(e.ymax, y);
        }
    }
    return e;
}

ReadCounts Raster::read(const PointSink& sink, const std::optional<Extent>& window) const {
    int c0 = 0, c1 = columns_, r0 = 0, r1 = rows_;
    if (window) {
        // The cells whose centres can fall in the window: the window's corners in cell
        // coordinates, widened by a cell.
        double inverse[6];
        if (!GDALInvGeoTransform(const_cast<double*>(transform_), inverse)) throw file_error(path_, "the georeferencing cannot be inverted");
        double cmin = INFINITY, cmax = -INFINITY, rmin = INFINITY, rmax = -INFINITY;
        for (double x : {window->xmin, window->xmax}) {
            for (double y : {window->ymin, window->ymax}) {
                const double c = inverse[0] + x * inverse[1] + y * inverse[2];
                const double r = inverse[3] + x * inverse[4] + y * inverse[5];
                cmin = std::min(cmin, c), cmax = std::max(cmax, c);
                rmin = std::min(rmin, r), rmax = std::max(rmax, r);
            }
        }
        // Clamped as doubles, since converting an out-of-range double to int is undefined. With
        // cells of 10 from x = 0, a window from 100 to 200 gives columns 9 up to but not including
        // 21; the exact test below then drops 9 and 20.
        c0 = int(std::clamp(std::floor(cmin) - 1, 0.0, double(columns_)));
        c1 = int(std::clamp(std::ceil(cmax) + 1, 0.0, double(columns_)));
        r0 = int(std::clamp(std::floor(rmin) - 1, 0.0, double(rows_)));
        r1 = int(std::clamp(std::ceil(rmax) + 1, 0.0, double(rows_)));
    }
    ReadCounts counts;
    // A window that misses the raster is no error: the counts stay 0.
    if (c0 >= c1 || r0 >= r1) return counts;
    QuietErrors quiet;
    GDALRasterBandH band = GDALGetRasterBand(dataset_, 1);
    std::vector<double> row(std::size_t(c1 - c0));
    for (int r = r0; r < r1; ++r) {
        if (GDALRasterIO(band, GF_Read, c0, r, c1 - c0, 1, row.data(), c1 - c0, 1, GDT_Float64, 0, 0) != CE_None) {
            throw file_error(path_, "cannot read row " + std::to_string(r + 1) + QuietErrors::last());
        }
        for (int c = c0; c < c1; ++c) {
            const double z = row[std::size_t(c - c0)];
            const double x = transform_[0] + (c + 0.5) * transform_[1] + (r + 0.5) * transform_[2];
            const double y = transform_[3] + (c + 0.5) * transform_[4] + (r + 0.5) * transform_[5];
            // Tested first, so cells in the widened margin are neither counted as no-data nor able
            // to fail the coordinate check.
            if (window && !window->contains(x, y)) continue;
            // A no-data value of NaN equals nothing, not even itself, so the comparison alone
            // would let it through.
            if (!std::isfinite(z) || (has_no_data_ && z == no_data_)) {
                ++counts.no_data;
                continue;
            }
            if (!(model::takes_coordinate(x) && model::takes_coordinate(y) && model::takes_coordinate(z))) {
                throw file_error(path_, "the cell in row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                                            " lies beyond 1E15 in a coordinate, more than terrain takes");
            }
            ++counts.points;
            sink({x, y, z});
        }
    }
    return counts;
}

}  // namespace thinsurvey
