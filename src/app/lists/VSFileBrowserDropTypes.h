#pragma once
// The file types the device file browser accepts when local items are dragged onto it: one type,
// "special/any", that stands for every local file and folder. The application initialises the
// set once at start-up, before any window opens.
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

struct DropFileType {
  QString name;
  QStringList extensions;
  QString macType;     // four-character file type code
  QString macCreator;  // four-character creator code
  QString mimeType;
  bool imported = false;
  QString conformsTo;  // the uniform type it conforms to
};

namespace VSFileBrowserDropTypes {
// Makes the set anew: the one type Any.
void Initialize();
// The type Any; none before Initialize.
std::optional<DropFileType> Any();
// "special/any": the name under which a control accepts the set's types.
QString All();
// The local files and folders a drag carries, in drag order; items that are no local file or
// folder are left out.
QStringList LocalItems(const QMimeData& data);
}  // namespace VSFileBrowserDropTypes
