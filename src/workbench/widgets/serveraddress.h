#pragma once

// The address of the server the workbench's server commands reach, kept in the workbench's
// settings; command 32817 changes it.

#include "link/serverlink.h"

#include <QString>

#include <functional>

class QSettings;
class QWidget;

inline constexpr char kDefaultServerAddress[] = "127.0.0.1";

QString ServerAddress(const QSettings& settings);
ServerEndpoint ServerEndpointFrom(const QSettings& settings);

// A dotted IPv4 address or a host name: letters, digits, '.', '-' and nothing else.
bool IsServerAddress(const QString& text);

// Asks for a new address (through ask, a text dialog unless a test gives its own) and stores it
// when it is one; false when the user cancelled or typed something that is not an address.
using AddressQuestion = std::function<bool(const QString& current, QString& typed)>;
bool ChangeServerAddress(QWidget* parent, QSettings& settings, const AddressQuestion& ask = {});
