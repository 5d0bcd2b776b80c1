#pragma once
// The rows a station's output and port panels open with: a bold title that names the record, then
// the name row (help icon, "Name:" label, name field). Both panels show and clear these rows alike,
// lay out their own rows below them in the same form and decide alike whether a record handed to
// them replaces the one they hold.
#include <QString>
#include <memory>

class HelpRegionControl;
class QGridLayout;
class QLabel;
class QWidget;
class Resource;
class SuperTextField;

class DefinitionNameRows {
 public:
  // Makes the rows in the panel's form: the title reads `title` until a record is shown; the help
  // icon after the label opens `helpTopic`.
  DefinitionNameRows(QWidget* panel, const QString& title, const QString& helpTopic);

  // The panel's form: labels in column 1, fields in column 2 (stretching), from row 2 on. The
  // panel adds its rows, then calls Finish.
  QGridLayout* const form;
  QLabel* const titleLabel;
  HelpRegionControl* const nameHelpRegion;
  QLabel* const nameLabel;
  SuperTextField* const nameField;

  // Shows a record's title and name; the name goes in without TextChanged. A field that already
  // holds exactly that name keeps its caret and selection, so a re-show while typing disturbs
  // nothing; any other text, one differing only in letter case included, is replaced.
  void Show(const QString& title, const QString& name);
  // Disables and empties the name field; the title stays.
  void Clear();
  // Adds a label and its field (or a control alone in the field column) as the form's next row.
  void AddRow(QWidget* label, QWidget* field);
  // Closes the form: what is left of the panel's height stays empty below the rows.
  void Finish();

  // Whether a record handed over without the re-show flag leaves the held one in place: it does
  // when one is held and the given record has its number and its file image. A record whose image
  // cannot be made (a text its file cannot carry) is never the same as another.
  static bool SameDefinition(const Resource* held, const Resource& given);

  // What CopyToFields shows: with the re-show flag the held record (none when none is held);
  // otherwise the given record, which becomes the held one, unless SameDefinition keeps the held
  // record, or no record is given; then none, and nothing is shown anew.
  template <class Record>
  static std::shared_ptr<Record> RecordToShow(std::shared_ptr<Record>& held, const std::shared_ptr<Record>& given,
                                              bool refreshOnly) {
    if (refreshOnly) return held;
    if (!given || SameDefinition(held.get(), *given)) return nullptr;
    held = given;
    return held;
  }
};
