// A flat picture of a grid of values between 0 and 1 over two axes: colour
// bands (or a smooth colour run) with contour lines found by marching
// squares, the axis names and their limits.  The stand-in for a surface
// chart where no OpenGL context can be made.
#pragma once
#include <QLineF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quendrix {

// The contour line at `level` through an n x n grid (z[i * n + j], i along x,
// j along y) as segments in grid coordinates (x = i, y = j, fractions between
// points); a saddle cell is resolved by the mean of its four corners.
std::vector<QLineF> ContourSegments(const std::vector<double>& z, int32_t n, double level);

// What the map draws: the grid values and the axes.
struct QxSurfaceGrid {
    int32_t N = 0;
    std::vector<double> Z;  // N x N, first index x: Z[i * N + j]
    QString XTitle, YTitle;
    double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
};

class QxContourMap : public QWidget {
    Q_OBJECT
public:
    explicit QxContourMap(QWidget* parent = nullptr);
    void SetGrid(const QxSurfaceGrid& grid);
    // Banded: ten flat colour bands; else a smooth colour run.  Lines at 0.1 .. 0.9 in both.
    void SetBanded(bool banded);
    bool Banded() const { return banded_; }
    // The contour levels drawn.
    static std::vector<double> Levels();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QxSurfaceGrid grid_;
    bool banded_ = false;
};

}  // namespace quendrix
