#include "settingsdeadlines.h"

#include "workbench/widgets/settingskeys.h"

#include <QSettings>
#include <QUrl>

namespace {

// The settings the server address lives in, since a deadline belongs to the server's test.
QSettings ServerSettings()
{
    return QSettings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

QString Escaped(const QString& part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

// Each part escaped, so no login or address reaches into another group or another test's key:
// percent-encoding leaves no ',' and no '/' in a part.
QString KeyOf(const TestOnServer& test)
{
    return QString::fromLatin1(SettingsKey::TestDeadlines) + QLatin1Char('/') +
           Escaped(QString::fromStdString(test.server)) + QLatin1Char(',') +
           Escaped(QString::fromStdU16String(test.owner)) + QLatin1Char(',') + QString::number(test.testId);
}

} // namespace

std::optional<std::int64_t> CSettingsDeadlines::Find(const TestOnServer& test) const
{
    const QVariant value = ServerSettings().value(KeyOf(test));
    bool ok = false;
    const qlonglong deadline = value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        return std::nullopt;
    return deadline;
}

void CSettingsDeadlines::Keep(const TestOnServer& test, std::int64_t deadline)
{
    QSettings settings = ServerSettings();
    settings.setValue(KeyOf(test), static_cast<qlonglong>(deadline));
}
