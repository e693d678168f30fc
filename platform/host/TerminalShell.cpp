#include "platform/host/TerminalShell.h"

#include "platform/core/Unicode.h"
#include "platform/host/HostLoop.h"
#include "platform/host/ScreenWords.h"
#include "platform/ui/ViewController.h"

#include <limits>
#include <ostream>
#include <poll.h>
#include <set>
#include <unistd.h>
#include <utility>

namespace platform::host {

namespace {

constexpr const char* help = R"(Steps: wait SECONDS | tap TEXT | tap-at X Y | tap-tab N | type TEXT | back |
       swipe left|right|up|down | shot NAME | dump NAME | draw | expect TEXT | expect-not TEXT |
       expect-video | background | foreground | pick FILE | open-url URL | open-link URL |
       page-message NAME [JSON] | page-link URL | page-panel alert|confirm|prompt TEXT
Also:  list (what a tap can reach) | outline (every view) | help | quit
)";

bool hasInput(int input)
{
    pollfd descriptor { input, POLLIN, 0 };
    return ::poll(&descriptor, 1, 0) > 0;
}

} // namespace

TerminalShell::TerminalShell(WindowDriver& driver, HostLoop& loop, std::filesystem::path shots)
    : m_driver(driver)
    , m_loop(loop)
    , m_runner(driver, loop, std::move(shots))
{
}

bool TerminalShell::perform(const std::string& rawLine, std::ostream& output)
{
    const std::string line(core::Unicode::trimmingWhitespaceAndNewlines(rawLine));
    if (line.empty())
        return true;
    if (line == "quit" || line == "exit")
        return false;
    if (line == "help") {
        output << help;
        return true;
    }
    if (line == "outline") {
        output << m_driver.outline();
        return true;
    }
    if (line == "list") {
        m_driver.pump();
        std::set<std::string> listed;
        for (ui::View* view : m_driver.walk(nullptr, true)) {
            for (const std::string& label :
                { view->visibleText(), view->accessibilityIdentifier(), WindowDriver::imageNameOf(*view) }) {
                if (!label.empty() && !listed.contains(label) && m_driver.findTappable(label)) {
                    listed.insert(label);
                    output << "  " << label << "\n";
                }
            }
        }
        if (const auto* top = m_driver.topScreen())
            output << "(on " << ScreenWords::of(m_driver).value_or(top->className()) << ")\n";
        return true;
    }
    const auto parsed = Tour::parseLine(line, 1);
    if (!parsed.ok()) {
        output << parsed.error.substr(parsed.error.find(':') + 2) << "\n" << help;
        return true;
    }
    for (const auto& step : parsed.tour.steps) {
        const auto result = m_runner.run(step);
        output << (result ? "ok\n" : result.message);
    }
    return true;
}

void TerminalShell::run(int input, std::ostream& output)
{
    output << help;
    std::string pending;
    for (;;) {
        output << "> " << std::flush;
        std::string line;
        for (;;) {
            if (const auto newline = pending.find('\n'); newline != std::string::npos) {
                line = pending.substr(0, newline);
                pending.erase(0, newline + 1);
                break;
            }
            m_loop.runUntil([input] { return hasInput(input); }, std::numeric_limits<double>::infinity());
            if (m_loop.hasEnded())
                return;
            char buffer[512];
            const ssize_t count = ::read(input, buffer, sizeof buffer);
            if (count <= 0) {
                if (pending.empty())
                    return;
                line = std::exchange(pending, {});
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(count));
        }
        if (!perform(line, output) || m_loop.hasEnded())
            return;
    }
}

} // namespace platform::host
