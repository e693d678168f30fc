#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double alertWidth = 270;
constexpr double margin = 16;
constexpr double buttonHeight = 44;
constexpr double fieldHeight = 28;
// The least room between the alert and the safe area's edges.
constexpr double edgeGap = 8;
// How much of the title and message stays in sight when the fields and buttons must scroll too.
constexpr double leastTextHeight = 64;

std::shared_ptr<ScrollView> makeArea(View& card)
{
    auto area = View::make<ScrollView>();
    area->setShowsHorizontalScrollIndicator(false);
    card.addSubview(area);
    return area;
}

} // namespace

AlertController::AlertController(std::string title, std::string message, AlertStyle style)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_style(style)
{
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

void AlertController::addAction(AlertAction action)
{
    m_actions.push_back(std::move(action));
}

void AlertController::addTextField(const std::function<void(TextField&)>& configure)
{
    auto field = View::make<TextField>();
    field->setFont(graphics::Font::system(13));
    field->setBackgroundColor(Color::white());
    field->layer().borderWidth = 0.5;
    field->layer().borderColor = Color::fromRGB(0xc7c7cc);
    if (configure)
        configure(*field);
    m_fields.push_back(std::move(field));
}

void AlertController::performAction(std::size_t index)
{
    if (index >= m_actions.size() || !m_actions[index].enabled)
        return;
    auto keep = shared_from_this();
    auto handler = m_actions[index].handler;
    dismissViewController(true, [handler] {
        if (handler)
            handler();
    });
}

std::optional<std::size_t> AlertController::dismissAction() const
{
    const auto first = [&](AlertActionStyle style) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < m_actions.size(); ++i) {
            if (m_actions[i].style == style && m_actions[i].enabled)
                return i;
        }
        return std::nullopt;
    };
    if (auto cancel = first(AlertActionStyle::cancel))
        return cancel;
    return first(AlertActionStyle::standard);
}

void AlertController::viewDidLoad()
{
    view()->setBackgroundColor(Color::black(0.4));
    m_card = View::make();
    m_card->setBackgroundColor(Color::fromRGB(0xf2f2f2));
    m_card->layer().cornerRadius = 13;
    m_card->setClipsToBounds(true);
    view()->addSubview(m_card);
    m_texts = makeArea(*m_card);
    m_controls = makeArea(*m_card);

    auto addLabel = [&](const std::string& text, const graphics::Font& font) {
        if (text.empty())
            return;
        auto label = View::make<Label>();
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextAlignment(graphics::TextAlignment::center);
        m_texts->addSubview(label);
        m_textParts.push_back(label);
    };
    addLabel(m_title, graphics::Font::system(17, graphics::Font::Weight::semibold));
    addLabel(m_message, graphics::Font::system(13));
    for (auto& field : m_fields) {
        m_controls->addSubview(field);
        m_controlParts.push_back(field);
    }
    // An action sheet keeps its cancel action last, as the phone shows it.
    std::vector<std::size_t> order(m_actions.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (m_style == AlertStyle::actionSheet)
        std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return m_actions[i].style != AlertActionStyle::cancel; });
    for (std::size_t index : order) {
        const auto& action = m_actions[index];
        auto button = View::make<Button>();
        button->setTitle(action.title);
        button->setTitleColor(action.style == AlertActionStyle::destructive ? Color::fromRGB(0xff3b30) : Color::fromRGB(0x007aff));
        button->setTitleFont(graphics::Font::system(17, action.style == AlertActionStyle::cancel ? graphics::Font::Weight::semibold
                                                                                              : graphics::Font::Weight::regular));
        button->setEnabled(action.enabled);
        button->setBackgroundColor(Color::white());
        button->addAction([weak = weak_from_this(), index] {
            if (auto self = std::static_pointer_cast<AlertController>(weak.lock()))
                self->performAction(index);
        });
        m_controls->addSubview(button);
        m_controlParts.push_back(button);
    }
}

void AlertController::viewWillLayoutSubviews()
{
    const Rect area = view()->bounds();
    const EdgeInsets safe = view()->safeAreaInsets();
    const double width = m_style == AlertStyle::alert ? alertWidth : area.width() - safe.left - safe.right - 2 * edgeGap;

    // Each part at its natural height: the texts from the top, then the fields and the buttons,
    // which start at the card's top edge when nothing stands above them.
    double textHeight = 0;
    if (!m_textParts.empty()) {
        double y = margin;
        for (auto& label : m_textParts) {
            const double height = label->sizeThatFits({ width - 2 * margin, 0 }).height;
            label->setFrame({ margin, y, width - 2 * margin, height });
            y += height + 8;
        }
        textHeight = y;
    }
    double controlsHeight = m_textParts.empty() && !m_fields.empty() ? margin : 0;
    for (auto& part : m_controlParts) {
        if (dynamic_cast<TextField*>(part.get())) {
            part->setFrame({ margin, controlsHeight, width - 2 * margin, fieldHeight });
            controlsHeight += fieldHeight + 8;
        } else {
            part->setFrame({ 0, controlsHeight, width, buttonHeight });
            controlsHeight += buttonHeight + 0.5;
        }
    }

    // Too tall for the window: the texts give way first, down to a few lines, then the controls.
    const double room = std::max(0.0, area.height() - safe.top - safe.bottom - 2 * edgeGap);
    double shownTexts = textHeight;
    double shownControls = controlsHeight;
    if (textHeight + controlsHeight > room) {
        shownControls = std::min(controlsHeight, std::max(0.0, room - std::min(textHeight, leastTextHeight)));
        shownTexts = room - shownControls;
    }
    m_texts->setFrame({ 0, 0, width, shownTexts });
    m_texts->setContentSize({ width, textHeight });
    m_controls->setFrame({ 0, shownTexts, width, shownControls });
    m_controls->setContentSize({ width, controlsHeight });

    const double height = shownTexts + shownControls;
    if (m_style == AlertStyle::alert) {
        const double top = std::clamp((area.height() - height) / 2, safe.top + edgeGap,
            std::max(safe.top + edgeGap, area.height() - safe.bottom - edgeGap - height));
        m_card->setFrame({ (area.width() - width) / 2, top, width, height });
    } else {
        m_card->setFrame({ safe.left + edgeGap, area.height() - height - std::max(edgeGap, safe.bottom), width, height });
    }
}

} // namespace platform::ui
