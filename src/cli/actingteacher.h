#pragma once

// A command of brellis-cli that changes the server's records acts as a teacher: the login given
// with --as, his password from BRELLIS_PASSWORD or a prompt, checked against "userdb" as it is now.

#include <optional>
#include <string>
#include <string_view>

class ServedFolder;

// Nothing when the running user owns the served folder; otherwise status 2 after the reason was
// printed as the command's own: what another user wrote there, the service could not read.
std::optional<int> RefuseForeignFolder(const ServedFolder& served, std::string_view command);

// Nothing when the login is a teacher's and the password his; otherwise the exit status, after
// the reason was printed as the command's own ("brellis-cli COMMAND: ..."): 1 without a password,
// 2 when the running user does not own the folder or "userdb" cannot be read, 3 for anyone but a
// teacher. nothingDone ends the message of an unreadable "userdb" ("nothing was changed").
std::optional<int> RefuseUnlessTeacher(const ServedFolder& served, const std::string& login,
                                       std::string_view command, std::string_view nothingDone);
