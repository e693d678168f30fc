#include "foundation/ui/JOVBarTitleButtons.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;
using platform::graphics::Font;
using namespace design;

JOVBarTitleButtons JOVBarTitleButtons::make(View& bar, const std::shared_ptr<Label>& titleLabel,
    const std::vector<std::string>& titles, int firstTag, int sideMargin)
{
    JOVBarTitleButtons made;
    const double count = static_cast<double>(titles.size());
    const double titleWidth = (JOVDeviceFacts::screenBounds().width() - 2 * w(sideMargin) - w(80) * (count - 1)) / count;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = View::make<Button>();
        buttonTitle(*button, titles[i], whole(JOVToolClass::sizeWithPX(48)), hex("#999999"), hex("#2089FE"));
        button->setTag(firstTag + static_cast<int>(i));
        bar.addSubview(button);
        button->anchors()
            .left(parent().left(), w(sideMargin) + (w(80) + titleWidth) * static_cast<double>(i))
            .top(of(titleLabel).top())
            .bottom(of(titleLabel).bottom())
            .width(titleWidth);
        made.buttons.push_back(button);

        auto line = View::make();
        line->setTag(static_cast<int>(i));
        line->setBackgroundColor(Color::clear());
        bar.addSubview(line);
        line->anchors()
            .centerX(of(button).centerX())
            .bottom(of(button).bottom())
            .width(button->sizeThatFits({}).width + w(30))
            .height(h(6));
        made.lines.push_back(line);
    }
    return made;
}

void JOVBarTitleButtons::showChosen(Button& button, View& line)
{
    // The chosen title names the page, as a title in the bar would.
    if (auto* page = button.owningViewController())
        page->setTitle(button.visibleText());
    button.setSelected(true);
    button.setTitleFont(Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48)));
    line.setBackgroundColor(hex("#2089FE"));
}

void JOVBarTitleButtons::showLeft(Button& button, View& line)
{
    button.setSelected(false);
    button.setTitleFont(Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(48)));
    line.setBackgroundColor(Color::clear());
}

bool JOVBarTitleButtons::moveChoice(std::shared_ptr<Button>& selected, Button& button, const std::vector<std::shared_ptr<View>>& lines,
    int firstTag)
{
    const auto lineOf = [&](const Button& tagged) -> View* {
        const auto index = static_cast<std::size_t>(tagged.tag() - firstTag);
        return tagged.tag() >= firstTag && index < lines.size() ? lines[index].get() : nullptr;
    };
    View* line = lineOf(button);
    if (&button == selected.get() || !line)
        return false;
    if (selected) {
        if (View* left = lineOf(*selected))
            showLeft(*selected, *left);
    }
    selected = std::static_pointer_cast<Button>(button.shared_from_this());
    showChosen(button, *line);
    return true;
}
