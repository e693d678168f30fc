#pragma once

#include "foundation/net/RequestTypes.h"
#include "foundation/net/UploadImage.h"

#include <string>

// The request road to the operator's server: adds the common parameters, signs them, posts them
// form-encoded to "<base address>/app/<path>" and hands the reply to the caller's block, then ends
// an expired login centrally. Also uploads the avatar and finds the promote (channel) id.
//
// Nothing is kept between requests: each one is sent through the environment's transport on its own
// and is never queued, retried, cancelled or merged with another. Several requests may be in flight
// and complete in any order.
//
// Every reply is delivered with the login it was sent under: the token stored when the request went
// out, the empty one when no one was logged in. When that is still the stored token as the reply
// arrives, the block runs with it, exactly once, on the main thread, even when the screen that sent
// the request is gone. When it is not (a log-out, another login or a renewed token came meanwhile),
// the reply speaks of an account the user has left: nothing of it is stored or shown, and what becomes
// of the request depends on what it does on the server:
// - A read (a list's page, a detail, a feed) changes nothing there, and what it asks is of use to
//   whoever is logged in now: it is asked again under the login stored now, and its block hears that
//   reply. The same holds for a read whose own reply says that the login it went out under has lapsed
//   ("1002", "1003"): the login ends, and the read is asked again as anyone's. So a screen that asked
//   is never left waiting by a change of login, and never shows the end of a login as its own failure.
// - A read of a login's own data (LoginBoundReads: the user record, the user's lists, balances and
//   messages) is sent only while someone is logged in, and asked again only under a login: once
//   nobody is logged in it ends unanswered, and nothing of it is stored. So does any read sent with
//   nobody logged in that the server answers "1002" or "1003": it has nothing to show, and there was
//   no login to end. The screens that show such data follow the change of login themselves.
// - An action (a claim, a save, a login, a code sent) is never sent twice by the road: only its
//   `dropped` block hears that it is over. Every action is sent through its once-only guard
//   (OneRequestAtATime, OneRequestPerItem), which hands the road its `dropped` block: a request with
//   one is an action, a request without one is a read.
// A login's own request goes out under the login it replaces, which is still stored when its reply
// arrives.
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
    // was sent under; a request sent with nobody logged in ends nothing.
    //
    // A read: asked again when the login it went out under is gone (see above). A read of a login's own
    // data with nobody logged in is not sent; `unanswered`, when given, hears on a later turn that it
    // ended so, or that it was not asked again.
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block);
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
        RequestUnansweredBlock unanswered);
    // An action: never sent again; `dropped` (which may be empty) hears when its login is gone, and, on
    // a later turn, when it reads a login's own data with nobody logged in and is not sent.
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
        RequestDroppedBlock dropped);

    // Uploads the avatar as the multipart part "head_imag" ("head_imag.png" as image/png when the
    // image has a PNG form, else "head_imag.jpg" as image/jpeg) to "user/head_imag", with the
    // upload's own parameter set. The block receives the reply as read, with no central handling of
    // an expired login, or a TransportFailureReply; a reply of an earlier login goes as above.
    static void uploadHeadIconPOSTWithImgDtat(const UploadImage& image, RequestResultBlock block, RequestDroppedBlock dropped = {});

    // The signature ("md5_sign") of a map of parameters.
    static std::string sortDicToStringNoVersion(const RequestParameters& parameters);

    // The promote id, decided at each call: the bundle setting "TLQPromoteID" when there is one (a
    // text as it is, a number as its decimal text, anything else "0"); else, when the bundle's
    // "TLQChannel" folder has entries, the part before the first "#&" of the first name in byte
    // order ("0" when the name holds no "#&"); else the bundle setting "VAROPromoteID".
    static std::string getChannelInfo();
};
