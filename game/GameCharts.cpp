/*
 * Paints the two game charts onto a canvas. The level chart plots program and pupil points for
 * levels 1 to levelsShown, read from scores by level number, on a scale where 1000 points fills
 * the height. In the plain look each level's piece is a band that thickens as it climbs. When the
 * palette asks for signs, the pupil's line is instead a light, thick band, and the program's is
 * dashed with a square at each level. The totals chart shows two bars and the pupil's lead. The
 * TForm3 methods size a bitmap, paint into it and hand it to a viewer, and drawing the level chart
 * always redraws the totals chart as well.
 */
#include "game/GameCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/Form.h"
#include "ui/Look.h"

namespace game {

namespace {

// Ten columns and ten rows, with the top two rows left to the legend and the level numbers.
constexpr int kLevels = 10;
constexpr double kLevelNumberFont = 16;
constexpr double kLegendFont = 22;
constexpr double kRangeFont = 16;
constexpr double kTitleFont = 22;
constexpr double kScaleFont = 16;
constexpr double kLeadFont = 20;
// The program's line thickens by a pixel per 100 pixels of climb, the pupil's per 50.
constexpr double kProgramSteepness = 100;
constexpr double kPupilSteepness = 50;
// A total of 8000 points fills the totals chart's height.
constexpr double kTotalsScale = 8000;

// Builds a rectangle from its corners rather than from an origin and a size, which suits the pixel
// bounds used below.
QRectF between(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Rounds half to even: 2.5 gives 2 and 3.5 gives 4.
int nearest(double value) {
    return ui::checkedCast<int>(ui::roundHalfEven(value));
}

void drawText(ui::Canvas& canvas, const QRectF& rect, const QString& text, QRgb colour,
              double fontSize, ui::Align horizontal, ui::Align vertical, bool wrap = false) {
    canvas.setFont(fontSize);
    canvas.setFillColor(colour);
    canvas.fillText(rect, text, wrap, 1, horizontal, vertical);
}

// Level k's number is centred in a 22-pixel strip just above row 2's line, over the column that
// ends at k * cw. The horizontal lines start at row 2 so that the legend rows stay free.
void paintLevelGrid(ui::Canvas& canvas, int width, int height, int cw, int ch) {
    canvas.setStrokeColor(ui::palette().chartGridLine);
    for (int k = 1; k <= kLevels; ++k) {
        canvas.drawLine(QPointF(k * cw, 2 * ch), QPointF(k * cw, height));
        drawText(canvas, between((k - 1) * cw, 2 * ch - 22, k * cw, 2 * ch), QString::number(k),
                 ui::palette().pictureText, kLevelNumberFont, ui::Align::Center, ui::Align::Center);
    }
    for (int k = 2; k <= kLevels; ++k) {
        canvas.drawLine(QPointF(1, k * ch), QPointF(width, k * ch));
    }
}

// One level's piece of a line, from its height at the level before to its height at this one,
// drawn as a band of parallel one-pixel lines.
void paintSegment(ui::Canvas& canvas, double x1, double x2, int from, int to, double steepness,
                  QRgb colour) {
    canvas.setStrokeColor(colour);
    // Steeper pieces get more lines. Going from y 500 to y 300 at steepness 100 gives extra 2, so
    // t runs 0 to 4: five lines, each hanging one pixel below the last.
    const int extra = nearest(std::abs(from - to) / steepness);
    for (int t = 0; t <= extra + 2; ++t) {
        canvas.drawLine(QPointF(x1, from + t), QPointF(x2, to + t));
    }
}

// The high-contrast look tells the two sides apart by more than hue, also in a grey print or
// to a pupil who sees red poorly: the pupil's line is lighter and twice as thick, the program's
// dashed, with a square at each level's points.
constexpr int kPupilBand = 6;
constexpr int kProgramBand = 3;
constexpr int kDash = 7;
constexpr int kDashGap = 5;
constexpr int kMarker = 7;

// The pupil's colour brought half way and more towards white: as light again as the program's.
QRgb lightPupilColour() {
    const QRgb hue = ui::palette().pupil;
    // With integer arithmetic, a channel of 0 becomes 140 and a channel of 200 becomes 230.
    const auto towardsWhite = [](int channel) { return channel + (255 - channel) * 55 / 100; };
    return qRgb(towardsWhite(qRed(hue)), towardsWhite(qGreen(hue)), towardsWhite(qBlue(hue)));
}

QRgb pupilColour() {
    return ui::palette().signs ? lightPupilColour() : ui::palette().pupil;
}

// Level k's piece of a band `lines` thick: the dashes keep one rhythm from level to level.
void paintBand(ui::Canvas& canvas, double x1, double x2, int from, int to, int lines, bool dashed) {
    // Interpolates linearly between the piece's two ends, so each dash follows the slope.
    const auto heightAt = [&](double x) { return from + (to - from) * (x - x1) / (x2 - x1); };
    const double period = kDash + kDashGap;
    // Dashes start at a multiple of the 12-pixel period, so their phase depends only on x and
    // carries across levels. With x1 = 50 the first start is 48, clipped to 50..55, and the next
    // is 60..67. An undashed band takes a single pass, because the step of x2 - x1 lands on x2.
    for (double start = dashed ? std::floor(x1 / period) * period : x1; start < x2;
         start += dashed ? period : x2 - x1) {
        const double left = std::max(start, x1);
        const double right = dashed ? std::min(start + kDash, x2) : x2;
        // A dash can lie wholly before x1: with start 48 and x1 56, right is 55.
        if (right <= left) {
            continue;
        }
        for (int t = 0; t < lines; ++t) {
            canvas.drawLine(QPointF(left, heightAt(left) + t), QPointF(right, heightAt(right) + t));
        }
    }
}

// A square on whole pixels round the middle of a band of three that starts at y.
void paintMarker(ui::Canvas& canvas, double x, int y, QRgb colour) {
    canvas.setFillColor(colour);
    // kMarker / 2 is 3 in integer division, so the 7-pixel square spans y-2 to y+5 and is centred
    // on y+1, the middle row of a three-line band.
    canvas.fillRoundRect(QRectF(std::round(x) - kMarker / 2, y + 1 - kMarker / 2, kMarker, kMarker),
                         0, 0);
}

void paintSignedLines(ui::Canvas& canvas, int height, int cw, const LevelScoreTable& scores,
                      int levelsShown) {
    // A level of no points lies on the bottom edge, inside the chart, where it can be seen.
    const auto heights = [&](bool pupil) {
        // Sets where zero points is drawn. The pupil's six lines end on the last row. The
        // program's band starts at height - 5, so its square, centred one row lower, ends at the
        // bottom edge.
        const int lowest = height - (pupil ? kPupilBand : kMarker / 2 + 2);
        std::vector<int> ys{lowest};
        for (int k = 1; k <= levelsShown; ++k) {
            // A y that falls below the lowest one, from zero or negative points, is raised to it.
            ys.push_back(std::min(
                levelChartY(pupil ? scores[k].PupilPoints : scores[k].ProgramPoints, height),
                lowest));
        }
        return ys;
    };
    // The pupil's line first, so that the program's dashes and squares show where they meet.
    const std::vector<int> pupil = heights(true);
    // paintBand sets no colour itself, so each line's colour is set once before its pieces.
    canvas.setStrokeColor(lightPupilColour());
    for (int k = 1; k <= levelsShown; ++k) {
        const int extra = nearest(std::abs(pupil[k - 1] - pupil[k]) / kPupilSteepness);
        paintBand(canvas, (k - 1) * cw, k * cw, pupil[k - 1], pupil[k], kPupilBand + extra, false);
    }
    const std::vector<int> program = heights(false);
    canvas.setStrokeColor(ui::palette().programme);
    for (int k = 1; k <= levelsShown; ++k) {
        const int extra = nearest(std::abs(program[k - 1] - program[k]) / kProgramSteepness);
        paintBand(canvas, (k - 1) * cw, k * cw, program[k - 1], program[k], kProgramBand + extra,
                  true);
    }
    // The squares come last so they lie on top of both lines. Index 0 is only the starting height
    // and gets no square.
    for (int k = 1; k <= levelsShown; ++k) {
        paintMarker(canvas, k * cw, program[k], ui::palette().programme);
    }
}

// A short piece of each line before its name in the legend.
void paintLegendSample(ui::Canvas& canvas, double right, double middle, bool pupil) {
    // Each sample is 24 pixels wide and ends at right. The pupil's band is centred on the middle
    // row.
    const double left = right - 24;
    if (pupil) {
        canvas.setStrokeColor(lightPupilColour());
        paintBand(canvas, left, right, nearest(middle) - kPupilBand / 2,
                  nearest(middle) - kPupilBand / 2, kPupilBand, false);
        return;
    }
    canvas.setStrokeColor(ui::palette().programme);
    paintBand(canvas, left, right, nearest(middle) - 1, nearest(middle) - 1, kProgramBand, true);
    paintMarker(canvas, left + 12, nearest(middle) - 2, ui::palette().programme);
}

void paintLegend(ui::Canvas& canvas, int width, const LevelChartTexts& texts) {
    using ui::Align;
    drawText(canvas, between(1, 1, width, 35), texts.inLevels, ui::palette().pictureText,
             kLegendFont, Align::Leading, Align::Center);
    // The range sits in brackets beneath the heading, in the scale colour.
    drawText(canvas, between(1, 30, 121, 65), QStringLiteral("(") + texts.range + ')',
             ui::palette().chartScale, kRangeFont, Align::Leading, Align::Center);
    drawText(canvas, between(60, 1, 60 + width, 35), texts.programme, ui::palette().programme,
             kLegendFont, Align::Center, Align::Center);
    drawText(canvas, between(60, 30, 60 + width, 65), texts.myPoints, pupilColour(), kLegendFont,
             Align::Center, Align::Center);
    if (ui::palette().signs) {
        // The centre of the 60-shifted boxes the names are centred in. The font is set first so
        // that textWidth measures at legend size, and each sample then ends 6 pixels before its
        // name.
        const double centre = 60 + width / 2.0;
        canvas.setFont(kLegendFont);
        paintLegendSample(canvas, centre - canvas.textWidth(texts.programme) / 2 - 6, 18, false);
        paintLegendSample(canvas, centre - canvas.textWidth(texts.myPoints) / 2 - 6, 47, true);
    }
}

}  // namespace

// With height 400, 250 points gives 400 - 100 = 300, and 0 points gives the bottom edge.
int levelChartY(std::int32_t points, int height) {
    return nearest(height - static_cast<double>(points) * height / 1000.0);
}

void paintLevelChart(ui::Canvas& canvas, int width, int height, const LevelScoreTable& scores,
                     int levelsShown, const LevelChartTexts& texts) {
    // With width 605, width / 10 is 60.5, which rounds to a column width of 60.
    const int cw = nearest(width / 10.0);
    const int ch = nearest(height / 10.0);
    canvas.clear(ui::palette().levelChartBackground);
    paintLevelGrid(canvas, width, height, cw, ch);

    // The signs look replaces the plain segments entirely. The legend is drawn after the lines so
    // that it stays on top.
    if (ui::palette().signs) {
        paintSignedLines(canvas, height, cw, scores, levelsShown);
        paintLegend(canvas, width, texts);
        return;
    }
    // Both lines start at the left edge on the bottom, as if from zero points.
    int previousProgram = height;
    int previousPupil = height;
    for (int k = 1; k <= levelsShown; ++k) {
        const int program = levelChartY(scores[k].ProgramPoints, height);
        const int pupil = levelChartY(scores[k].PupilPoints, height);
        const double x1 = (k - 1) * cw;
        const double x2 = k * cw;
        paintSegment(canvas, x1, x2, previousProgram, program, kProgramSteepness,
                     ui::palette().programme);
        paintSegment(canvas, x1, x2, previousPupil, pupil, kPupilSteepness, ui::palette().pupil);
        previousProgram = program;
        previousPupil = pupil;
    }
    paintLegend(canvas, width, texts);
}

void paintTotalsChart(ui::Canvas& canvas, int width, int height, std::int32_t programTotal,
                      std::int32_t pupilTotal, const QString& title) {
    using ui::Align;
    canvas.clear(ui::palette().pictureBackground);
    drawText(canvas, between(1, 1, width, 60), title, ui::palette().pictureText, kTitleFont,
             Align::Leading, Align::Leading, true);

    // The labels 800 down to 100 sit at the second to ninth tenths of the height, each in a box
    // whose top is 12 pixels above its line, 35 pixels in from the right edge.
    const double step = height / 10.0;
    for (int k = 2; k <= 9; ++k) {
        drawText(canvas, between(width - 35, k * step - 12, width, k * step + step - 12),
                 QString::number(1000 - 100 * k), ui::palette().chartScale, kScaleFont,
                 Align::Leading, Align::Leading);
    }

    const auto bar = [&](int left, std::int32_t total, QRgb colour) {
        canvas.setStrokeColor(colour);
        // A total of 8000 reaches the top. With height 400, a total of 2000 gives a top of 300,
        // and the bar is drawn up from 10 pixels above the bottom.
        const double top = height - static_cast<double>(total) * height / kTotalsScale;
        for (int x = left; x < left + 10; ++x) {
            canvas.drawLine(QPointF(x, height - 10), QPointF(x, top));
        }
    };
    bar(10, programTotal, ui::palette().programme);
    bar(30, pupilTotal, pupilColour());
    if (ui::palette().signs) {
        // The program's bar striped across, as its line is dashed.
        const double top = height - static_cast<double>(programTotal) * height / kTotalsScale;
        canvas.setStrokeColor(ui::palette().pictureBackground);
        constexpr int kStripe = 3;
        // Starting 7 pixels above the bar's foot, a 3-pixel stripe of background is laid every 10
        // pixels, leaving 7-pixel dashes of bar. No stripe rises above the bar's top.
        for (int y = height - 10 - kDash; y > top; y -= kDash + kStripe) {
            for (int t = 0; t < kStripe && y - t > top; ++t) {
                canvas.drawLine(QPointF(10, y - t), QPointF(20, y - t));
            }
        }
    }

    // A positive lead gets a plus sign and the pupil's colour. Zero or a negative lead is shown in
    // the program's colour.
    const std::int32_t lead = ui::checkedSub(pupilTotal, programTotal);
    const QString leadText = (lead > 0 ? QStringLiteral("+") : QString()) + QString::number(lead);
    drawText(canvas, between(width - 70, height - 35, width, height), leadText,
             lead > 0 ? pupilColour() : ui::palette().programme, kLeadFont, Align::Leading,
             Align::Leading);
}

}  // namespace game

void TForm3::DrawLevelChart(int) {
    const game::LevelChartTexts texts{uiText(22), Label22.text(), uiText(17), uiText(18)};
    SharedBitmap.setSize(Panel3ViewerWidth, Panel3ViewerHeight);
    {
        // The block ends the canvas before the bitmap is handed to the viewer.
        ui::Canvas canvas(SharedBitmap);
        game::paintLevelChart(canvas, Panel3ViewerWidth, Panel3ViewerHeight, LevelScores,
                              LevelsOnChart, texts);
    }
    Panel3Viewer.setPicture(SharedBitmap);
    DrawTotalsChart();
}

void TForm3::DrawTotalsChart() {
    // A bitmap of its own, at the shared bitmap's pixel ratio, so that both charts are drawn at
    // the same density.
    ui::Bitmap bitmap(SharedBitmap.devicePixelRatio());
    bitmap.setSize(Panel2ViewerWidth, Panel2ViewerHeight);
    {
        ui::Canvas canvas(bitmap);
        game::paintTotalsChart(canvas, Panel2ViewerWidth, Panel2ViewerHeight, ProgramTotal,
                               PupilTotal, uiText(20));
    }
    Panel2Viewer.setPicture(bitmap);
}
