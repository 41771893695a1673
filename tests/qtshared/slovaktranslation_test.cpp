#include "qtshared/slovaktranslation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

// A message box asks in Slovak and its standard buttons answer in Slovak too.
TEST(SlovakTranslation, StandardButtonsSpeakSlovak)
{
    const SlovakTranslation slovak;
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Uložiť zmeny?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("Án&o"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Zrušiť"));
    // Texts of other contexts are left to the catalogue.
    StandardButtonTexts buttons;
    EXPECT_TRUE(buttons.translate("QFileDialog", "Cancel").isEmpty());
}
