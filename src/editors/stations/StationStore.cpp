#include "StationStore.h"

#include "DefinitionCounts.h"
#include "PageResource.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationStyles.h"
#include "StringHelpers.h"
#include "TriggerResource.h"

namespace {
DefinitionCounts::Counts CountsOf(const StationResource& station) {
  return {station.buttons(), station.contacts(), station.outputs(), station.ports()};
}

DefinitionCounts::WebAccess WebAccessOf(const StationResource& station) {
  return {station.webAccess(), station.userName(), station.password()};
}

void QueueSteps(StationChange& queue, const QList<DefinitionCounts::Step>& steps) {
  for (const DefinitionCounts::Step& step : steps) {
    if (step.record)
      queue.AddStoreResource(step.record);
    else
      queue.AddDelete(step.deletePath);
  }
}

// A station folder need not hold "html/" (made by hand, or by an older store): a layout written
// into it then fails. Making it is harmless when it is there (the change takes "exists" as done).
void StationStoreLayoutFolder(StationChange& queue, const QString& stationFolder) {
  queue.AddCreateDirectory(stationFolder + QStringLiteral("html/"));
}

std::shared_ptr<PageResource> NewPage(qint64 number, const QString& folder) {
  auto page = std::make_shared<PageResource>();
  page->resID = number;
  page->name = QStringLiteral("Untitled");
  page->directory = folder;
  return page;
}
}  // namespace

QString StationStore::StationFolder(qint64 station) { return QStringLiteral("stations/%1/").arg(station); }

QString StationStore::LayoutPath(const QString& stationFolder, qint64 page) {
  return stationFolder + QStringLiteral("html/%1.layout").arg(page);
}

QString StationStore::QueueNewStation(StationChange& queue, const std::shared_ptr<StationResource>& station,
                                      bool againOverWhatIsThere, EarlierCreation earlier) {
  const QString folder = StationFolder(station->resID);
  station->directory = folder;
  // A show made without stations has no "stations/" folder; WebDAV makes no missing parents.
  queue.AddCreateDirectory(QStringLiteral("stations/"));
  // The number was free in the menu's listing: a station there now that no earlier creation made
  // is another client's.
  const QString settings = folder + QStringLiteral("station.cfg");
  queue.AddListing(QStringLiteral("stations/"));
  queue.AddListing(folder);
  if (againOverWhatIsThere && earlier.madeUnder >= 0) {
    const QString from = StationFolder(earlier.madeUnder);
    if (earlier.inDoubt && from != folder) queue.AddListing(from);
    queue.AddChoice([from, folder, settings, inDoubt = earlier.inDoubt](StationChange& then) {
      // What an unanswered making left is the station's own only while it is empty.
      const bool own = then.Listed(from) && !(inDoubt && then.ListedInside(from));
      if (own && from != folder) then.AddMove(from, folder);
      if (own)
        then.AddOwnFolder(folder);
      else
        then.AddCreateDirectory(folder, settings);
    });
  } else {
    queue.AddCreateDirectory(folder, settings);
  }
  StationStoreLayoutFolder(queue, folder);
  if (againOverWhatIsThere) {
    queue.AddListing(folder);
    queue.AddListing(folder + QStringLiteral("html/"));
  }
  queue.AddStoreResource(station);
  queue.MakeOnlyWhatIsMissing(againOverWhatIsThere);
  const QByteArray layout = StationStyles::CreateBlankLayoutTemplate(*station);
  if (!StationStyles::Is(station->style(), StationStyles::kCustom)) StationStyles::SetDefaultStationParams(*station);
  const bool paged = StationStyles::NewStationInstanceIsPaged(station->style());
  QString buttonFolder = folder;
  if (paged) {
    station->setHasPages(true);
    buttonFolder = folder + QStringLiteral("p1/");
    queue.AddCreateDirectory(buttonFolder);
    if (againOverWhatIsThere) queue.AddListing(buttonFolder);
    queue.AddStoreResource(NewPage(1, buttonFolder));
  }
  queue.AddStoreFile(LayoutPath(folder, paged ? 1 : 0), layout);
  if (station->driverID() == StationStyles::kTouchscreenDriver) station->setButtons(-1);
  QueueSteps(queue, DefinitionCounts::Steps({}, CountsOf(*station), {}, WebAccessOf(*station), station->buttons() == -1,
                                            buttonFolder, folder));
  queue.MakeOnlyWhatIsMissing(false);
  return buttonFolder;
}

std::optional<QString> StationStore::ChangeRefusal(const StationResource& stored, const StationResource& edited) {
  const bool wasBus = stored.driverID() == StationStyles::kBusDriver;
  const bool isBus = edited.driverID() == StationStyles::kBusDriver;
  if (wasBus && !isBus)
    return QStringLiteral(
        "Changing an existing station into an Tarbel station is not currently supported.\n\nPlease create a new "
        "Tarbel station or delete and re-create this station as an Tarbel station instead.");
  if (!wasBus && isBus)
    return QStringLiteral(
        "Changing an Tarbel station into a non-Tarbel station is not currently supported.\n\nPlease create a new "
        "station or delete and re-create this station instead.");
  return std::nullopt;
}

void StationStore::QueueChangedStation(StationChange& queue, const std::shared_ptr<StationResource>& station,
                                       const StationResource& stored, const QList<qint64>& pages,
                                       qint64 renumberedFrom) {
  const QString folder = StringExtensions::PathDir(station->Path());
  if (renumberedFrom >= 0) queue.AddMove(StationFolder(renumberedFrom), folder);
  queue.AddStoreResource(station);
  const bool variable = station->buttons() == -1;
  QueueSteps(queue, DefinitionCounts::Steps(CountsOf(stored), CountsOf(*station), WebAccessOf(stored),
                                            WebAccessOf(*station), variable || station->hasPages(), folder, folder));
  if (!variable && station->hasPages()) {
    // A paged station keeps one set of buttons in every page: each set follows the count.
    const DefinitionCounts::Counts before{stored.buttons(), 0, 0, 0};
    const DefinitionCounts::Counts after{station->buttons(), 0, 0, 0};
    for (const qint64 page : pages)
      QueueSteps(queue, DefinitionCounts::Steps(before, after, {}, {}, false, folder + QStringLiteral("p%1/").arg(page),
                                                folder));
  }
  if (station->driverID() != StationStyles::kBusDriver) return;
  const QByteArray layout = StationStyles::CreateBlankLayoutTemplate(*station);
  StationStyles::SetDefaultStationParams(*station);
  StationStoreLayoutFolder(queue, folder);
  if (!station->hasPages()) {
    queue.AddStoreFile(LayoutPath(folder, 0), layout);
    return;
  }
  for (const qint64 page : pages) queue.AddStoreFile(LayoutPath(folder, page), layout);
}

void StationStore::QueueAddPages(StationChange& queue, const std::shared_ptr<StationResource>& station,
                                 const QList<std::shared_ptr<TriggerResource>>& buttons) {
  const QString folder = StringExtensions::PathDir(station->Path());
  const QString pageFolder = folder + QStringLiteral("p1/");
  queue.AddCreateDirectory(pageFolder);
  queue.AddStoreResource(NewPage(1, pageFolder));
  station->setHasPages(true);
  queue.AddStoreResource(station);
  for (const std::shared_ptr<TriggerResource>& button : buttons) {
    if (button && button->resType == TriggerResource::kButton)
      queue.AddMove(button->Path(), pageFolder + StringExtensions::PathLeaf(button->Path()));
  }
  queue.AddMove(LayoutPath(folder, 0), LayoutPath(folder, 1));
}

std::shared_ptr<PageResource> StationStore::QueueNewPage(StationChange& queue, const StationResource& station,
                                                         qint64 page) {
  const QString folder = StringExtensions::PathDir(station.Path());
  const QString pageFolder = folder + QStringLiteral("p%1/").arg(page);
  std::shared_ptr<PageResource> record = NewPage(page, pageFolder);
  queue.AddCreateDirectory(pageFolder);
  queue.AddStoreResource(record);
  for (qint64 number = 1; number <= station.buttons(); ++number) {
    auto button = std::make_shared<TriggerResource>(number);
    button->resType = TriggerResource::kButton;
    button->directory = pageFolder;
    queue.AddStoreResource(button);
  }
  const QByteArray layout = StationStyles::CreateBlankLayoutTemplate(station);
  if (layout.isEmpty()) return record;
  StationStoreLayoutFolder(queue, folder);
  queue.AddStoreFile(LayoutPath(folder, page), layout);
  return record;
}
