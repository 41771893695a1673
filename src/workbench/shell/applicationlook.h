#pragma once

// The program's looks (commands 210-218 of "Vzhľad programu") as Qt styles and palettes, and the
// setting "ApplicationLook" that remembers the choice.

#include <QPalette>
#include <QString>

#include <vector>

class QSettings;

inline constexpr int FirstApplicationLook = 210;
inline constexpr int LastApplicationLook = 218;
inline constexpr int DefaultApplicationLook = 214;

struct ApplicationLook
{
    int id = DefaultApplicationLook;
    QString caption;
    // The Qt style the look is drawn with, and the colours it puts on it.
    QString style;
    QPalette palette;
};

// The nine looks in menu order.
const std::vector<ApplicationLook>& ApplicationLooks();

// The stored look, or the default when none or an unknown one is stored.
int LoadApplicationLook(const QSettings& settings);
void StoreApplicationLook(QSettings& settings, int id);
// Restyles the whole application at once; an unknown id changes nothing and returns false.
bool ApplyApplicationLook(int id);
