#include "popovers/KeycapFonts.h"

#include <QStringList>

QFont KeycapFonts::Face(qint64 font, int pixels) {
  QFont face;
  face.setFamilies({QStringLiteral("Source Sans 3"), QStringLiteral("Lato")});
  face.setWeight(font == 2 ? QFont::Black : QFont::Normal);
  face.setPixelSize(pixels);
  return face;
}
