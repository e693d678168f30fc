#include "platform/core/Environment.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::core {

namespace {

std::shared_ptr<Environment>& installed()
{
    static std::shared_ptr<Environment> environment;
    return environment;
}

} // namespace

Environment& Environment::current()
{
    auto& environment = installed();
    if (!environment) {
        std::fputs("no environment is installed\n", stderr);
        std::abort();
    }
    return *environment;
}

bool Environment::isInstalled()
{
    return installed() != nullptr;
}

EnvironmentScope::EnvironmentScope(std::shared_ptr<Environment> environment)
    : m_previous(std::exchange(installed(), std::move(environment)))
{
}

EnvironmentScope::~EnvironmentScope()
{
    installed() = std::move(m_previous);
}

} // namespace platform::core
