#include "lists/VSStationMenu.h"

#include "Resource.h"
#include "ShowValueNotations.h"
#include "StationResource.h"
#include "StringHelpers.h"
#include "base/SystemBeep.h"

bool VSStationMenu::RenumberStation(qint64 oldNumber, qint64 newNumber) {
  const qint64 row = RowWithID(oldNumber);
  if (row < 0) return false;
  if (RowWithID(newNumber) >= 0) {
    SystemBeep::Beep();
    return false;
  }
  const VSResourceListRowDataPtr data = rowData(row);
  data->setResID(newNumber);
  if (data->res()) data->res()->resID = newNumber;
  if (data->resCopy) data->resCopy->resID = newNumber;
  SetRowNumber(row, newNumber);
  return true;
}

void VSStationMenu::SortByRowTagAt() {
  const VSResourceListRowDataPtr selected = SelectedRowData();
  const qint64 selectedNumber = selected ? selected->resID() : -1;
  const qint64 rows = MenuRowCount();
  // An exchange sort on the numbers: the menus are short.
  for (qint64 pass = 0; pass + 1 < rows; ++pass) {
    bool exchanged = false;
    for (qint64 row = 0; row + 1 < rows - pass; ++row) {
      if (RowTag(int(row + rowOffset())) > RowTag(int(row + 1 + rowOffset()))) {
        ExchangeRows(row, row + 1);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
  for (qint64 row = 0; row < rows; ++row) RefreshRow(row, false);
  setDisableChangeEvents(disableChangeEvents() + 1);
  SelectRowWithID(selectedNumber);
  setDisableChangeEvents(disableChangeEvents() - 1);
}

std::shared_ptr<Resource> VSStationMenu::RecordForFolder(const QString& name, const QString&, qint64& number) const {
  if (!StringExtensions::IsANumber(name)) return nullptr;
  number = StringConversions::LeadingInteger(name);
  auto station = std::make_shared<StationResource>();
  station->resID = number;
  return station;
}

QString VSStationMenu::RecordDirectory(const QString& category) const {
  return category.isEmpty() ? path : path + category + u'/';
}
