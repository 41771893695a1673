#include "workbench/shell/interchangecommands.h"

#include <QString>

#include <gtest/gtest.h>

TEST(ExportTarget, TheTypedSuffixWinsElseTheChosenTypeIsAdded)
{
    const struct
    {
        const char* path;
        const char* filter;
        const char* target;
    } rows[] = {
        {"/a/net.pnml", "Obrázok PNG (*.png)", "/a/net.pnml"},
        {"/a/net.SVG", "PNML (*.pnml)", "/a/net.SVG"},
        {"/a/net", "Obrázok PNG (*.png)", "/a/net.png"},
        {"/a/net", "Dokument PDF (*.pdf)", "/a/net.pdf"},
        {"/a/net.txt", "PNML (*.pnml)", "/a/net.txt.pnml"},
        {"/a/net", "", "/a/net"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExportTarget(QString::fromUtf8(row.path), QString::fromUtf8(row.filter)),
                  QString::fromUtf8(row.target))
            << row.path << " " << row.filter;
}
