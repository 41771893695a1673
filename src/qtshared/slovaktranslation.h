#pragma once

// Qt's own dialogs in Slovak for both programs: Qt's Slovak catalogue, and the texts of the
// standard buttons (Yes, No, Cancel, ...) that the catalogue shipped with Qt 6 lacks, so a message
// box would otherwise ask in Slovak and answer in English.

#include <QTranslator>

class StandardButtonTexts : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Owns the translators while the application runs.
class SlovakTranslation
{
public:
    // Installs them into the running application; without Qt's catalogue the buttons are still
    // Slovak. The application must exist first.
    SlovakTranslation();

private:
    QTranslator m_catalogue;
    StandardButtonTexts m_buttons;
};
