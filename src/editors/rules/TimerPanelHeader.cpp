#include "TimerPanelHeader.h"

#include "TimerResource.h"
#include "base/SuperCheckbox.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"

TimerPanelHeader::TimerPanelHeader(QWidget* parent)
    : RecordHeaderPanel(QStringLiteral("Timer"), QStringLiteral("Timer"), parent) {
  mEnabled = new SuperCheckbox(this);
  mEnabled->setText(QStringLiteral("Enabled"));
  connect(mEnabled, &SuperCheckbox::UserChanged, this, [this] {
    auto* timer = dynamic_cast<TimerResource*>(record().get());
    if (!timer) return;
    timer->enabled = mEnabled->selected() ? 1 : 0;
    Changed(false);
  });
  setTabOrder(NameField(), mEnabled);
  setTabOrder(mEnabled, NoteArea());
  AddRow(nullptr, mEnabled);
  SetHelpTopics(QStringLiteral("timer"));
  AddHelp(mEnabled, QStringLiteral("timer-enabled"));
}

QString TimerPanelHeader::NameOf(const Resource& record) const {
  const auto* timer = dynamic_cast<const TimerResource*>(&record);
  return timer ? timer->name : QString();
}

void TimerPanelHeader::SetName(Resource& record, const QString& name) {
  if (auto* timer = dynamic_cast<TimerResource*>(&record)) timer->name = name;
}

QString TimerPanelHeader::NoteOf(const Resource& record) const {
  const auto* timer = dynamic_cast<const TimerResource*>(&record);
  return timer ? timer->note : QString();
}

void TimerPanelHeader::SetNote(Resource& record, const QString& note) {
  if (auto* timer = dynamic_cast<TimerResource*>(&record)) timer->note = note;
}

void TimerPanelHeader::ShowMore(Resource* record) {
  const auto* timer = dynamic_cast<const TimerResource*>(record);
  mEnabled->setSelected(timer && timer->enabled != 0);
}
