#include "account/SmsCodeRequest.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/ui/JOVBaseTipsView.h"

void SmsCodeRequest::send(OneRequestAtATime& action, const std::string& reg, const std::string& phone, const std::string& pictureCode,
    std::function<void()> refused, std::function<void()> sent)
{
    post(action, reg, phone, &pictureCode, std::move(refused), std::move(sent));
}

void SmsCodeRequest::send(OneRequestAtATime& action, const std::string& reg, const std::string& phone, std::function<void()> refused,
    std::function<void()> sent)
{
    post(action, reg, phone, nullptr, std::move(refused), std::move(sent));
}

void SmsCodeRequest::post(OneRequestAtATime& action, const std::string& reg, const std::string& phone, const std::string* pictureCode,
    std::function<void()> refused, std::function<void()> sent)
{
    RequestParameters parameters {
        { "phone", phone },
        { "account", phone },
        { "reg", reg },
    };
    if (pictureCode)
        parameters["img_verify_code"] = *pictureCode;
    action.post(path, parameters,
        [refused = std::move(refused), sent = std::move(sent)](const nlohmann::json& reply) {
            if (!RequestHttpEngine::resultIsSuccess(reply)) {
                refused();
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
                return;
            }
            JOVBaseTipsView::showWithTitle("发送成功");
            sent();
        });
}
