#include "platform/ui/StatusBarPainter.h"

#include "platform/core/Environment.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/PangoTextFrame.h"
#include "platform/graphics/TextFrameCache.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Window.h"

#include <cairo.h>

#include <cmath>
#include <ctime>
#include <numbers>

namespace platform::ui {

using graphics::Canvas;
using graphics::Color;
using graphics::Point;
using graphics::Rect;

namespace {

// The marks' sizes in points, as the phone draws them.
constexpr double signalWidth = 17;
constexpr double signalHeight = 10.5;
constexpr double wifiWidth = 15;
constexpr double wifiHeight = 11;
constexpr double batteryWidth = 25;
constexpr double batteryHeight = 12;
constexpr double markGap = 5;

void setColor(cairo_t* cr, Color color)
{
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

// Four bars rising to the right, all lit; `left` and `middle` place the group.
void drawSignal(Canvas& canvas, double left, double middle, Color color)
{
    const double bar = 3;
    const double step = (signalWidth - bar) / 3;
    const double bottom = middle + signalHeight / 2;
    for (int index = 0; index < 4; ++index) {
        const double height = signalHeight * (0.4 + 0.2 * index);
        canvas.fillRoundedRect({ left + step * index, bottom - height, bar, height }, 1, graphics::CornerMask::all(), color);
    }
}

// Three arcs and a dot fanning up from the bottom centre.
void drawWifi(Canvas& canvas, double left, double middle, Color color)
{
    cairo_t* cr = canvas.context();
    cairo_save(cr);
    setColor(cr, color);
    const double centreX = left + wifiWidth / 2;
    const double centreY = middle + wifiHeight / 2;
    const double spread = std::numbers::pi / 4;
    const double up = -std::numbers::pi / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, centreX, centreY);
    cairo_arc(cr, centreX, centreY, wifiHeight * 0.36, up - spread, up + spread);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const double radius : { wifiHeight * 0.66, wifiHeight * 0.96 }) {
        cairo_new_path(cr);
        cairo_arc(cr, centreX, centreY, radius, up - spread, up + spread);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A full battery: a rounded outline, its charge and the terminal cap on the right.
void drawBattery(Canvas& canvas, double left, double middle, double width, double height, Color color)
{
    const double top = middle - height / 2;
    const double radius = height * 0.3;
    canvas.strokeRoundedBorder({ left, top, width, height }, radius, graphics::CornerMask::all(), color.withAlpha(color.alpha * 0.4), 1);
    canvas.fillRoundedRect({ left + 2, top + 2, width - 4, height - 4 }, radius * 0.6, graphics::CornerMask::all(), color);
    canvas.fillRoundedRect({ left + width + 1, middle - height * 0.17, 1.5, height * 0.34 }, 0.7, graphics::CornerMask::all(),
        color.withAlpha(color.alpha * 0.4));
}

void drawTime(Canvas& canvas, const std::string& time, double centreX, double middle, double size, Color color)
{
    graphics::TextAttributes style;
    style.font = graphics::Font::system(size, graphics::Font::Weight::semibold);
    style.color = color;
    const graphics::AttributedString text(time, style);
    graphics::TextLayout::Options options;
    options.numberOfLines = 1;
    // The time changes once a minute; every frame between draws the same layout.
    thread_local graphics::TextFrameCache laidOut;
    const auto& frame = laidOut.frame(text, options);
    canvas.drawText(frame, { centreX - frame.size().width / 2, middle - frame.size().height / 2 });
}

} // namespace

void StatusBarPainter::drawOver(const Window& window, Canvas& canvas)
{
    if (!window.isKeyWindow() || window.isStatusBarHidden())
        return;
    const Color content = window.statusBarStyle() == StatusBarStyle::lightContent ? Color::white() : Color::black();
    draw(canvas, window.statusBarFrame(), content, core::Environment::current().runLoop->clock().secondsSinceEpoch());
}

void StatusBarPainter::draw(Canvas& canvas, Rect frame, Color content, double secondsSinceEpoch)
{
    if (frame.isEmpty())
        return;
    const std::string time = timeText(secondsSinceEpoch);
    // A tall bar shares the top with the sensor housing: time in the left corner, marks in the right.
    if (frame.height() >= 30) {
        const double middle = frame.y() + frame.height() * 0.54;
        drawTime(canvas, time, frame.x() + 54, middle, 15, content);
        double right = frame.maxX() - 15;
        drawBattery(canvas, right - batteryWidth, middle, batteryWidth - 2.5, batteryHeight, content);
        right -= batteryWidth + markGap;
        drawWifi(canvas, right - wifiWidth, middle, content);
        right -= wifiWidth + markGap;
        drawSignal(canvas, right - signalWidth, middle, content);
        return;
    }
    const double middle = frame.y() + frame.height() / 2;
    drawTime(canvas, time, frame.x() + frame.width() / 2, middle, 12, content);
    drawSignal(canvas, frame.x() + 6, middle, content);
    drawWifi(canvas, frame.x() + 6 + signalWidth + markGap, middle, content);
    drawBattery(canvas, frame.maxX() - 8 - batteryWidth, middle, batteryWidth - 2.5, batteryHeight - 1, content);
}

std::string StatusBarPainter::timeText(double secondsSinceEpoch)
{
    const auto moment = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
    std::tm local {};
    if (!localtime_r(&moment, &local))
        return "";
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

} // namespace platform::ui
