/*
 * Runs three tests in turn and returns the text of the first that fails.
 */
#include "account/RealNameCheck.h"

#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/Utf16Text.h"

std::optional<std::string> RealNameCheck::refusal(const Text& name, const Text& idCard)
{
    const std::size_t nameLength = Utf16Text::length(name);
    // Both limits pass: 2 and 25 are accepted, 1 and 26 refused.
    if (nameLength < 2 || nameLength > 25)
        return "姓名长度需要在2-25个字符之间";
    if (!JOVToolClass::isChineseWith(name))
        return "姓名格式错误";
    if (!JOVToolClass::judgeIdentityStringValid(idCard))
        return "证件号码错误";
    return std::nullopt;
}
