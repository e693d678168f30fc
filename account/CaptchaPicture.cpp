/*
 * Fetches a captcha picture and sets it on a button that is looked up by tag only when the answer
 * comes. Answers hold the shared state weakly, so destroying the CaptchaPicture makes them do
 * nothing, though the requests themselves are not cancelled.
 */
#include "account/CaptchaPicture.h"

#include "foundation/net/SYGetBaseSettingTools.h"
#include "platform/core/Environment.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Button.h"

using platform::net::HttpRequest;
using platform::net::HttpResponse;

struct CaptchaPicture::State {
    std::weak_ptr<platform::ui::View> screenView;
    std::uint64_t newest { 0 };
};

CaptchaPicture::CaptchaPicture(const std::shared_ptr<platform::ui::View>& screenView)
    : m_state(std::make_shared<State>())
{
    m_state->screenView = screenView;
}

CaptchaPicture::~CaptchaPicture() = default;

void CaptchaPicture::fetch(int buttonTag)
{
    // The count is per object, not per button: with fetches 1 and 2 out, answer 1 is dropped
    // whichever comes first, even if they name different buttons.
    const auto number = ++m_state->newest;
    std::weak_ptr<State> weak = m_state;
    auto request = HttpRequest::get(SYGetBaseSettingTools::getAPPBaseURLStr() + path);
    platform::core::Environment::current().transport->send(std::move(request), [weak, number, buttonTag](HttpResponse response) {
        auto state = weak.lock();
        if (!state || number != state->newest)
            return;
        auto screenView = state->screenView.lock();
        auto* button = screenView ? dynamic_cast<platform::ui::Button*>(screenView->viewWithTag(buttonTag)) : nullptr;
        if (!button)
            return;
        // Stays null on a failure status, so setting it below also clears the previous picture.
        std::shared_ptr<platform::graphics::Image> picture;
        if (response.isSuccessStatus())
            picture = platform::graphics::Image::fromBytes(response.body);
        button->setImage(std::move(picture));
    });
}
