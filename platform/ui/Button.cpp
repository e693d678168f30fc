#include "platform/ui/Button.h"

#include "platform/graphics/PangoTextFrame.h"

#include <algorithm>

namespace platform::ui {

namespace {

// How much black a pressed button lays over its images.
constexpr double pressedImageDarkening = 0.3;

} // namespace

using graphics::AttributedString;
using graphics::TextAttributes;
using graphics::TextLayout;

Button::Button(Rect frame)
    : Control(frame)
{
    m_titleColors[ControlState::normal] = Color::white();
}

template<typename T>
std::optional<T> Button::forState(const std::map<ControlState, T>& values, ControlState state)
{
    if (auto found = values.find(state); found != values.end())
        return found->second;
    if (auto normal = values.find(ControlState::normal); normal != values.end())
        return normal->second;
    return std::nullopt;
}

void Button::setTitle(std::string title, ControlState state)
{
    m_titles[state] = std::move(title);
}

std::optional<std::string> Button::title(ControlState state) const
{
    return forState(m_titles, state);
}

void Button::setTitleColor(Color color, ControlState state)
{
    m_titleColors[state] = color;
}

Color Button::titleColor(ControlState state) const
{
    return forState(m_titleColors, state).value_or(Color::white());
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state)
{
    if (title)
        m_attributedTitles[state] = std::move(*title);
    else
        m_attributedTitles.erase(state);
}

void Button::setImage(std::shared_ptr<graphics::Image> image, ControlState state)
{
    m_images[state] = std::move(image);
}

std::shared_ptr<graphics::Image> Button::image(ControlState state) const
{
    return forState(m_images, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<graphics::Image> image, ControlState state)
{
    m_backgroundImages[state] = std::move(image);
}

std::shared_ptr<graphics::Image> Button::backgroundImage(ControlState state) const
{
    return forState(m_backgroundImages, state).value_or(nullptr);
}

std::optional<AttributedString> Button::currentAttributedTitle() const
{
    return forState(m_attributedTitles, state());
}

std::string Button::currentTitle() const
{
    if (auto attributed = currentAttributedTitle())
        return attributed->text();
    return title(state()).value_or("");
}

AttributedString Button::titleText() const
{
    TextAttributes base;
    base.font = m_font;
    base.color = currentTitleColor();
    if (auto attributed = currentAttributedTitle())
        return attributed->withDefaults(base);
    return AttributedString(title(state()).value_or(""), base);
}

TextLayout::Options Button::titleOptions(Size maxSize) const
{
    TextLayout::Options options;
    options.maxSize = maxSize;
    options.numberOfLines = m_titleLines;
    options.lineBreakMode = m_titleLines == 1 ? graphics::LineBreakMode::truncateMiddle : graphics::LineBreakMode::wordWrap;
    options.alignment = m_titleAlignment;
    return options;
}

Size Button::imageSize() const
{
    auto shown = currentImage();
    return shown ? shown->size() : Size {};
}

Size Button::titleSize() const
{
    const std::string text = currentTitle();
    if (text.empty())
        return {};
    return titleLaidOut({}).size();
}

const graphics::PangoTextFrame& Button::titleLaidOut(Size maxSize) const
{
    return m_titleLayouts.frame(titleText(), titleOptions(maxSize));
}

std::pair<Rect, Rect> Button::contentRects() const
{
    const Rect content = bounds().inset(m_contentInsets);
    // The image shrinks to fit what its insets leave of the content (a close button's small cross
    // inside a large tap area).
    Size image = imageSize();
    const double roomWidth = std::max(0.0, content.width() - m_imageInsets.left - m_imageInsets.right);
    const double roomHeight = std::max(0.0, content.height() - m_imageInsets.top - m_imageInsets.bottom);
    if (image.width > 0 && image.height > 0) {
        const double factor = std::min({ 1.0, roomWidth / image.width, roomHeight / image.height });
        image = { image.width * factor, image.height * factor };
    }
    Size title = titleSize();
    title.width = std::min(title.width, std::max(0.0, content.width() - image.width));
    // The lines that fit the content, at least one: a single line taller than the button stands out
    // above and below it alike, as a label's does.
    if (title.width > 0)
        title.height = titleLaidOut({ title.width, std::max(0.0, content.height()) }).size().height;

    const double group = image.width + title.width;
    double x = content.x() + (content.width() - group) / 2;
    if (m_horizontal == ContentHorizontalAlignment::left)
        x = content.x();
    else if (m_horizontal == ContentHorizontalAlignment::right)
        x = content.maxX() - group;

    // Insets move each part by half their difference, which is how screens shift one part alone.
    auto shifted = [](Rect rect, const EdgeInsets& insets) {
        return rect.offsetBy((insets.left - insets.right) / 2, (insets.top - insets.bottom) / 2);
    };
    const Rect imageRect { x, content.midY() - image.height / 2, image.width, image.height };
    const Rect titleRect { x + image.width, content.midY() - title.height / 2, title.width, title.height };
    return { shifted(imageRect, m_imageInsets), shifted(titleRect, m_titleInsets) };
}

Rect Button::imageRect() const
{
    return contentRects().first;
}

Rect Button::titleRect() const
{
    return contentRects().second;
}

Size Button::sizeThatFits(Size) const
{
    const Size image = imageSize();
    const Size title = titleSize();
    return { image.width + title.width + m_contentInsets.left + m_contentInsets.right,
        std::max(image.height, title.height) + m_contentInsets.top + m_contentInsets.bottom };
}

void Button::drawContent(graphics::Canvas& canvas) const
{
    // While pressed the images darken, unless the button asks them not to.
    const double darkening = isHighlighted() && m_dimsImage ? pressedImageDarkening : 0;
    if (auto background = currentBackgroundImage())
        canvas.drawImage(*background, bounds(), m_backgroundImageMode, darkening);
    const auto [imageArea, titleArea] = contentRects();
    if (auto shown = currentImage())
        canvas.drawImage(*shown, imageArea, m_imageMode, darkening);
    if (!currentTitle().empty() && !titleArea.isEmpty()) {
        const auto& title = titleLaidOut({ titleArea.width(), std::max(0.0, bounds().inset(m_contentInsets).height()) });
        canvas.drawText(title, { titleArea.x(), titleArea.midY() - title.size().height / 2 });
    }
}

void Button::setImageURL(std::string url, ControlState state)
{
    m_imageURLs[state] = std::move(url);
}

std::string Button::imageURL(ControlState state) const
{
    return forState(m_imageURLs, state).value_or(std::string());
}

std::string Button::describe() const
{
    return View::describe() + describeState();
}

} // namespace platform::ui
