#pragma once

#include "foundation/net/RequestTypes.h"
#include "foundation/net/UploadImage.h"

#include <string>

// The request road to the operator's server: adds the common parameters, signs them, posts them
// form-encoded to "<base address>/app/<path>" and hands the reply to the caller's block, then ends
// an expired login centrally. Also uploads the avatar and finds the promote (channel) id.
//
// Nothing is kept between requests: each one is sent through the environment's transport on its own
// and is never queued, retried, cancelled or merged with another. The block runs exactly once, on
// the main thread, even when the screen that sent the request is gone; several requests may be in
// flight and complete in any order.
//
// Main thread only.
class BaseNetManager {
public:
    BaseNetManager() = delete;

    // Posts `parameters` (the caller's map is not changed) with the common parameters and the
    // signature to `path` (relative to the API root, no leading "/"). The block receives the reply
    // (see RequestResultBlock), or a TransportFailureReply when the exchange failed or the status is
    // outside 200-299. After the block, an object reply with code "1002" or "1003" removes the stored
    // login and shows the reply's "msg" in a toast, when the stored token is still the one the request
    // was sent under; a reply to a request of an earlier login is only its caller's failure.
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block);

    // Uploads the avatar as the multipart part "head_imag" ("head_imag.png" as image/png when the
    // image has a PNG form, else "head_imag.jpg" as image/jpeg) to "user/head_imag", with the
    // upload's own parameter set. The block receives the reply as read, with no central handling of
    // an expired login, or a TransportFailureReply.
    static void uploadHeadIconPOSTWithImgDtat(const UploadImage& image, RequestResultBlock block);

    // The signature ("md5_sign") of a map of parameters.
    static std::string sortDicToStringNoVersion(const RequestParameters& parameters);

    // The promote id, decided at each call: the bundle setting "TLQPromoteID" when there is one (a
    // text as it is, a number as its decimal text, anything else "0"); else, when the bundle's
    // "TLQChannel" folder has entries, the part before the first "#&" of the first name in byte
    // order ("0" when the name holds no "#&"); else the bundle setting "VAROPromoteID".
    static std::string getChannelInfo();
};
