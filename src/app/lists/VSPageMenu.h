#pragma once
// The stations editor's menu of the pages of the selected touchscreen station: the sub-folders
// "p1", "p2", ... of the station's folder ("stations/3/"), one row per page number, each with a
// PageResource whose folder is the page's folder as listed.
#include "lists/VSResourceMenu.h"

class VSPageMenu : public VSResourceMenu {
  Q_OBJECT

 public:
  using VSResourceMenu::VSResourceMenu;

  qint64 PageCount() const { return MenuRowCount(); }
  // The page number of a row: the number after the first letter of its folder name ("p12": 12);
  // 0 when there is none.
  qint64 PageNumberByIndex(qint64 row);

 protected:
  std::shared_ptr<Resource> RecordForFolder(const QString& name, const QString& folderPath,
                                            qint64& number) const override;
  QString RecordDirectory(const QString&) const override { return QString(); }
};
