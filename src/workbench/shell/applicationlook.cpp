#include "applicationlook.h"

#include "workbench/widgets/settingskeys.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace {

// The text colours of enabled widgets; disabled menu items, buttons and fields are drawn in the
// grey given, so a command that cannot run now looks it.
void SetTextColors(QPalette& palette, const QColor& text, const QColor& disabled)
{
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    // The etched shadow some styles draw under disabled text would blur the grey.
    palette.setColor(QPalette::Disabled, QPalette::Light, palette.color(QPalette::Active, QPalette::Button));
}

// A palette from a button and a window colour, as Qt derives the shades.
QPalette Tinted(const QColor& button, const QColor& window)
{
    QPalette palette(button, window);
    palette.setColor(QPalette::Base, Qt::white);
    SetTextColors(palette, Qt::black, QColor(0x80, 0x80, 0x80));
    return palette;
}

QPalette Dark()
{
    QPalette palette(QColor(0x45, 0x45, 0x45), QColor(0x2d, 0x2d, 0x30));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x2d, 0x2d, 0x30));
    SetTextColors(palette, Qt::white, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

QString StyleOr(const QString& wanted, const QString& fallback)
{
    return QStyleFactory::keys().contains(wanted, Qt::CaseInsensitive) ? wanted : fallback;
}

std::vector<ApplicationLook> MakeLooks()
{
    const QString fusion = QStringLiteral("Fusion");
    const QString classic = StyleOr(QStringLiteral("Windows"), fusion);
    const QString native = StyleOr(QStringLiteral("windowsvista"), fusion);
    return {
        {210, QStringLiteral("Windows &2000"), classic,
         Tinted(QColor(0xd4, 0xd0, 0xc8), QColor(0xd4, 0xd0, 0xc8))},
        {211, QStringLiteral("Office &XP"), fusion,
         Tinted(QColor(0xf6, 0xf6, 0xf6), QColor(0xee, 0xed, 0xe5))},
        {212, QStringLiteral("&Windows XP"), native,
         Tinted(QColor(0xec, 0xe9, 0xd8), QColor(0xec, 0xe9, 0xd8))},
        {213, QStringLiteral("Office 200&3"), fusion,
         Tinted(QColor(0xc4, 0xda, 0xfa), QColor(0xe3, 0xef, 0xff))},
        {214, QStringLiteral("Visual Studio.NET 200&5"), fusion,
         Tinted(QColor(0xee, 0xed, 0xe5), QColor(0xf5, 0xf4, 0xee))},
        {215, QStringLiteral("&Blue Style"), fusion,
         Tinted(QColor(0xbf, 0xdb, 0xff), QColor(0xd5, 0xe4, 0xf2))},
        {216, QStringLiteral("B&lack Style"), fusion, Dark()},
        {217, QStringLiteral("&Silver Style"), fusion,
         Tinted(QColor(0xdd, 0xe1, 0xe6), QColor(0xe9, 0xec, 0xee))},
        {218, QStringLiteral("&Aqua Style"), fusion,
         Tinted(QColor(0xc9, 0xdd, 0xe4), QColor(0xdb, 0xe8, 0xed))},
    };
}

const ApplicationLook* FindLook(int id)
{
    const auto& looks = ApplicationLooks();
    auto it =
        std::find_if(looks.begin(), looks.end(), [id](const ApplicationLook& look) { return look.id == id; });
    return it == looks.end() ? nullptr : &*it;
}

} // namespace

const std::vector<ApplicationLook>& ApplicationLooks()
{
    static const std::vector<ApplicationLook> looks = MakeLooks();
    return looks;
}

int LoadApplicationLook(const QSettings& settings)
{
    bool ok = false;
    const int id = settings.value(SettingsKey::ApplicationLook, DefaultApplicationLook).toInt(&ok);
    return ok && FindLook(id) ? id : DefaultApplicationLook;
}

void StoreApplicationLook(QSettings& settings, int id)
{
    settings.setValue(SettingsKey::ApplicationLook, id);
}

bool ApplyApplicationLook(int id)
{
    const ApplicationLook* look = FindLook(id);
    if (!look)
        return false;
    if (QStyle* style = QStyleFactory::create(look->style))
        QApplication::setStyle(style);
    QApplication::setPalette(look->palette);
    return true;
}
