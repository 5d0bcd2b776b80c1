#include "DefinitionCounts.h"

#include <functional>

#include "TextResources.h"
#include "TriggerResource.h"

namespace {
using DefinitionCounts::Step;

// The record a new definition of a kind starts as: its number constructor's defaults.
using MakeRecord = std::function<std::shared_ptr<Resource>(qint64 number)>;

void Bring(qint64 before, qint64 after, const QString& folder, const QString& extension, const MakeRecord& make,
           QList<Step>& steps) {
  for (qint64 number = before; number > after; --number) steps.append({folder + QString::number(number) + extension, {}});
  for (qint64 number = before + 1; number <= after; ++number) {
    std::shared_ptr<Resource> record = make(number);
    record->directory = folder;
    steps.append({QString(), record});
  }
}

// A record of the kind, made by its number constructor.
template <typename Kind>
MakeRecord Record(qint64 kind) {
  return [kind](qint64 number) {
    auto record = std::make_shared<Kind>(number);
    record->resType = kind;
    return record;
  };
}

}  // namespace

QString DefinitionCounts::RemovalExplanation(const Counts& before, const Counts& after) {
  const struct {
    qint64 removed;
    const char* noun;
  } kinds[] = {{before.buttons - after.buttons, "button"},
               {before.contacts - after.contacts, "contact"},
               {before.outputs - after.outputs, "output"},
               {before.ports - after.ports, "port"}};
  QString text;
  for (const auto& kind : kinds) {
    if (kind.removed <= 0) continue;
    if (!text.isEmpty()) text += QStringLiteral(" and");
    text += QStringLiteral(" %1 %2").arg(kind.removed).arg(QLatin1String(kind.noun));
    if (kind.removed != 1) text += u's';
  }
  return text.isEmpty() ? QString() : QStringLiteral("Doing so will remove") + text + u'.';
}

QList<Step> DefinitionCounts::Steps(const Counts& before, const Counts& after, const WebAccess& webBefore,
                                    const WebAccess& webAfter, bool variableButtons, const QString& buttonFolder,
                                    const QString& stationFolder) {
  QList<Step> steps;
  if (!(webBefore == webAfter)) {
    // Neither file need exist; the controller writes both again from the station's settings.
    steps.append({stationFolder + QStringLiteral("html/.htaccess"), {}});
    steps.append({stationFolder + QStringLiteral("htpasswd"), {}});
  }
  if (!variableButtons) Bring(before.buttons, after.buttons, buttonFolder, QStringLiteral(".button"), Record<TriggerResource>(TriggerResource::kButton), steps);
  Bring(before.contacts, after.contacts, stationFolder, QStringLiteral(".contact"), Record<TriggerResource>(TriggerResource::kContact), steps);
  Bring(before.outputs, after.outputs, stationFolder, QStringLiteral(".output"), Record<OutputResource>(2), steps);
  Bring(before.ports, after.ports, stationFolder, QStringLiteral(".port"), Record<PortResource>(3), steps);
  return steps;
}
