#pragma once
// What a change of a station's definition counts and web-access settings does to the files of
// its folder: the surplus definitions are deleted from the highest number down, new ones are
// stored with their record defaults from the lowest new number up, and any change of the web
// access (switch, user name or password) deletes the two access files, which the controller makes
// again from "station.cfg". The station editor queues these steps; this module only plans them.
#include <QList>
#include <QString>
#include <memory>

class Resource;

namespace DefinitionCounts {
struct Counts {
  qint64 buttons = 0;
  qint64 contacts = 0;
  qint64 outputs = 0;
  qint64 ports = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
};

struct WebAccess {
  bool enabled = false;
  QString userName;
  QString password;
  friend bool operator==(const WebAccess&, const WebAccess&) = default;
};

// "Doing so will remove 2 buttons and 1 contact and 2 ports." for the kinds whose count shrinks,
// in the order buttons, contacts, outputs, ports; empty when none shrinks.
QString RemovalExplanation(const Counts& before, const Counts& after);

// One file step: a deletion of `path`, or the store of `record` at its Path().
struct Step {
  QString deletePath;
  std::shared_ptr<Resource> record;
};

// The steps that bring the folder from `before` to `after`, in queue order: the access files
// first (when the web access changed), then buttons, contacts, outputs and ports. Buttons live in
// `buttonFolder` (the station folder, or the first page folder of a station created with pages)
// and are left alone when `variableButtons` (their files follow the layout, not a count); the
// other kinds live in `stationFolder`. Folders end in "/".
QList<Step> Steps(const Counts& before, const Counts& after, const WebAccess& webBefore, const WebAccess& webAfter,
                  bool variableButtons, const QString& buttonFolder, const QString& stationFolder);
}  // namespace DefinitionCounts
