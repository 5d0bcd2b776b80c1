#include "FixturePreview.h"

namespace FixturePreview {

namespace {
QString PreviewHead(const Colours& colours) {
  return QStringLiteral(
             "<html><head><style>body { background-color:%1; color:%2; margin:0; padding:0 }"
             " table { border-collapse: collapse; color:%2 }"
             " td { width:33%; border:1px solid %3; text-align:center }"
             " a { color:%2; text-decoration:none }</style></head><body bgcolor='%1'>")
      .arg(colours.background, colours.text, colours.grid);
}

// Both quote characters too, so that a text is safe in any attribute as well.
QString PreviewEscape(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// The picture at the given width, its height in proportion.
QString PreviewImage(const Picture& picture, int width) {
  if (picture.address.isEmpty() || picture.size.isEmpty()) return QString();
  const qint64 height =
      qMax<qint64>(1, (qint64(width) * picture.size.height() + picture.size.width() / 2) / picture.size.width());
  return QStringLiteral("<img src='%1' width='%2' height='%3'>")
      .arg(PreviewEscape(picture.address))
      .arg(width)
      .arg(height);
}

QString PreviewPicture(const Picture& picture) {
  const QString image = PreviewImage(picture, 160);
  return image.isEmpty() ? QString() : QStringLiteral("<p align='center'>%1</p>").arg(image);
}
}  // namespace

QString CellLink(qsizetype n) { return QStringLiteral("select:%1").arg(n); }

qsizetype CellFromLink(const QString& link) {
  if (!link.startsWith(QLatin1String("select:"))) return -1;
  bool ok = false;
  const qsizetype n = link.mid(7).toLongLong(&ok);
  return ok && n >= 0 ? n : -1;
}

QString ManufacturerPage(const QList<Cell>& fixtures, const Colours& colours) {
  QString page = PreviewHead(colours) + QStringLiteral("<table width='100%' cellpadding='4'>");
  for (qsizetype i = 0; i < fixtures.size(); ++i) {
    if (i % 3 == 0) page += (i > 0 ? QStringLiteral("</tr>") : QString()) + QStringLiteral("<tr>");
    const Cell& cell = fixtures[i];
    page += QStringLiteral("<td><a href='%1'>").arg(CellLink(i));
    const QString image = PreviewImage(cell.picture, 72);
    if (!image.isEmpty()) page += image + QStringLiteral("<br>");
    page += PreviewEscape(cell.name) + QStringLiteral("</a></td>");
  }
  return page + QStringLiteral("</tr></table></body></html>");
}

QString FixturePage(const Picture& picture, const QString& manufacturer, const QString& name,
                    const QString& description, const Colours& colours) {
  return PreviewHead(colours) + PreviewPicture(picture) +
         QStringLiteral("<p>%1<br><b>%2</b></p><p>%3</p></body></html>")
             .arg(PreviewEscape(manufacturer), PreviewEscape(name), PreviewEscape(description));
}

QString ModePage(const Picture& picture, const QString& manufacturer, const QString& fixture, const QString& mode,
                 qint64 channels, const Colours& colours) {
  return PreviewHead(colours) + PreviewPicture(picture) +
         QStringLiteral("<p>%1<br><b>%2</b><br>%3<i>&nbsp;(%4 channel%5)</i></p></body></html>")
             .arg(PreviewEscape(manufacturer), PreviewEscape(fixture), PreviewEscape(mode))
             .arg(channels)
             .arg(channels == 1 ? QString() : QStringLiteral("s"));
}

QString EmptyPage(const Colours& colours) { return PreviewHead(colours) + QStringLiteral("</body></html>"); }

}  // namespace FixturePreview
