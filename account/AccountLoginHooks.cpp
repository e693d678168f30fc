/*
 * Hands the foundation two callbacks, so that it can make the login screen and stop the YiDun
 * timer without depending on account classes.
 */
#include "account/AccountLoginHooks.h"

#include "account/JOVLoginVC.h"
#include "account/YiDunLoginManager.h"
#include "foundation/store/LoginHooks.h"

void AccountLoginHooks::install()
{
    LoginHooks::install({
        .makeLoginScreen = [] { return std::make_shared<JOVLoginVC>(); },
        .loginWillBeStored = [] { YiDunLoginManager::shareInstance()->cancelNSTimer(); },
    });
}
