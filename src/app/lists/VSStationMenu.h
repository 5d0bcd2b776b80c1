#pragma once
// The stations editor's menu of the show's button stations: the sub-folders of "stations/" named
// by station number, one row per station, each with a StationResource in that folder. A station
// can be renumbered in place and the rows put back in order afterwards.
#include "lists/VSResourceMenu.h"

class VSStationMenu : public VSResourceMenu {
  Q_OBJECT

 public:
  using VSResourceMenu::VSResourceMenu;

  // Gives the row of the old number the new number (its record and clean copy too); the row
  // keeps its place and text. False when no row has the old number, or (with the alert sound)
  // when a row has the new one.
  bool RenumberStation(qint64 oldNumber, qint64 newNumber);
  // Puts the rows back in ascending order of their numbers, rebuilds every row's text and selects
  // the station that was selected, without a change event reaching the owner.
  void SortByRowTagAt();

 protected:
  std::shared_ptr<Resource> RecordForFolder(const QString& name, const QString& folderPath,
                                            qint64& number) const override;
  QString RecordDirectory(const QString& category) const override;
};
