#pragma once
// The preview pages of the add-fixture dialog as HTML text: a manufacturer's fixtures as a grid
// of pictures whose links select a fixture, one fixture, or one mode. Every text from a fixture
// definition is HTML-escaped; the pages hold no script.
#include <QList>
#include <QSize>
#include <QString>

namespace FixturePreview {

struct Colours {
  QString background;
  QString text;
  QString grid;
};

// A picture the viewer reads only when it comes into view: the page gives its size, so that the
// page is laid out without reading it.
struct Picture {
  QString address;  // an image address, or empty for none
  QSize size;       // the picture's own size in pixels
};

struct Cell {
  QString name;
  Picture picture;
};

// The link of grid cell n, and the cell a link names (-1 for any other link).
QString CellLink(qsizetype n);
qsizetype CellFromLink(const QString& link);

QString ManufacturerPage(const QList<Cell>& fixtures, const Colours& colours);
QString FixturePage(const Picture& picture, const QString& manufacturer, const QString& name,
                    const QString& description, const Colours& colours);
QString ModePage(const Picture& picture, const QString& manufacturer, const QString& fixture, const QString& mode,
                 qint64 channels, const Colours& colours);
QString EmptyPage(const Colours& colours);

}  // namespace FixturePreview
