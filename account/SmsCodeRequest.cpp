/*
 * Both forms of send end in one post, which builds the parameters and hands them on to
 * CodeRequest::post with the success text and the two callbacks.
 */
#include "account/SmsCodeRequest.h"

#include "account/CodeRequest.h"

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
    // A null pointer marks the form without a picture; an empty string still goes out as
    // "img_verify_code".
    if (pictureCode)
        parameters["img_verify_code"] = *pictureCode;
    CodeRequest::post(action, path, parameters, "发送成功", std::move(refused), std::move(sent));
}
