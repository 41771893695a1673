#include "slovaktranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace {

struct ButtonText
{
    const char* english;
    const char* slovak;
};

// Qt asks for these in the context "QPlatformTheme", mnemonics included.
constexpr ButtonText kButtons[] = {
    {"OK", "OK"},
    {"&Yes", "Án&o"},
    {"Yes to &All", "Áno pre &všetky"},
    {"&No", "&Nie"},
    {"N&o to All", "Nie pre vše&tky"},
    {"Cancel", "Zrušiť"},
    {"Abort", "Prerušiť"},
    {"Retry", "Znova"},
    {"Ignore", "Ignorovať"},
    {"Close", "Zavrieť"},
    {"Save", "Uložiť"},
    {"Save All", "Uložiť všetko"},
    {"Open", "Otvoriť"},
    {"Apply", "Použiť"},
    {"Reset", "Obnoviť"},
    {"Restore Defaults", "Obnoviť predvolené"},
    {"Help", "Pomocník"},
    {"Discard", "Zahodiť"},
    {"Don't Save", "Neuložiť"},
    {"Close without Saving", "Zavrieť bez uloženia"},
};

} // namespace

QString StandardButtonTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context == nullptr || sourceText == nullptr || std::strcmp(context, "QPlatformTheme") != 0)
        return {};
    for (const ButtonText& button : kButtons)
        if (std::strcmp(sourceText, button.english) == 0)
            return QString::fromUtf8(button.slovak);
    return {};
}

SlovakTranslation::SlovakTranslation()
{
    // The buttons' texts go in first, so the catalogue, searched before them, wins where it has one.
    QCoreApplication::installTranslator(&m_buttons);
    if (m_catalogue.load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_catalogue);
}
