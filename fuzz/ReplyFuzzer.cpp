// Any body a server can send, through the reply envelope and the one record reader.
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/BaseAPPInfomation.h"
#include "foundation/store/BaseLoginInfo.h"
#include "foundation/store/BaseUserInfomation.h"
#include "foundation/store/GameGetModelInfomation.h"
#include "foundation/store/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each result is thrown away because reaching the end is the whole test: an accessor that crashes,
// or lets an exception escape, ends the run on that input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reply stays in a named local because the payload below is held by reference and may
    // point into it.
    const auto reply = ResponseEnvelope::read(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)ResponseEnvelope::code(reply);
    (void)ResponseEnvelope::msg(reply);
    (void)ResponseEnvelope::isSuccess(reply);
    (void)ResponseEnvelope::isLoginExpired(reply);
    // One payload goes to every reader whatever its JSON kind, so record readers also meet lists
    // and plain values, and list readers meet objects.
    const auto& payload = ResponseEnvelope::data(reply);
    (void)JsonRecord::readOptional<BaseLoginInfo>(payload);
    (void)JsonRecord::readOptional<BaseUserInfomation>(payload);
    (void)JsonRecord::readOptional<BaseAPPInfomation>(payload);
    (void)JsonRecord::readOptional<GameGetModelInfomation>(payload);
    (void)JsonRecord::readList<BaseUserInfomation>(payload);
    (void)JsonRecord::readTextList(payload);
    (void)JsonRecord::textOf(payload);
    return 0;
}
