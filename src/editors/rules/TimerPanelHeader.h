#pragma once
// The header of a timer: number, name, enabled and note, written into the record as typed.
#include "RecordHeaderPanel.h"

class SuperCheckbox;

class TimerPanelHeader : public RecordHeaderPanel {
  Q_OBJECT
 public:
  explicit TimerPanelHeader(QWidget* parent = nullptr);
  SuperCheckbox* EnabledCheckbox() const { return mEnabled; }

 protected:
  QString NameOf(const Resource& record) const override;
  void SetName(Resource& record, const QString& name) override;
  QString NoteOf(const Resource& record) const override;
  void SetNote(Resource& record, const QString& note) override;
  void ShowMore(Resource* record) override;

 private:
  SuperCheckbox* mEnabled = nullptr;
};
