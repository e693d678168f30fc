/*
 * Builds the common kinds of request; each factory starts from a default HttpRequest and sets only
 * what differs, so the headers, timeout, traffic class and body limit stay at their defaults until
 * the caller changes them.
 */
#include "platform/net/HttpTransport.h"

namespace platform::net {

HttpRequest HttpRequest::get(std::string url)
{
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::formPost(std::string url, FormFields fields)
{
    HttpRequest request;
    request.method = Method::post;
    request.url = std::move(url);
    request.form = std::move(fields);
    return request;
}

HttpRequest HttpRequest::multipartPost(std::string url, FormFields fields, MultipartFile file)
{
    // Reusing formPost leaves the file as the only difference from a form.
    HttpRequest request = formPost(std::move(url), std::move(fields));
    request.file = std::move(file);
    return request;
}

HttpRequest HttpRequest::rawPost(std::string url, std::string body)
{
    HttpRequest request;
    request.method = Method::post;
    request.url = std::move(url);
    request.body = std::move(body);
    return request;
}

} // namespace platform::net
