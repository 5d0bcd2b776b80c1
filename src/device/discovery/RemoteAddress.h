#pragma once
// The address a user types for a remote controller: a host name or a dotted IPv4 address, and an
// optional port that becomes part of the address ("host:port") unless it is the HTTP port.
#include <QString>
#include <optional>

namespace RemoteAddress {
// The whole text is a host name of two or more parts (a first part, a dot and a last part of
// letters), or four decimal numbers 0 to 255 without leading zeros joined by dots.
bool IsHostName(const QString& text);
bool IsIPv4(const QString& text);
inline bool IsAcceptable(const QString& text) { return IsHostName(text) || IsIPv4(text); }

// A typed port: nothing for an empty text; the number for a decimal text (leading zeros and blanks
// allowed) from 1 to 65535; -1 for anything else, which the user is told of.
std::optional<int> Port(const QString& text);
// The device's address: the address alone for no port or port 80, else "address:port".
QString Compose(const QString& address, std::optional<int> port);
}  // namespace RemoteAddress
