#include "servedfiles.h"

#include <span>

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

// The name as a file system that ignores letter case and trailing dots and blanks sees it.
bool SameFileName(std::u16string_view name, std::span<const std::u16string_view> names)
{
    while (!name.empty() && (name.back() == u'.' || name.back() == u' '))
        name.remove_suffix(1);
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

bool IsNeverServedName(std::u16string_view name)
{
    return SameFileName(name, kNeverServedNames);
}

bool IsUsableLogin(std::u16string_view login)
{
    return IsPlainFileName(login) && !IsProtectedName(login) && !IsNeverServedName(login) &&
           login.find(u' ') == std::u16string_view::npos;
}
