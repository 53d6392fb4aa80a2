// Column fitting measures only the texts written since a column was last
// fitted, and its fast measure agrees with the label's measure.
#include <gtest/gtest.h>

#include <QFont>

#include "GridTestHost.h"
#include "QxFlexGrid.h"
#include "frmInvis.h"
#include "modFlexGridMisc.h"

using namespace quendrix;
using quendrix::test::GridTestHost;

namespace {

TEST(GridFitting, FastMeasureAgreesWithOwnTextWidth) {
    GridTestHost host;
    const QStringList texts = {"", "0", "--", "Trial No", "Current Membership", "123.456789012345", "-9.973E+23",
                               "a\tb", "  x  ", QString::fromUtf8("Äöü ß €"), "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                               "12 *"};
    for (const char* family : {"Liberation Sans", "DejaVu Serif", "Liberation Mono"}) {
        for (double pt : {8.25, 10.0, 13.5}) {
            QxFlexGrid grid;
            QFont f(QString::fromLatin1(family));
            f.setPointSizeF(pt);
            grid.setFont(f);
            const TextWidthMeasure measure(grid);
            for (const QString& t : texts)
                EXPECT_DOUBLE_EQ(measure.Width(t), OwnTextWidth(t, grid)) << family << " " << pt << " " << t.toStdString();
        }
    }
}

// Number texts are measured by adding their characters' advances; the sum
// must be the exact measure for texts of every length and make-up.
TEST(GridFitting, NumberTextsByAdditionEqualTheExactMeasure) {
    GridTestHost host;
    std::vector<QString> texts = {"0", "--", "-", "10.001", "-9.973E+23", "1,5", "999999999999999", "0.0001",
                                  "1E-05", "+", "E", "12345678901234567890123456789012345678901234567890"};
    uint32_t seed = 7;
    const QString chars = QStringLiteral("0123456789.,-+E");
    for (int i = 0; i < 3000; ++i) {
        QString t;
        for (int k = 0; k < 1 + i % 24; ++k) {
            seed = seed * 1664525u + 1013904223u;
            t += chars[static_cast<qsizetype>((seed >> 8) % chars.size())];
        }
        texts.push_back(t);
    }
    int byAddition = 0;
    for (const char* family : {"Liberation Sans", "DejaVu Sans", "DejaVu Serif", "Liberation Mono"}) {
        for (double pt : {8.25, 10.0, 13.5}) {
            QFont f(QString::fromLatin1(family));
            f.setPointSizeF(pt);
            frmInvis::FontMeasure& m = GetfrmInvis().MeasureFor(f);
            if (m.CheckNumberAddition()) ++byAddition;
            for (const QString& t : texts) {
                const int fast = m.NumberTextPixels(t);
                if (fast >= 0) {
                    ASSERT_EQ(fast, m.MeasureTextPixels(t)) << family << " " << pt << " " << t.toStdString();
                }
                ASSERT_EQ(m.LabelTextPixels(t), m.MeasureTextPixels(t)) << family << " " << pt << " " << t.toStdString();
            }
            // Other texts take the exact measure.
            EXPECT_EQ(m.NumberTextPixels(QStringLiteral("12 *")), -1);
            EXPECT_EQ(m.NumberTextPixels(QStringLiteral("1 2")), -1);
        }
    }
    EXPECT_GT(byAddition, 0);  // the addition is in use for common fonts
}

// Fitting after each write gives the widths of one fit over every cell.
TEST(GridFitting, IncrementalFitEqualsFullFit) {
    GridTestHost host;
    QxFlexGrid a, b;
    for (QxFlexGrid* g : {&a, &b}) {
        g->SetCols(3);
        g->SetRows(2);
    }
    AutoAdjustFlexGrid(a, -1);
    const QStringList texts = {"1", "22.5", "333333.3333", "4", "5555555555555555555", "6", "--"};
    for (int i = 0; i < texts.size(); ++i) {
        for (QxFlexGrid* g : {&a, &b}) {
            g->SetRows(g->Rows() + 1);
            g->SetTextMatrix(g->Rows() - 1, i % 3, texts[i]);
        }
        AutoAdjustFlexGrid(a, i % 3);
    }
    AutoAdjustFlexGrid(b, -1);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(a.ColWidth(c), b.ColWidth(c)) << c;
}

TEST(GridFitting, WrittenRowsAreTrackedUntilTheNextFit) {
    GridTestHost host;
    QxFlexGrid g;
    g.SetCols(2);
    g.SetRows(6);
    std::vector<int32_t> rows;
    EXPECT_FALSE(g.RowsWrittenSinceFit(1, rows));  // never fitted: every cell
    AutoAdjustFlexGrid(g, 1);
    EXPECT_TRUE(g.RowsWrittenSinceFit(1, rows));
    EXPECT_TRUE(rows.empty());
    g.SetTextMatrix(3, 1, QStringLiteral("x"));
    g.SetTextMatrix(4, 0, QStringLiteral("y"));  // another column
    EXPECT_TRUE(g.RowsWrittenSinceFit(1, rows));
    EXPECT_EQ(rows, std::vector<int32_t>{3});
    // A narrower column, a row inserted in the middle or a new font: every cell again.
    AutoAdjustFlexGrid(g, 1);
    g.SetColWidth(1, 10);
    EXPECT_FALSE(g.RowsWrittenSinceFit(1, rows));
    AutoAdjustFlexGrid(g, 1);
    g.AddItem(QStringLiteral("a\tb"), 2);
    EXPECT_FALSE(g.RowsWrittenSinceFit(1, rows));
    AutoAdjustFlexGrid(g, 1);
    QFont f = g.font();
    f.setPointSizeF(f.pointSizeF() + 4);
    g.setFont(f);
    EXPECT_FALSE(g.RowsWrittenSinceFit(1, rows));
    // A row added at the end keeps the fit.
    AutoAdjustFlexGrid(g, 1);
    g.AddItem(QStringLiteral("c\td"));
    EXPECT_TRUE(g.RowsWrittenSinceFit(1, rows));
    EXPECT_EQ(rows, std::vector<int32_t>{g.Rows() - 1});
}

}  // namespace
