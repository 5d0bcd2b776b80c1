#include "MapLinkButton.h"

#include "ModifierKeyDetector.h"

namespace {
// The first site is Apple's, opened as a web page: no maps program here is named by it.
const QString kFirstSiteCaption = QStringLiteral("Show on a Map");
const QString kGoogleCaption = QStringLiteral("Show in Google Maps");
}  // namespace

MapLinkButton::MapLinkButton(QWidget* parent) : QPushButton(kFirstSiteCaption, parent) {
  setToolTip(QStringLiteral("Opens maps.apple.com in the web browser. Hold Alt to open Google Maps instead."));
  auto* keys = new ModifierKeyDetector(this);
  connect(keys, &ModifierKeyDetector::OptionDown, this, [this] { ShowSite(true); });
  connect(keys, &ModifierKeyDetector::OptionUp, this, [this] { ShowSite(false); });
}

QUrl MapLinkButton::Address(const QString& latitude, const QString& longitude) const {
  const QString pair = latitude + u',' + longitude;
  if (mGoogle) return QUrl(QStringLiteral("http://maps.google.com/maps?q=") + pair);
  return QUrl(QStringLiteral("http://maps.apple.com/?ll=%1&q=%1").arg(pair));
}

void MapLinkButton::ShowFirstSite() { ShowSite(false); }

void MapLinkButton::ShowSite(bool google) {
  mGoogle = google;
  setText(google ? kGoogleCaption : kFirstSiteCaption);
}
