#pragma once
// The rows of the variables editor, without any widget: the show's variables as "/variables.cfg"
// stores them (name, default value, non-volatile), each with its current value in the running
// show, merged from the file and from the controller's live list, sorted as the user chose, and
// written back as the file's configuration.
//
// "/variables.cfg":  variables = ( { name = "Level"; value = "5"; non-volatile = true; }, ... );
// "non-volatile" is written only when true; a file with no variable to store is empty. A variable
// the file holds, or one the user made, stays in it without a value; one known only from the
// running show is written only once it has a value or its mark.
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "VariablesRecord.h"

class ShowConfig;
namespace LibConfig {
class Config;
}

namespace VariableRowKeys {
// A number no other row made in this run carries.
quint64 Next();
}  // namespace VariableRowKeys

struct VariableRow {
  // Follows the row through sorts and merges; copies keep it.
  quint64 key = VariableRowKeys::Next();
  QString name;
  // The name as the running show last reported it; empty when it never did.
  QString reportedName;
  // The name of its entry in the file as last read or stored; empty when the file holds none.
  QString fileName;
  QString defaultValue;
  bool hasDefault = false;  // false: shown "(none)", not stored unless non-volatile or kept
  // In the file even without a value: read from it, or made by the user.
  bool kept = false;
  QString currentValue;
  bool hasCurrent = true;  // false: shown "(none)"
  bool nonVolatile = false;
  // Known only from the running show's volatile variables: goes when the live values are hidden.
  bool liveOnly = false;
};

class VariablesTable {
 public:
  enum Column { kNameColumn = 0, kDefaultColumn = 1, kCurrentColumn = 2, kNonVolatileColumn = 3 };

  QList<VariableRow> rows;
  int sortColumn = kNameColumn;
  bool ascending = true;

  // The row carrying the key; -1 for none.
  qsizetype RowOfKey(quint64 key) const;
  // The first row whose name equals `name` ignoring letter case; -1 for none.
  qsizetype RowForVariable(const QString& name) const;

  // Merges the file's variables: each entry updates or appends the row of its name (default
  // value and mark only); no row is removed. True when a row was appended.
  bool MergeFile(const LibConfig::Config& file);

  struct LiveMerge {
    bool rowsChanged = false;   // rows appended or removed
    bool flagsChanged = false;  // a non-volatile mark differed from the controller's
  };
  // Merges the running show's list: current values and marks; rows the list lacks go (but those
  // the user made that have no current value yet), variables only the list has are appended.
  // Linear in rows plus entries.
  LiveMerge MergeLive(const QList<LiveVariable>& variables);

  // Removes the rows known only from the running show's volatile variables; true when any went.
  bool RemoveLiveOnly();

  // Orders the rows by sortColumn and ascending; rows that compare equal keep their order.
  void Sort();

  // The configuration the rows store: volatile rows without a default value are left out, unless
  // kept.
  std::shared_ptr<ShowConfig> BuildConfig() const;
  // `file` with what the rows changed in it, and nothing else: an entry whose variable is as read
  // keeps its place, layout, comments and keys the page does not know; a renamed or changed one is
  // rewritten in place (a change of letter case only is none); the entries of a variable that went
  // go; new variables are appended. Of a name the file holds more than once, the entry the row was
  // read from (the last) is the row's, and the others go once the variable changes. Rows as read
  // give the file's own text.
  std::shared_ptr<ShowConfig> ApplyTo(const LibConfig::Config& file) const;
  // The rows were stored as `ApplyTo` wrote them: each stored row's entry carries its name now.
  void Stored();
  // Only the names, values and marks of a file, in its order: compared with BuildConfig's text it
  // ignores the file's layout, comments, quoting and foreign settings.
  static std::shared_ptr<ShowConfig> Normalised(const LibConfig::Config& file);

  // The names of the volatile and of the non-volatile rows, each joined with ",".
  QString VolatileNames() const;
  QString NonVolatileNames() const;

 private:
  QHash<QString, qsizetype> NameIndex() const;
};
