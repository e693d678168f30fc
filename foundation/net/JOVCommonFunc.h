#pragma once

#include "foundation/net/CommonFunc.h"

// The twin of CommonFunc under the name that the web page hosts use; the same operations with the
// same behaviour.
class JOVCommonFunc : public CommonFunc {
public:
    JOVCommonFunc() = delete;
};
