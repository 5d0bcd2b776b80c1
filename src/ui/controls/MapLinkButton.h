#pragma once
// The button that shows a position on a map site in the web browser: maps.apple.com, or Google
// Maps while Alt is held. Its caption says which, and follows the Alt key.
#include <QPushButton>
#include <QUrl>

class MapLinkButton : public QPushButton {
  Q_OBJECT
 public:
  explicit MapLinkButton(QWidget* parent = nullptr);

  // The address of the position (decimal degrees as the page shows them) on the site the caption
  // names now.
  QUrl Address(const QString& latitude, const QString& longitude) const;
  // The caption of the first site again, as when Alt was let go: a page shown anew starts there.
  void ShowFirstSite();

 private:
  void ShowSite(bool google);

  bool mGoogle = false;
};
