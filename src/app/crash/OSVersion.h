#pragma once
// The three texts with which the crash report describes the computer: the kernel's version, the
// name of the system release (from /etc/os-release) and the machine's model (from the firmware's
// DMI tables). The pure readers take the files' contents, so tests feed them their own.
#include <QByteArray>
#include <QString>

namespace OSVersion {
// "Linux 6.1.0-18-amd64": the kernel's name and release.
QString versionLong();
// The release's name ("Debian GNU/Linux 12 (bookworm)"); with `parenthesised` " (" + name + ")".
QString MacOSName(bool parenthesised);
// The machine's maker and product ("LENOVO 20XW0055GE"), else its architecture.
QString MacModel();

// The release name in os-release text: PRETTY_NAME, else NAME, else "Linux". Values may be quoted
// with " or ' and carry backslash escapes.
QString ReleaseName(const QByteArray& osRelease);
// The model from the DMI vendor and product names; `machine` when both are empty. Values the
// firmware leaves as placeholders ("To Be Filled By O.E.M.") count as empty.
QString ModelName(const QString& vendor, const QString& product, const QString& machine);
}  // namespace OSVersion
