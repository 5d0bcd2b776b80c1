#pragma once
// The NTP text after the time status record: what the controller's NTP service says about itself
// (a peer table, a clock status, or that it is off), as the rows of the clock's NTP list and its
// one-line status. Unusable lines are skipped; nothing in the text can make it fail. A controller
// has a few NTP peers on short lines: the rows stop at kMaximumRows, a line is cut (ending in "…")
// at kMaximumLineLength bytes and a row keeps at most kMaximumCells cells, however long the text.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct NTPStatus {
  enum class Form { NoNTP, Off, ClockStatus, PeerTable };
  static constexpr qsizetype kMaximumRows = 32;
  static constexpr qsizetype kMaximumLineLength = 256;
  // The list's eleven columns and a few fields beyond them.
  static constexpr qsizetype kMaximumCells = 16;
  Form form = Form::NoNTP;
  // Each row's cells; peer rows begin with their tally code (" " when blank).
  QList<QStringList> rows;
  // "Disabled", "Synchronized", "Establishing…", "Working…" or "Initializing…".
  QString status;

  static NTPStatus Read(const QByteArray& text, bool synchronized);
  // The text colour of a row by its first cell; none: the list's own text colour.
  static std::optional<QColor> TallyColor(const QString& firstCell);
};
