#pragma once

// What the server answers to a withdrawal that needs the identity check passed first: none passed, or
// the pass was used up by an accepted withdrawal, or it lapsed. It says so only in these words, which
// the demo server shares from here.
struct IdentityCheckRefusal {
    static constexpr char notPassed[] = "请先完成身份验证";
    static constexpr char lapsed[] = "身份验证已过期，请重新验证";
};
