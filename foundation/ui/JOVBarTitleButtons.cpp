#include "foundation/ui/JOVBarTitleButtons.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using platform::graphics::Font;
using namespace design;

JOVBarTitleButtons JOVBarTitleButtons::make(View& bar, const std::shared_ptr<Label>& titleLabel,
    const std::vector<std::string>& titles, int firstTag)
{
    JOVBarTitleButtons made;
    const double count = static_cast<double>(titles.size());
    const double titleWidth = (JOVDeviceFacts::screenBounds().width() - 2 * w(300) - w(80) * (count - 1)) / count;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = View::make<Button>();
        buttonTitle(*button, titles[i], whole(JOVToolClass::sizeWithPX(48)), hex("#999999"), hex("#2089FE"));
        button->setTag(firstTag + static_cast<int>(i));
        bar.addSubview(button);
        button->anchors()
            .left(parent().left(), w(300) + (w(80) + titleWidth) * static_cast<double>(i))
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
