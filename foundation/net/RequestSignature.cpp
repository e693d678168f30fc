#include "foundation/net/RequestSignature.h"

#include "foundation/net/CommonFunc.h"
#include "foundation/net/SigningSalt.h"

std::string RequestSignature::of(const RequestParameters& parameters)
{
    std::string joined;
    for (const auto& [key, value] : parameters)
        joined += value;
    joined += kRequestSigningSalt;
    return CommonFunc::md5(joined);
}

RequestParameters RequestSignature::signedCopy(RequestParameters parameters)
{
    parameters.erase(parameterName);
    const auto signature = of(parameters);
    parameters[parameterName] = signature;
    return parameters;
}
