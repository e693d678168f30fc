#include "platform/ui/AlertController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double alertWidth = 270;
constexpr double margin = 16;
constexpr double buttonHeight = 44;
constexpr double fieldHeight = 28;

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

void AlertController::viewDidLoad()
{
    view()->setBackgroundColor(Color::black(0.4));
    m_card = View::make();
    m_card->setBackgroundColor(Color::fromRGB(0xf2f2f2));
    m_card->layer().cornerRadius = 13;
    m_card->setClipsToBounds(true);
    view()->addSubview(m_card);

    auto addLabel = [&](const std::string& text, const graphics::Font& font) {
        if (text.empty())
            return;
        auto label = View::make<Label>();
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextAlignment(graphics::TextAlignment::center);
        m_card->addSubview(label);
        m_cardParts.push_back(label);
    };
    addLabel(m_title, graphics::Font::system(17, graphics::Font::Weight::semibold));
    addLabel(m_message, graphics::Font::system(13));
    for (auto& field : m_fields) {
        m_card->addSubview(field);
        m_cardParts.push_back(field);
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
        m_card->addSubview(button);
        m_cardParts.push_back(button);
    }
}

void AlertController::viewWillLayoutSubviews()
{
    const Rect area = view()->bounds();
    const double width = m_style == AlertStyle::alert ? alertWidth : area.width() - 2 * 8;
    double y = margin;
    for (auto& part : m_cardParts) {
        double height = buttonHeight;
        double inset = 0;
        if (dynamic_cast<Label*>(part.get())) {
            inset = margin;
            height = part->sizeThatFits({ width - 2 * margin, 0 }).height;
        } else if (dynamic_cast<TextField*>(part.get())) {
            inset = margin;
            height = fieldHeight;
        } else if (y == margin) {
            y = 0;
        }
        part->setFrame({ inset, y, width - 2 * inset, height });
        y += height + (dynamic_cast<Button*>(part.get()) ? 0.5 : 8);
    }
    const double height = y;
    if (m_style == AlertStyle::alert)
        m_card->setFrame({ (area.width() - width) / 2, (area.height() - height) / 2, width, height });
    else
        m_card->setFrame({ 8, area.height() - height - std::max(8.0, view()->safeAreaInsets().bottom), width, height });
}

} // namespace platform::ui
