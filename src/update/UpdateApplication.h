#pragma once

#include <QString>

// What the update texts and checks say of the running program.
namespace UpdateApplication {

// The name under which the desktop shows the program ("Sitemarq").
QString DisplayName();
// The running version, as the version file's versions are compared with it.
QString LongVersion();
// The display name, a space and the version: "Sitemarq 1.0.0".
QString NameAndVersion(const QString &version);

// Opens an http or https address in the user's browser; any other address is refused (false),
// since the addresses come from a file on the network.
bool OpenWebPage(const QString &url);

} // namespace UpdateApplication
