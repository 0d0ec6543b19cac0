#pragma once

// Sets the C locale for one scope and puts "C" back afterwards, for tests
// that check text is written the same whatever the user's locale.

#include <clocale>

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// Locales whose decimal separator is a comma; any one installed will do.
inline constexpr const char* kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"};
