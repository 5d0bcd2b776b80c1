#pragma once
// What the page's file and font requests offer: the dialog of each kind of file, and the font
// list text (the built-in families, a line "-", then the installed families in ascending order).
#include <QString>
#include <QStringList>

namespace WebLibChoosers {

// A chosen file larger than this is refused: it would travel whole, in one message.
constexpr qint64 kMaxFileBytes = qint64(64) << 20;
// The characters of such a file in Base64, as it travels.
constexpr qint64 kMaxFileBase64 = (kMaxFileBytes + 2) / 3 * 4;

struct FileKind {
  QString title;            // empty: the dialog's own
  QStringList nameFilters;  // empty: every file; else all of the kind first, then one per type
  bool fontsFolder = false;  // start in the system's fonts folder
};

// "image", "video", "audio" or "font"; any other word gives the empty kind.
FileKind KindFor(const QString& kind);

// The twelve families the page always offers, in their order.
QStringList BuiltInFonts();

// The reply text of "getFonts" for the installed families (in any order).
QString FontListText(const QStringList& installedFamilies);

}  // namespace WebLibChoosers
