#pragma once
// A terminal session as root on a controller (its telnet service). The desktop has no handler for
// "telnet://" addresses, so the command runs in the desktop's terminal program; where there is no
// terminal or no telnet program, the command is put on the clipboard and the user is told so.
#include <QString>
#include <QStringList>
#include <functional>


namespace TerminalCommand {
// The command for an address "host" or "host:port": telnet -l root host [port].
QStringList TelnetCommand(const QString& address);
// Starts the command in a terminal; the clipboard and a message when that cannot be done.
void OpenTelnet(const QString& address);

// Starts a command in a terminal window; false when no terminal or no such program is installed.
using Starter = std::function<bool(const QStringList& command)>;
// Tests replace the starter; an empty one restores the desktop's. Returns the previous one.
Starter SetStarter(Starter starter);
}  // namespace TerminalCommand
