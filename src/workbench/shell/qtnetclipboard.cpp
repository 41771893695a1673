#include "qtnetclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

void QtNetClipboard::PutNet(const std::string& pnml)
{
    const QByteArray bytes = QByteArray::fromStdString(pnml);
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(NetMimeType), bytes);
    data->setText(QString::fromUtf8(bytes));
    // The clipboard takes the data over.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::optional<std::string> QtNetClipboard::TakeNet() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return std::nullopt;
    if (data->hasFormat(QString::fromLatin1(NetMimeType)))
        return data->data(QString::fromLatin1(NetMimeType)).toStdString();
    if (data->hasText())
        return data->text().toStdString();
    return std::nullopt;
}
