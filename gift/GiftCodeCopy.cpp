/*
 * Judges the copy by reading the pasteboard back after the write, then gives the one result as
 * both toast and return value.
 */
#include "gift/GiftCodeCopy.h"

#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Pasteboard.h"

bool GiftCodeCopy::copyCode(const Text& code)
{
    auto& pasteboard = platform::core::Pasteboard::current();
    if (!code.isEmpty())
        pasteboard.setString(code.str());
    const bool copied = !code.isEmpty() && pasteboard.string() == code.str();
    JOVBaseTipsView::showWithTitle(copied ? "已复制" : "复制失败");
    return copied;
}
