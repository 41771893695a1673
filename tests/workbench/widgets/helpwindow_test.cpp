#include "workbench/widgets/helpwindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The links of a page as Qt's text browser reads them.
QStringList LinksOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !links.contains(href))
                links << href;
        }
    }
    return links;
}

QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HelpWindow, EveryPageIsShippedAndEveryLinkLeadsToOne)
{
    const QDir folder(HelpFolder());
    QSet<QString> linkedFromContents;
    for (const QString& page : HelpPages()) {
        const QString html = Read(folder.filePath(page));
        ASSERT_FALSE(html.isEmpty()) << page.toStdString() << " is missing from "
                                     << folder.path().toStdString();
        QTextDocument document;
        document.setHtml(html);
        EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).isEmpty()) << page.toStdString();
        for (const QString& link : LinksOf(html)) {
            const QUrl url(link);
            // Every link stays inside the help: another of its pages.
            EXPECT_TRUE(url.isRelative()) << page.toStdString() << ": " << link.toStdString();
            EXPECT_TRUE(HelpPages().contains(url.path())) << page.toStdString() << ": " << link.toStdString();
            if (page == HelpPages().front())
                linkedFromContents.insert(url.path());
        }
    }
    // The contents page leads to every other page.
    for (const QString& page : HelpPages().mid(1))
        EXPECT_TRUE(linkedFromContents.contains(page)) << page.toStdString();
}

TEST(HelpWindow, OpensOnTheContentsAndGoesBackFromAPage)
{
    CHelpWindow window(HelpFolder());
    window.show();
    QTextBrowser& browser = *window.Browser();
    EXPECT_EQ(browser.documentTitle(), QString::fromUtf8("Pomocník pre Orvane"));
    EXPECT_TRUE(browser.source().path().endsWith(QStringLiteral("index.html")));
    EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf8("Kreslenie gestami")));

    // A link of the contents page, as a click follows it.
    browser.setSource(QUrl(QStringLiteral("kreslenie.html")));
    EXPECT_EQ(browser.documentTitle(), QString::fromUtf8("Kreslenie gestami"));
    EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf8("Usporiadať sieť")));
    ASSERT_TRUE(browser.isBackwardAvailable());
    browser.backward();
    EXPECT_EQ(browser.documentTitle(), QString::fromUtf8("Pomocník pre Orvane"));
}

TEST(HelpWindow, PagesMissingAreToldWithTheirFolder)
{
    const QString nowhere = QDir::temp().filePath(QStringLiteral("orvane-no-help-here"));
    CHelpWindow window(nowhere);
    EXPECT_FALSE(window.ShowPage(HelpPages().front()));
    EXPECT_TRUE(window.Browser()->toPlainText().isEmpty());
    bool told = false;
    for (const QLabel* label : window.findChildren<QLabel*>())
        told = told || label->text().contains(QDir::toNativeSeparators(nowhere));
    EXPECT_TRUE(told);
}

} // namespace
