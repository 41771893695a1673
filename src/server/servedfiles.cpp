#include "servedfiles.h"

#include <algorithm>
#include <span>
#include <string>

bool IsPlainFileName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    if (name.size() == kDatabaseLockName.size()) {
        bool lockFile = true;
        for (std::size_t i = 0; i < name.size() && lockFile; ++i) {
            const char16_t c =
                name[i] >= u'A' && name[i] <= u'Z' ? static_cast<char16_t>(name[i] - u'A' + u'a') : name[i];
            lockFile = c == kDatabaseLockName[i];
        }
        if (lockFile)
            return false;
    }
    for (const char16_t c : name) {
        if (c == u'\\' || c == u'/' || c == u':' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

namespace {

// Blanks a reader does not see: a no-break space, the narrow and wide ones, zero-width characters.
bool IsInvisibleBlank(char16_t c)
{
    return c == 0x00A0 || (c >= 0x2000 && c <= 0x200D) || c == 0x202F || c == 0x205F || c == 0x2060 ||
           c == 0x3000 || c == 0xFEFF;
}

// The name as a file system that ignores letter case and trailing dots and blanks sees it, and as
// a reader sees it, who does not tell a no-break space or a zero-width character from nothing.
bool SameFileName(std::u16string_view text, std::span<const std::u16string_view> names)
{
    std::u16string name;
    for (const char16_t c : text) {
        if (!IsInvisibleBlank(c))
            name.push_back(c);
    }
    while (!name.empty() && (name.back() == u'.' || name.back() == u' '))
        name.pop_back();
    for (const std::u16string_view candidate : names) {
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char16_t c = name[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            same = c == candidate[i];
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace

bool IsProtectedName(std::u16string_view name)
{
    return SameFileName(name, kDatabaseNames);
}

bool IsLookAlikeName(std::u16string_view name)
{
    return IsProtectedName(name) &&
           std::find(kDatabaseNames.begin(), kDatabaseNames.end(), name) == kDatabaseNames.end();
}

bool IsNeverServedName(std::u16string_view name)
{
    return SameFileName(name, kNeverServedNames);
}

bool IsUsableLogin(std::u16string_view login)
{
    return IsPlainFileName(login) && !IsProtectedName(login) && !IsNeverServedName(login) &&
           login.find(u' ') == std::u16string_view::npos;
}
