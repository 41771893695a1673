#include "helpwindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QString HelpFolder()
{
    // The programs and the tests lie one folder below the build's top as bin/ lies below the
    // installation prefix, so one relative path serves the build and the installation.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orvane/help"));
}

const QStringList& HelpPages()
{
    static const QStringList pages = {
        QStringLiteral("index.html"), QStringLiteral("kreslenie.html"), QStringLiteral("simulacia.html"),
        QStringLiteral("testy.html"), QStringLiteral("skusky.html"),    QStringLiteral("vymena.html"),
    };
    return pages;
}

CHelpWindow::CHelpWindow(const QString& folder, QWidget* parent) : QDialog(parent), m_folder(folder)
{
    setWindowTitle(QString::fromUtf8("Pomocník pre Orvane"));
    // The help stays open beside the page while the user tries what it says.
    setModal(false);
    resize(720, 560);

    m_browser = new QTextBrowser(this);
    m_browser->setSearchPaths({folder});
    // Links out of the help (there are none today) go to the desktop's browser, not in here.
    m_browser->setOpenExternalLinks(true);

    auto* contents = new QPushButton(QString::fromUtf8("Obsah"), this);
    m_back = new QPushButton(QString::fromUtf8("Späť"), this);
    m_forward = new QPushButton(QString::fromUtf8("Ďalej"), this);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(HelpPages().front()); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QString::fromUtf8("Zavrieť"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    m_missing = new QLabel(this);
    m_missing->setWordWrap(true);
    m_missing->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_missing);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);

    ShowPage(HelpPages().front());
}

bool CHelpWindow::ShowPage(const QString& name)
{
    const QFileInfo page(QDir(m_folder).filePath(name));
    if (!page.isFile()) {
        m_missing->setText(QString::fromUtf8(kHelpMissing).arg(QDir::toNativeSeparators(m_folder)));
        m_missing->show();
        return false;
    }
    m_missing->hide();
    m_browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    return true;
}
