#pragma once
// The update service's answer: lines of key, equals sign and value. Six keys are read, each line
// counts for every key it begins with (letter case ignored), the last line of a key wins, and the
// value is the rest of the line exactly as sent.
#include <QByteArray>
#include <QString>
#include <optional>

struct VersionReply {
  QString availableVersion;
  QString betaVersion;
  QString releaseURL;
  QString betaURL;
  // Present only when the reply holds the line; "motdURL=" alone gives an empty text.
  std::optional<QString> motdURL;
  std::optional<QString> motdTitle;

  // All four version values are there and not empty.
  bool complete() const;
  static VersionReply Parse(const QByteArray& content);
};
