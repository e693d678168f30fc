#include "foundation/ui/LoginBoundContent.h"

#include "foundation/store/JOVLoginInfoTools.h"

LoginBoundContent::LoginBoundContent(Whose whose, std::function<void()> forget, std::function<void()> ask)
    : m_whose(whose)
    , m_forget(std::move(forget))
    , m_ask(std::move(ask))
    , m_login([this] { changed(); })
{
}

void LoginBoundContent::changed()
{
    m_lost = true;
    if (m_forget)
        m_forget();
    if (m_ask && (m_whose == Whose::anyones || JOVLoginInfoTools::isLoggedIn()))
        m_ask();
}
