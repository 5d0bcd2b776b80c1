#include "lists/VSPageMenu.h"

#include "PageResource.h"
#include "ShowValueNotations.h"

qint64 VSPageMenu::PageNumberByIndex(qint64 row) {
  const VSResourceListRowDataPtr data = rowData(row);
  return data ? StringConversions::LeadingInteger(QStringView(data->category()).mid(1)) : 0;
}

std::shared_ptr<Resource> VSPageMenu::RecordForFolder(const QString& name, const QString& folderPath,
                                                      qint64& number) const {
  if (!name.startsWith(u'p', Qt::CaseInsensitive)) return nullptr;
  number = StringConversions::LeadingInteger(QStringView(name).mid(1));
  auto page = std::make_shared<PageResource>();
  page->resID = number;
  page->directory = folderPath;
  return page;
}
