#pragma once

#include "platform/net/HttpTransport.h"

#include <httplib.h>

#include <string>

// A request answered by a real HTTP server while the test's thread waits for it: the answer is then
// the test's to hand on as it likes (late, failed, lost), on the manual clock. `path` is the address's
// path and query on `client`'s server.
inline platform::net::HttpResponse askInPlace(httplib::Client& client, const platform::net::HttpRequest& request, const std::string& path)
{
    httplib::Headers headers(request.headers.begin(), request.headers.end());
    httplib::Result result = [&] {
        if (request.method == platform::net::HttpRequest::Method::get)
            return client.Get(path, headers);
        if (request.file) {
            httplib::MultipartFormDataItems items;
            for (const auto& [name, value] : request.form)
                items.push_back({ name, value, "", "" });
            items.push_back({ request.file->name, request.file->data, request.file->fileName, request.file->contentType });
            return client.Post(path, headers, items);
        }
        if (request.body)
            return client.Post(path, headers, *request.body, "application/octet-stream");
        return client.Post(path, headers, httplib::Params(request.form.begin(), request.form.end()));
    }();
    platform::net::HttpResponse response;
    if (!result) {
        response.error = platform::net::TransportError { platform::net::TransportError::Kind::cannotConnect, httplib::to_string(result.error()) };
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    for (const auto& header : result->headers)
        response.headers.emplace_back(header.first, header.second);
    return response;
}
