#include "navigator/TerminalCommand.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include "DialogPresenter.h"

namespace TerminalCommand {
namespace {
// Debian's terminal alternative first, then the plain X terminal; both take "-e command...".
bool StartInDesktopTerminal(const QStringList& command) {
  if (command.isEmpty() || QStandardPaths::findExecutable(command.first()).isEmpty()) return false;
  for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
    const QString program = QStandardPaths::findExecutable(QLatin1String(terminal));
    if (program.isEmpty()) continue;
    if (QProcess::startDetached(program, QStringList{QStringLiteral("-e")} + command)) return true;
  }
  return false;
}

Starter& CurrentStarter() {
  static Starter starter;
  return starter;
}
}  // namespace

QStringList TelnetCommand(const QString& address) {
  const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
  QStringList command{QStringLiteral("telnet"), QStringLiteral("-l"), QStringLiteral("root")};
  if (colon < 0) return command << address;
  return command << address.left(colon) << address.mid(colon + 1);
}

void OpenTelnet(const QString& address) {
  const QStringList command = TelnetCommand(address);
  const bool started = CurrentStarter() ? CurrentStarter()(command) : StartInDesktopTerminal(command);
  if (started) return;
  const QString line = command.join(QLatin1Char(' '));
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(line);
  MessageDialog dialog;
  dialog.message = QStringLiteral("The command was copied to the clipboard.");
  dialog.explanation = QStringLiteral("No terminal program or telnet program was found to open \"") + line +
                       QStringLiteral("\". Paste the command into a terminal to connect to the Vestro.");
  // Nothing but the application is acted on after the note.
  DialogPresenter::AskAbout(QCoreApplication::instance(), dialog);
}

Starter SetStarter(Starter starter) { return std::exchange(CurrentStarter(), std::move(starter)); }
}  // namespace TerminalCommand
