#pragma once
// The "Location" page of the general settings: where the controller is, for its sunrise and
// sunset times ("astro,latitude", "astro,longitude", decimal degrees, south and west negative),
// in degrees, minutes and seconds and as decimal degrees, each form following the other. A
// coordinate the file does not hold shows as not set and is written only once the user sets it;
// one the user leaves alone is written back exactly as stored; one beyond ±90° or ±180° is
// refused at Apply. Digits typed on a degrees, minutes or seconds menu pick that number.
#include <QElapsedTimer>
#include <QString>
#include <array>
#include <optional>

#include "SettingsPage.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class MapLinkButton;
class SuperPopupMenu;
class SuperTextField;

class LocationEditorPanel : public VSEditorPanel,
                            public ApplyRevertDelegate,
                            public SettingsPageCheck,
                            public PageOriginals {
  Q_OBJECT
 public:
  explicit LocationEditorPanel(QWidget* parent = nullptr);

  // One coordinate's controls; 0 latitude, 1 longitude.
  struct Row {
    SuperPopupMenu* degrees = nullptr;
    SuperPopupMenu* minutes = nullptr;
    SuperPopupMenu* seconds = nullptr;
    SuperTextField* remainder = nullptr;
    SuperPopupMenu* direction = nullptr;
    SuperTextField* decimal = nullptr;
  };
  static constexpr int kLatitude = 0;
  static constexpr int kLongitude = 1;

  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override {}
  void DoRevert() override;
  bool TakeCopiedAsOriginals() override;
  bool CanApply() override;

  const Row& row(int coordinate) const { return mRows.at(coordinate); }
  std::optional<double> value(int coordinate) const { return mValues.at(coordinate); }
  // The address the map button opens for the position shown, on the site its caption names now
  // (Google Maps while Alt is held, else maps.apple.com); empty while a coordinate is not set.
  QUrl MapURL() const;
  // The place-search page the search button opens.
  static QUrl PlaceSearchURL();
  MapLinkButton* MapButton() const { return mMapButton; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Show(int coordinate);
  void UserChangedDMS(int coordinate);
  void UserChangedDecimal(int coordinate);
  void TypeOnMenu(int coordinate, SuperPopupMenu& menu, const QString& text);
  void CheckTouched();

  std::array<Row, 2> mRows;
  std::array<std::optional<double>, 2> mValues;
  std::array<std::optional<double>, 2> mOriginals;
  MapLinkButton* mMapButton = nullptr;
  // The digits typed so far on one menu, and when the last came.
  const QObject* mTypedMenu = nullptr;
  QString mTyped;
  QElapsedTimer mTypedClock;
};
