#include "serveraddress.h"

#include "askline.h"
#include "workbench/widgets/settingskeys.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>

QString ServerAddress(const QSettings& settings)
{
    const QString stored =
        settings.value(SettingsKey::ServerAddress, QString::fromLatin1(kDefaultServerAddress)).toString();
    return IsServerAddress(stored) ? stored : QString::fromLatin1(kDefaultServerAddress);
}

ServerEndpoint ServerEndpointFrom(const QSettings& settings)
{
    ServerEndpoint endpoint;
    endpoint.host = ServerAddress(settings).toStdString();
    return endpoint;
}

bool IsServerAddress(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,252})$"));
    return pattern.match(text).hasMatch();
}

bool ChangeServerAddress(QWidget* parent, QSettings& settings, const AddressQuestion& ask)
{
    const QString current = ServerAddress(settings);
    QString typed;
    bool confirmed = false;
    if (ask) {
        confirmed = ask(current, typed);
    } else {
        const std::optional<QString> answer = AskLine(parent, QStringLiteral("Zmenť IP adresu servera"),
                                                      QStringLiteral("IP adresa servera:"), current);
        confirmed = answer.has_value();
        typed = answer.value_or(QString());
    }
    if (!confirmed)
        return false;
    typed = typed.trimmed();
    if (!IsServerAddress(typed)) {
        if (!ask)
            QMessageBox::warning(parent, QString(), QStringLiteral("Neplatná adresa servera."));
        return false;
    }
    settings.setValue(SettingsKey::ServerAddress, typed);
    return true;
}
