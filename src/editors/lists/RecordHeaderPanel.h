#pragma once
// The number, name and note fields that the rule properties panel and the timer panel header
// share (the timer header adds its enabled box, the rule panel its rule below the name). The note
// is a yellow field beside the name, opened and removed with the note button (removing a note
// with text asks first, unless Alt is held).
// Every edit is written into the record at once and reported with DataChanged; the number field
// writes a pending new number (newResID), -1 when the typed number is the record's own or the
// typed text is refused (the field marks it, and the list editor stores nothing while it stands).
#include <QWidget>
#include <memory>

class HelpRegionControl;
class QGridLayout;
class QLabel;
class RecordNumberField;
class Resource;
class SuperSpriteButton;
class SuperTextArea;
class SuperTextField;

class RecordHeaderPanel : public QWidget {
  Q_OBJECT
 public:
  // ResourceViewDelegate
  void ClearFields();
  void CopyFromFields(const std::shared_ptr<Resource>&) {}
  // With refresh the record held is shown again (the value is ignored); without, the value is
  // taken as the panel's record.
  void CopyToFields(const std::shared_ptr<Resource>& record, bool refresh);

  std::shared_ptr<Resource> record() const { return mRecord; }
  RecordNumberField* NumberField() const { return mNumberField; }
  QLabel* NumberLabel() const { return mNumberLabel; }
  QLabel* NameLabel() const { return mNameLabel; }
  SuperTextField* NameField() const { return mNameField; }
  SuperTextArea* NoteArea() const { return mNoteArea; }
  SuperSpriteButton* NoteButton() const { return mNoteButton; }
  bool noteOpen() const { return mNoteOpen; }
  void NoteButton_Action();

 signals:
  void DataChanged(const std::shared_ptr<Resource>& record, bool refresh);
  // The Enter key of the numeric keypad in the note.
  void RequestApply();

 protected:
  // `word` names the record for assistive technology ("Rule", "Timer"); `noteOwner` ends the
  // question before a note is removed ("Global Rule").
  RecordHeaderPanel(const QString& word, const QString& noteOwner, QWidget* parent);

  virtual QString NameOf(const Resource& record) const = 0;
  virtual void SetName(Resource& record, const QString& name) = 0;
  virtual QString NoteOf(const Resource& record) const = 0;
  virtual void SetNote(Resource& record, const QString& note) = 0;
  // The subclass's own controls: shown and emptied.
  virtual void ShowMore(Resource* record) = 0;

  // Adds a row of the subclass below the name: a caption (or none) and its control, which spans
  // the width beside the captions.
  void AddRow(QLabel* caption, QWidget* control);
  // Adds a row across the whole width, for controls that line up their own captions.
  void AddWideRow(QWidget* control);
  // Shows `field` under `caption` in the number field's place, for kinds whose number is typed in
  // another form (a timecode); `field` then writes newResID itself.
  void ReplaceNumberField(const QString& caption, QWidget* field);
  // Help icons beside the number and name captions, on the topics "<prefix>-number" and
  // "<prefix>-name".
  void SetHelpTopics(const QString& prefix);
  // A help icon beside a caption, check box or button of the subclass (after its text), on
  // `topic`.
  HelpRegionControl* AddHelp(QWidget* control, const QString& topic);
  void Changed(bool refresh);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

  static constexpr int kLabelLeft = 12;
  static constexpr int kFieldLeft = 110;
  // The captions' column, right-aligned to the fields.
  static QLabel* Caption(const QString& text, QWidget* parent);

 private:
  void Show(bool refresh);
  void ShowNoteField(bool open);
  void ApplyNoteColours();

  std::shared_ptr<Resource> mRecord;
  QGridLayout* mForm = nullptr;
  int mMoreRow = 2;
  QLabel* mNumberLabel = nullptr;
  RecordNumberField* mNumberField = nullptr;
  QLabel* mNameLabel = nullptr;
  SuperTextField* mNameField = nullptr;
  SuperTextArea* mNoteArea = nullptr;
  SuperSpriteButton* mNoteButton = nullptr;
  QString mNoteOwner;
  bool mNoteOpen = false;
  // The user typed in the note since the record was handed in: an emptied note stays open.
  bool mNoteEdited = false;
};
