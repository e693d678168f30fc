#include "account/AccountLoginHooks.h"

// Every test process holds what the app installs at launch, so that a screen under test opens the
// login screen and stores a login as it does in the app.
namespace {

[[maybe_unused]] const bool hooksInstalled = (AccountLoginHooks::install(), true);

} // namespace
